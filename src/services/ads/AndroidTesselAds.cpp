#include "services/ads/AndroidTesselAds.h"

#include "engine/core/Log.h"

namespace LumoPlugin {

namespace {
constexpr const char* SHOW_SIGNATURE = "(Ljava/lang/String;II)V";
constexpr const char* REFUSED = R"({"Status": false})";
}  // namespace

std::shared_ptr<TesselAds> AndroidTesselAds::Ins() {
    Engine::JavaObject singleton = Engine::JavaObject::CallStatic(JAVA_CLASS, "ins", "()Lcom/tessel/TesselAds;").Object();
    if (singleton.IsNull()) return nullptr;
    return std::make_shared<AndroidTesselAds>(std::move(singleton));
}

void AndroidTesselAds::SetCallback(std::shared_ptr<PluginDelegate> delegate) {
    _delegate = std::move(delegate);
    std::weak_ptr<PluginDelegate> target = _delegate;
    _proxy = Engine::JavaProxy::Create(PROXY_CLASS, {[target](std::int32_t id, std::string content) {
                                                         if (auto delegate = target.lock()) delegate->OnCallback(id, content);
                                                     },
                                                     {}});
    if (!_proxy) {
        Engine::Log::Error("[LumoAds] no callback proxy; adverts will not answer");
        return;
    }
    _ins.Call("setCallback", "(Lcom/tessel/TesselAds$PluginDelegate;)V", {_proxy->Object()});
}

void AndroidTesselAds::InitAd() { _ins.Call("initAd", "()V"); }
void AndroidTesselAds::ShowBanner() { _ins.Call("showBanner", "()V"); }
void AndroidTesselAds::HideBanner() { _ins.Call("hideBanner", "()V"); }
bool AndroidTesselAds::IsVideoReady() { return _ins.Call("isVideoReady", "()Z").Bool(false); }

void AndroidTesselAds::ShowVideo(const std::string& placement, std::int32_t startId, std::int32_t finishId) {
    Show("showVideo", placement, startId, finishId);
}

void AndroidTesselAds::ShowInter(const std::string& placement, std::int32_t startId, std::int32_t finishId) {
    Show("showInter", placement, startId, finishId);
}

void AndroidTesselAds::Show(const char* method, const std::string& placement, std::int32_t startId, std::int32_t finishId) {
    if (_ins.Call(method, SHOW_SIGNATURE, {placement, startId, finishId}).ok) return;
    // Nothing will answer; the start is left out so that no one thinks an advert is on screen.
    if (_delegate) _delegate->OnCallback(finishId, REFUSED);
}

}  // namespace LumoPlugin
