#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/TesselAds.h"

namespace AdsTest {

// The plug-in's operations, recorded as "showVideo p 1 2"; answers go back through
// the proxy it was given, as the Java side's would.
class RecordingAds final : public LumoPlugin::TesselAds {
public:
    std::vector<std::string> calls;
    bool videoReady = true;
    std::shared_ptr<PluginDelegate> delegate;

    void SetCallback(std::shared_ptr<PluginDelegate> d) override {
        delegate = std::move(d);
        calls.push_back("setCallback");
    }
    void InitAd() override { calls.push_back("initAd"); }
    void ShowBanner() override { calls.push_back("showBanner"); }
    void HideBanner() override { calls.push_back("hideBanner"); }
    bool IsVideoReady() override {
        calls.push_back("isVideoReady");
        return videoReady;
    }
    void ShowVideo(const std::string& placement, std::int32_t startId, std::int32_t finishId) override {
        calls.push_back("showVideo " + placement + " " + std::to_string(startId) + " " + std::to_string(finishId));
        lastStart = startId;
        lastFinish = finishId;
    }
    void ShowInter(const std::string& placement, std::int32_t startId, std::int32_t finishId) override {
        calls.push_back("showInter " + placement + " " + std::to_string(startId) + " " + std::to_string(finishId));
        lastStart = startId;
        lastFinish = finishId;
    }

    void Answer(std::int32_t id, const std::string& content) const { delegate->OnCallback(id, content); }
    std::int32_t lastStart = 0;
    std::int32_t lastFinish = 0;
};

}  // namespace AdsTest
