#include "services/client/BaseNativePlugin.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "services/GameServices.h"
#include "services/client/Client.h"

namespace GameClient {

using namespace LumoPlugin::Data::Json;

namespace {
BaseNativePlugin* LivePlugin() {
    return Client::Ins() ? dynamic_cast<BaseNativePlugin*>(Client::Ins()->Native) : nullptr;
}
}  // namespace

BaseNativePlugin::BaseNativePlugin(std::shared_ptr<Analytics> analytics) : _analytics(std::move(analytics)) {}

void BaseNativePlugin::InitAds() {
    if (auto& initAds = Game::GameServices::Ins().InitAds)
        initAds();
    else
        Engine::Log::Info("[Client] no advertising client in this build yet");
}

void BaseNativePlugin::Init(std::function<void()> cb) {
    Engine::Log::Info("当前PkgType: " + PkgType());
    std::string appId = TdAppID();  // asked in this order of the device side
    _analytics->Start(appId, TdChannel());
    _analytics->SetAccount(_analytics->DeviceId());
    InitAds();
    RegisterEvent("User.Logout", [](std::shared_ptr<JObject>) {});
    NativeModule::Init(std::move(cb));
}

void BaseNativePlugin::OnStartupAnswer(const std::shared_ptr<JObject>& payload, std::function<void()> cb) {
    // An answer that is no object still lets start-up go on.
    auto config = payload ? (*payload)["Config"]->GetObject() : nullptr;
    Config = config ? config : std::make_shared<JObject>();
    BaseNativePlugin::Init(std::move(cb));
}

bool BaseNativePlugin::CanAutoLogin() { return (*Config)["CanAutoLogin"]->OptBool(false); }

EventParams BaseNativePlugin::ToEventParams(const StatParam& param) {
    EventParams params;
    params.reserve(param.size());
    for (const auto& [key, value] : param) params.emplace_back(key, StatValueText(value));
    return params;
}

void BaseNativePlugin::Event(const std::string& id, const std::string&, const std::optional<StatParam>& param) {
    if (param)
        _analytics->OnEvent(id, ToEventParams(*param));
    else
        _analytics->OnEvent(id, std::nullopt);
}

std::int32_t BaseNativePlugin::WrapCB(NativeCallback cb) {
    std::int32_t id = ++cbID;
    cbList[id] = std::move(cb);
    return id;
}

void BaseNativePlugin::OnCallback(std::int32_t id, const std::string& content) {
    auto it = cbList.find(id);
    if (it == cbList.end()) return;
    NativeCallback cb = std::move(it->second);
    cbList.erase(it);
    if (cb) cb(JObject::OptParse(content, nullptr));
}

void BaseNativePlugin::OnEvent(const std::string& evt, const std::string& content) {
    auto it = evtList.find(evt);
    if (it == evtList.end()) return;
    auto handlers = it->second;  // a handler may unregister itself
    handlers.Invoke(JObject::OptParse(content, nullptr));
}

int BaseNativePlugin::RegisterEvent(const std::string& evt, NativeEventHandler cb) {
    return evtList[evt].AddListener(std::move(cb));
}

void BaseNativePlugin::RemoveEvent(const std::string& evt, int handlerId) {
    if (auto it = evtList.find(evt); it != evtList.end()) it->second.RemoveListener(handlerId);
}

void BaseNativePlugin::PostCallback(std::int32_t id, std::string content) {
    Engine::MainThread::Post([id, content = std::move(content)] {
        if (auto* plugin = LivePlugin()) plugin->OnCallback(id, content);
    });
}

void BaseNativePlugin::PostEvent(std::string evt, std::string content) {
    Engine::MainThread::Post([evt = std::move(evt), content = std::move(content)] {
        if (auto* plugin = LivePlugin()) plugin->OnEvent(evt, content);
    });
}

}  // namespace GameClient
