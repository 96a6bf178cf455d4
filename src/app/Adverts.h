#pragma once

#include <string>

namespace Wordgrove {

// The advertising client on the plug-in this program has (the desktop's own adverts
// in the given mode: ready, unready, fail or cancel), and the game's hooks onto it:
// the native module's start-up, the game flow's interstitials and banner.
void UseDesktopAdverts(const std::string& mode);
// Takes the client and its plug-in down before the app goes.
void StopAdverts();

}  // namespace Wordgrove
