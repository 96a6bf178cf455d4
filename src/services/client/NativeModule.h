#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Context.h"
#include "json/JObject.h"
#include "services/client/BaseModule.h"
#include "services/client/StatParam.h"

namespace GameClient {

using NativeCallback = std::function<void(std::shared_ptr<LumoPlugin::Data::Json::JObject>)>;

// The device side of the app: identity, device facts, review, web view, statistics.
// Which implementation the client makes is named by InsType.
class NativeModule : public BaseModule {
public:
    using Factory = std::function<std::unique_ptr<NativeModule>()>;

    // The class the client creates; the Android build sets "AndroidPlugin".
    static std::string& InsType() { return Engine::Context::Current().Get<TypeName>().name; }
    static void RegisterType(const std::string& name, Factory factory);
    // An instance of InsType; the desktop plug-in, with an error logged, for an unknown name.
    static std::unique_ptr<NativeModule> CreateInsType();

    // Handed over by the device side at start-up; empty until then.
    std::shared_ptr<LumoPlugin::Data::Json::JObject> Config = std::make_shared<LumoPlugin::Data::Json::JObject>();

    virtual std::string PkgType() = 0;
    virtual bool CanAutoLogin() { return false; }
    // Starts the backend session and reports the account, then calls cb.
    void Init(std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override {}
    virtual std::string GetDeviceUDID() = 0;
    virtual std::shared_ptr<LumoPlugin::Data::Json::JObject> GetDeviceInfo() = 0;
    virtual void Login(bool autoVisitor, NativeCallback cb) = 0;
    virtual void Logout() = 0;
    virtual void OpenUserCenter() = 0;
    virtual void OpenReview() = 0;
    virtual void Event(const std::string& id, const std::string& label, const std::optional<StatParam>& param) = 0;
    virtual void OpenWebView(const std::string& url) = 0;

    // The cached device id (encrypted preference "UDID"); asked of the device once.
    std::string UDID();
    void SetUDID(const std::string& value);

private:
    struct TypeName {
        std::string name = "DesktopNativePlugin";
    };
};

}  // namespace GameClient
