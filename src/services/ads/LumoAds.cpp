#include "services/ads/LumoAds.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RunValue.h"
#include "json/Json.h"

namespace LumoPlugin {

using Data::Json::JObject;

namespace {

TesselAds::InsFunction& JavaClass() { return Engine::RunValue<TesselAds, TesselAds::InsFunction>::Get(); }

std::unique_ptr<LumoAds>& Instance() { return Engine::RunValue<LumoAds, std::unique_ptr<LumoAds>>::Get(); }

// What the plug-in holds: it may answer from its own threads, so it only posts.
class CallbackProxy final : public TesselAds::PluginDelegate {
public:
    void OnCallback(std::int32_t id, const std::string& content) override { LumoAds::PostCallback(id, content); }
};

}  // namespace

void LumoAds::UseJavaClass(TesselAds::InsFunction ins) { JavaClass() = std::move(ins); }

LumoAds& LumoAds::Ins() {
    auto& instance = Instance();
    if (!instance) {
        Engine::Log::Info("create LumoAds");
        std::shared_ptr<TesselAds> plugin = JavaClass() ? JavaClass()() : nullptr;
        instance.reset(new LumoAds(std::move(plugin)));
        if (!instance->ins) Engine::Log::Info("ins is null");
    }
    return *instance;
}

void LumoAds::Reset() { Instance().reset(); }

void LumoAds::PostCallback(std::int32_t id, std::string content) {
    Engine::MainThread::Post([id, content = std::move(content)] {
        if (auto& instance = Instance()) instance->OnCallback(id, content);
    });
}

LumoAds::LumoAds(std::shared_ptr<TesselAds> plugin) : ins(std::move(plugin)) {}

LumoAds::~LumoAds() = default;

void LumoAds::Init() {
    Engine::Log::Info("[LumoAds]:init ads:");
    if (ins) ins->SetCallback(std::make_shared<CallbackProxy>());
    Engine::Log::Info("[LumoAds]:setCallBack Finish:");
    if (ins) ins->InitAd();
}

void LumoAds::ShowBanner() {
    Engine::Log::Info("[LumoAds]:ShowBanner");
    if (ins) ins->ShowBanner();
}

void LumoAds::HideBanner() {
    Engine::Log::Info("[LumoAds]:HideBanner");
    if (ins) ins->HideBanner();
}

bool LumoAds::IsVideoReady() { return ins && ins->IsVideoReady(); }

void LumoAds::ShowVideo(const std::string& placement, Callback start, Callback finish) {
    Engine::Log::Info("[LumoAds]:ShowVideo " + placement);
    // Without a plug-in nothing would ever answer these ids.
    if (!ins) return;
    std::int32_t startId = WrapCB(std::move(start));
    std::int32_t finishId = WrapCB(std::move(finish));
    ins->ShowVideo(placement, startId, finishId);
}

void LumoAds::ShowInter(const std::string& placement, Callback start, Callback finish) {
    if (_inInter) {
        Engine::Log::Info("[LumoAds]:ShowInter " + placement + " dropped, an interstitial is showing");
        return;
    }
    Engine::Log::Info("[LumoAds]:ShowInter " + placement);
    ShowInterInner(
        placement,
        [this, start = std::move(start)](Json json) {
            _inInter = true;
            if (start) start(json);
        },
        [this, finish = std::move(finish)](Json json) {
            if (finish) finish(json);
            _inInter = false;
        });
}

void LumoAds::ShowInterInner(const std::string& placement, Callback start, Callback finish) {
    if (!ins) return;
    std::int32_t startId = WrapCB(std::move(start));
    std::int32_t finishId = WrapCB(std::move(finish));
    ins->ShowInter(placement, startId, finishId);
}

void LumoAds::ShowVideoDefineInter(const std::string& placement, Callback start, Callback finish) {
    ShowVideo(
        placement,
        [this, start = std::move(start)](Json json) {
            _inVideo = true;
            if (start) start(json);
        },
        [this, finish = std::move(finish)](Json json) {
            if (finish) finish(json);
            _inVideo = false;
        });
}

std::int32_t LumoAds::WrapCB(Callback cb) {
    std::int32_t id = ++cbID;
    cbList[id] = std::move(cb);
    return id;
}

void LumoAds::OnCallback(std::int32_t id, const std::string& content) {
    auto it = cbList.find(id);
    if (it == cbList.end()) return;
    Callback cb = std::move(it->second);
    cbList.erase(it);
    if (cb) cb(JObject::OptParse(content, nullptr));
}

}  // namespace LumoPlugin
