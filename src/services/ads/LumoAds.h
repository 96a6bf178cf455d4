#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/ads/TesselAds.h"

namespace LumoPlugin {

namespace Data::Json {
class JObject;
}

// The game's advertising client: banner, interstitials and rewarded videos by
// placement, each show answered through two callbacks (start, finish). A thin
// layer over the plug-in's operations; one instance, made on first use.
class LumoAds {
public:
    using Json = std::shared_ptr<Data::Json::JObject>;
    using Callback = std::function<void(Json)>;

    // How the first Ins() reaches the plug-in's class. Unset, or yielding null, there
    // is no plug-in: the calls are logged and not made.
    static void UseJavaClass(TesselAds::InsFunction ins);
    static LumoAds& Ins();
    // The instance goes, with its pending callbacks; the next Ins() makes a new one.
    static void Reset();
    // For native code on any thread: the answer is handed to the main thread and
    // reaches the instance at the next frame, in arrival order.
    static void PostCallback(std::int32_t id, std::string content);

    std::map<std::int32_t, Callback> cbList;  // pending, by id
    std::int32_t cbID = 0;                    // the last id handed out
    std::shared_ptr<TesselAds> ins;           // null without a plug-in

    // Hands the plug-in its callback proxy, then starts it. Once, at the native module's start-up.
    void Init();
    void ShowBanner();
    void HideBanner();
    bool IsVideoReady();
    void ShowVideo(const std::string& placement, Callback start, Callback finish);
    // Dropped, without a call or a callback, while an interstitial shown here is on screen.
    void ShowInter(const std::string& placement, Callback start, Callback finish);
    void ShowInterInner(const std::string& placement, Callback start, Callback finish);
    // ShowVideo, tracked as InVideo() while it plays.
    void ShowVideoDefineInter(const std::string& placement, Callback start, Callback finish);

    std::int32_t WrapCB(Callback cb);
    // Pending ids are answered once, with the content parsed (null when it is no
    // JSON object); other ids are ignored.
    void OnCallback(std::int32_t id, const std::string& content);

    bool InInter() const { return _inInter; }
    bool InVideo() const { return _inVideo; }
    // Some show still waits for an answer.
    bool HasPending() const { return !cbList.empty(); }

    LumoAds(const LumoAds&) = delete;
    LumoAds& operator=(const LumoAds&) = delete;
    ~LumoAds();

private:
    explicit LumoAds(std::shared_ptr<TesselAds> plugin);

    bool _inInter = false;
    bool _inVideo = false;
};

}  // namespace LumoPlugin
