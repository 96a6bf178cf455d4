#include "services/client/DesktopNativePlugin.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "services/client/Defines.h"
#include "services/client/LocalAnalytics.h"

namespace GameClient {

using namespace LumoPlugin::Data::Json;

DesktopNativePlugin::DesktopNativePlugin() : DesktopNativePlugin(std::make_shared<LocalAnalytics>()) {}

DesktopNativePlugin::DesktopNativePlugin(std::shared_ptr<Analytics> analytics) : BaseNativePlugin(std::move(analytics)) {}

void DesktopNativePlugin::Init(std::function<void()> cb) {
    // The same round trip a device side makes: an "init" answer carrying "Config".
    std::int32_t id = WrapCB([this, cb = std::move(cb)](std::shared_ptr<JObject> payload) { OnStartupAnswer(payload, cb); });
    PostCallback(id, R"({"Config": {"CanAutoLogin": false}})");
}

std::string DesktopNativePlugin::GetDeviceUDID() { return Engine::Device::DeviceId(); }

std::shared_ptr<JObject> DesktopNativePlugin::GetDeviceInfo() {
    auto info = std::make_shared<JObject>();
    info->Add("system", Engine::Device::SystemName());
    info->Add("screen", std::to_string(Engine::Device::ScreenWidth()) + "x" + std::to_string(Engine::Device::ScreenHeight()));
    info->Add("language", std::string(Engine::Device::LanguageName(Engine::Device::Language())));
    return info;
}

void DesktopNativePlugin::Login(bool autoVisitor, NativeCallback cb) {
    auto answer = std::make_shared<JObject>();
    answer->Add("Status", true);
    answer->Add("Visitor", true);
    answer->Add("UID", UDID());
    Engine::Log::Info(std::string("[Native] visitor login") + (autoVisitor ? " (automatic)" : ""));
    PostCallback(WrapCB(std::move(cb)), answer->ToString());
}

void DesktopNativePlugin::Logout() {
    Engine::Log::Info("[Native] logout");
    PostEvent("User.Logout", "{}");
}

void DesktopNativePlugin::OpenUserCenter() { Engine::Log::Info("[Native] there is no user centre on the desktop"); }

void DesktopNativePlugin::OpenReview() {
    std::string url = Defines::Setting("StoreReviewUrl");
    if (url.empty()) {
        Engine::Log::Error("[Native] no StoreReviewUrl in " + std::string(Defines::SETTINGS_PATH));
        return;
    }
    Engine::Device::OpenUrl(url);
}

void DesktopNativePlugin::OpenWebView(const std::string& url) {
    if (!Engine::Device::OpenUrl(url)) Engine::Log::Warning("[Native] web view refused " + url);
}

}  // namespace GameClient
