#pragma once

#include <memory>
#include <string>

#include "engine/jni/JavaObject.h"
#include "engine/jni/JavaProxy.h"
#include "services/ads/TesselAds.h"

namespace LumoPlugin {

// The advertising plug-in as the Java singleton of "com.tessel.TesselAds", over the Java bridge.
// Its answers come back through a TesselAdsDelegate proxy on the plug-in's threads. A show the
// plug-in refuses (it throws) finishes with {"Status": false} at the next frame, so the caller's
// finish still runs; a failed "isVideoReady" is a video not ready.
class AndroidTesselAds : public TesselAds {
public:
    static constexpr const char* PROXY_CLASS = "com.wordgrove.bridge.TesselAdsDelegate";

    // The class's static "ins"; null when the class or its singleton is not there.
    static std::shared_ptr<TesselAds> Ins();
    explicit AndroidTesselAds(Engine::JavaObject singleton) : _ins(std::move(singleton)) {}

    void SetCallback(std::shared_ptr<PluginDelegate> delegate) override;
    void InitAd() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsVideoReady() override;
    void ShowVideo(const std::string& placement, std::int32_t startId, std::int32_t finishId) override;
    void ShowInter(const std::string& placement, std::int32_t startId, std::int32_t finishId) override;

private:
    void Show(const char* method, const std::string& placement, std::int32_t startId, std::int32_t finishId);

    Engine::JavaObject _ins;
    std::shared_ptr<PluginDelegate> _delegate;
    std::unique_ptr<Engine::JavaProxy> _proxy;
};

}  // namespace LumoPlugin
