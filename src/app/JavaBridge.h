#pragma once

#include <string>

namespace Wordgrove {

// The game's device services over the Java bridge: on Android the app's own VM, elsewhere one
// started on classPath and the game's bridge classes; the native module is then AndroidPlugin and
// the advertising client's plug-in the Java "com.tessel.TesselAds".
// False, with the reason on standard error, when there is no VM to be had.
bool UseJavaBridge(const std::string& classPath);

}  // namespace Wordgrove
