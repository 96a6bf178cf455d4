#include "app/Adverts.h"

#include <memory>
#include <utility>

#include "game/GameController.h"
#include "services/GameServices.h"
#include "services/ads/DesktopAds.h"
#include "services/ads/LumoAds.h"

namespace Wordgrove {

using GameClient::DesktopAds;
using LumoPlugin::LumoAds;

void UseAdverts(LumoPlugin::TesselAds::InsFunction ins) {
    LumoAds::UseJavaClass(std::move(ins));
    LumoAds::Reset();

    auto& services = Game::GameServices::Ins();
    services.InitAds = [] { LumoAds::Ins().Init(); };
    services.ShowInterstitial = [](const std::string& placement, Game::GameServices::Action onStart,
                                   Game::GameServices::Action onFinish) {
        LumoAds::Ins().ShowInter(
            placement,
            [onStart = std::move(onStart)](LumoAds::Json) {
                if (onStart) onStart();
            },
            [onFinish = std::move(onFinish)](LumoAds::Json) {
                if (onFinish) onFinish();
            });
    };
    services.ShowBanner = [] { LumoAds::Ins().ShowBanner(); };
    services.HideBanner = [] { LumoAds::Ins().HideBanner(); };
}

void UseDesktopAdverts(const std::string& mode) {
    auto plugin = std::make_shared<DesktopAds>(DesktopAds::ParseMode(mode).value_or(DesktopAds::Mode::Ready));
    // A player in classic mode is offered the levels instead.
    plugin->SetHouse([] {
        Game::GameController* controller = Game::GameController::Ins();
        bool classic = controller && controller->CurrentGameMode == Game::GameMode::Theme;
        return classic ? GameClient::HouseAdvert::House::Levels : GameClient::HouseAdvert::House::Classic;
    });
    UseAdverts([plugin] { return plugin; });
}

void StopAdverts() {
    auto& services = Game::GameServices::Ins();
    services.ShowInterstitial = {};
    services.ShowBanner = {};
    services.HideBanner = {};
    services.InitAds = {};
    LumoAds::Reset();
    LumoAds::UseJavaClass(nullptr);
}

}  // namespace Wordgrove
