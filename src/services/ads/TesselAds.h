#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace LumoPlugin {

// The advertising plug-in as LumoAds calls it: the operations of the Java class
// "com.tessel.TesselAds". On Android this is the Java singleton reached over JNI;
// where there is no Java side, an object with the same operations takes its place.
// Every call comes from the main thread; answers may come back on any thread.
class TesselAds {
public:
    static constexpr const char* JAVA_CLASS = "com.tessel.TesselAds";
    static constexpr const char* DELEGATE_CLASS = "com.tessel.TesselAds$PluginDelegate";

    // The proxy the plug-in answers through, "onCallback(int id, String content)" with
    // JSON text. Safe to call from any thread, any number of times.
    class PluginDelegate {
    public:
        virtual ~PluginDelegate() = default;
        virtual void OnCallback(std::int32_t id, const std::string& content) = 0;
    };

    // The class's static "ins": its singleton, or null when the plug-in is not there.
    using InsFunction = std::function<std::shared_ptr<TesselAds>()>;

    virtual ~TesselAds() = default;

    // "setCallback": where every later answer goes.
    virtual void SetCallback(std::shared_ptr<PluginDelegate> delegate) = 0;
    // "initAd"
    virtual void InitAd() = 0;
    // "showBanner", "hideBanner"
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // "isVideoReady"
    virtual bool IsVideoReady() = 0;
    // "showVideo" and "showInter": startId is answered when the advert shows, finishId
    // when it closes; a video watched to the end finishes with {"Status": true}.
    virtual void ShowVideo(const std::string& placement, std::int32_t startId, std::int32_t finishId) = 0;
    virtual void ShowInter(const std::string& placement, std::int32_t startId, std::int32_t finishId) = 0;
};

}  // namespace LumoPlugin
