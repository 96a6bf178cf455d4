#pragma once

#include <string>

#include "services/ads/TesselAds.h"

namespace Wordgrove {

// The advertising client on a plug-in class, and the game's hooks onto it: the native
// module's start-up starts it, the game flow's interstitials and banner go through it.
void UseAdverts(LumoPlugin::TesselAds::InsFunction ins);
// The desktop's own adverts, in the mode --ads names: ready, unready, fail or cancel.
void UseDesktopAdverts(const std::string& mode);
// Takes the client and its plug-in down before the app goes.
void StopAdverts();

}  // namespace Wordgrove
