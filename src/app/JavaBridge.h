#pragma once

#include <string>

namespace Wordgrove {

// The VM of the Java bridge: on Android the app's own, elsewhere one started on classPath and the
// game's bridge classes. False, with the reason on standard error, when there is none to be had.
bool StartJavaBridge(const std::string& classPath);

// With the bridge's VM running: the device side is Java's. The native module is made as
// AndroidPlugin, the advertising client's plug-in is "com.tessel.TesselAds", and the game's
// interstitials, banner and rewarded videos go through LumoAds. Installed again at every start.
void UseJavaServices();

}  // namespace Wordgrove
