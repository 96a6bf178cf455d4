#include "services/client/AndroidPlugin.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "services/client/LocalAnalytics.h"

namespace GameClient {

using LumoPlugin::Data::Json::JObject;

namespace {
constexpr const char* STRING_GETTER = "()Ljava/lang/String;";
}  // namespace

AndroidPlugin::AndroidPlugin() : AndroidPlugin(std::make_shared<LocalAnalytics>()) {}

AndroidPlugin::AndroidPlugin(std::shared_ptr<Analytics> analytics) : BaseNativePlugin(std::move(analytics)) {
    ins = Engine::JavaObject::CallStatic(JAVA_CLASS, "ins", "()Lcom/tessel/NativePluginBase;").Object();
    if (ins.IsNull()) Engine::Log::Error(std::string("[AndroidPlugin] ") + JAVA_CLASS + " ins is null");
}

AndroidPlugin::~AndroidPlugin() = default;

Engine::JavaResult AndroidPlugin::CallIns(const char* method, const char* signature, const std::vector<Engine::JavaValue>& args) {
    if (ins.IsNull()) return {};
    return ins.Call(method, signature, args);
}

std::string AndroidPlugin::TextOf(const char* method) { return CallIns(method, STRING_GETTER).String().value_or(""); }

void AndroidPlugin::CallWithCallback(std::int32_t id, const char* method, const char* signature,
                                     const std::vector<Engine::JavaValue>& args) {
    if (!CallIns(method, signature, args).ok) PostCallback(id, "");
}

std::string AndroidPlugin::PkgType() { return TextOf("getPkgType"); }
std::string AndroidPlugin::TdAppID() { return TextOf("getTdAppID"); }
std::string AndroidPlugin::TdChannel() { return TextOf("getTdChannel"); }

void AndroidPlugin::Init(std::function<void()> cb) {
    if (!ins.IsNull()) {
        _delegate = Engine::JavaProxy::Create(DELEGATE_CLASS, {&BaseNativePlugin::PostCallback, &BaseNativePlugin::PostEvent});
        if (_delegate)
            CallIns("setCallback", "(Lcom/tessel/NativePluginBase$PluginDelegate;)V", {_delegate->Object()});
    }
    std::int32_t id = WrapCB([this, cb = std::move(cb)](std::shared_ptr<JObject> payload) { OnStartupAnswer(payload, cb); });
    if (!_delegate) {
        // Nothing could answer: start-up goes on with an empty configuration.
        PostCallback(id, "");
        return;
    }
    CallWithCallback(id, "init", "(I)V", {id});
}

std::string AndroidPlugin::GetDeviceUDID() {
    std::optional<std::string> id = CallIns("getDeviceUDID", STRING_GETTER).String();
    if (id && !id->empty()) return *id;
    return Engine::Device::DeviceId();
}

std::shared_ptr<JObject> AndroidPlugin::GetDeviceInfo() {
    return JObject::OptParse(CallIns("getDeviceInfo", STRING_GETTER).String().value_or(""));
}

void AndroidPlugin::Login(bool autoVisitor, NativeCallback cb) {
    std::int32_t id = WrapCB(std::move(cb));
    CallWithCallback(id, "login", "(ZI)V", {autoVisitor, id});
}

void AndroidPlugin::Logout() { CallIns("logout", "()V"); }
void AndroidPlugin::OpenUserCenter() { CallIns("openUserCenter", "()V"); }
void AndroidPlugin::OpenReview() { CallIns("openReview", "()V"); }
void AndroidPlugin::OpenWebView(const std::string& url) { CallIns("openWebView", "(Ljava/lang/String;)V", {url}); }

}  // namespace GameClient
