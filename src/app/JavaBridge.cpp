#include "app/JavaBridge.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/jni/JavaVm.h"
#include "game/GameServices.h"
#include "play/GameBoard.h"
#include "services/ads/AndroidTesselAds.h"
#include "services/ads/LumoAds.h"
#include "services/client/NativeModule.h"
#include "services/client/ServiceHooks.h"

#ifndef WG_JAVA_BRIDGE_JAR
#define WG_JAVA_BRIDGE_JAR ""
#endif

namespace Wordgrove {

using LumoPlugin::LumoAds;

bool StartJavaBridge([[maybe_unused]] const std::string& classPath) {
#ifdef WG_ANDROID_JNI
    if (!Engine::JavaVm::StartFromAndroid()) {
        std::fprintf(stderr, "wordgrove: no Java virtual machine from the activity\n");
        return false;
    }
#else
    const std::string bridge = WG_JAVA_BRIDGE_JAR;
    if (bridge.empty() || !std::filesystem::exists(bridge)) {
        std::fprintf(stderr, "wordgrove: the game's bridge classes (%s) are not built\n", bridge.c_str());
        return false;
    }
    std::string error;
    if (!Engine::JavaVm::Start({classPath + ":" + bridge, {}, ""}, error)) {
        std::fprintf(stderr, "wordgrove: no Java virtual machine for --java-bridge: %s\n", error.c_str());
        return false;
    }
#endif
    return true;
}

void UseJavaServices() {
    GameClient::NativeModule::InsType = "AndroidPlugin";
    LumoAds::UseJavaClass(&LumoPlugin::AndroidTesselAds::Ins);
    // The native module's start-up starts the adverts.
    GameClient::ServiceHooks::InitAds = [] { LumoAds::Ins().Init(); };

    Game::GameServices& services = Game::GameServices::Ins();
    services.ShowBanner = [] { LumoAds::Ins().ShowBanner(); };
    services.HideBanner = [] { LumoAds::Ins().HideBanner(); };
    services.ShowInterstitial = [](const std::string& placement, Game::GameServices::Action onStart,
                                   Game::GameServices::Action onFinish) {
        Engine::Log::Info("[LumoAds]:ShowInter " + placement);
        LumoAds::Ins().ShowInter(
            placement, [onStart](LumoAds::Json) { if (onStart) onStart(); },
            [onFinish](LumoAds::Json) { if (onFinish) onFinish(); });
    };
    Game::GameBoard::RewardVideo& video = Game::GameBoard::Video();
    video.IsVideoReady = [] { return LumoAds::Ins().IsVideoReady(); };
    video.ShowVideo = [](const std::string& placement, LumoAds::Callback start, LumoAds::Callback finish) {
        Engine::Log::Info("[LumoAds]:ShowVideo " + placement);
        LumoAds::Ins().ShowVideo(placement, std::move(start), std::move(finish));
    };
}

}  // namespace Wordgrove
