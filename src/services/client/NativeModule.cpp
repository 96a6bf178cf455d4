#include "services/client/NativeModule.h"

#include <exception>

#include "engine/core/Log.h"
#include "infra/security/PrefsAES.h"
#include "services/GameServices.h"
#include "services/client/AndroidPlugin.h"
#include "services/client/Defines.h"
#include "services/client/DesktopNativePlugin.h"
#include "services/client/LumoGameConfig.h"

namespace GameClient {

using LumoPlugin::Security::PrefsAES;

namespace {
std::map<std::string, NativeModule::Factory>& Types() {
    static std::map<std::string, NativeModule::Factory> types{
        {"DesktopNativePlugin", [] { return std::make_unique<DesktopNativePlugin>(); }},
        {"AndroidPlugin", [] { return std::make_unique<AndroidPlugin>(); }},
    };
    return types;
}
}  // namespace

void NativeModule::RegisterType(const std::string& name, Factory factory) { Types()[name] = std::move(factory); }

std::unique_ptr<NativeModule> NativeModule::CreateInsType() {
    auto it = Types().find(InsType());
    if (it == Types().end()) {
        Engine::Log::Error("[Client] unknown native module type " + InsType() + ", the desktop one is used");
        return std::make_unique<DesktopNativePlugin>();
    }
    return it->second();
}

void NativeModule::Init(std::function<void()> cb) {
    auto& services = Game::GameServices::Ins();
    if (services.StartSession)
        services.StartSession(std::make_shared<LumoGameConfig>());
    else
        Engine::Log::Info("[Client] no backend session in this build yet");
    if (services.SetAccount) services.SetAccount(GetDeviceUDID(), "none");
    if (cb) cb();
}

std::string NativeModule::UDID() {
    try {
        std::string stored = PrefsAES::GetString(Defines::SettingUDID);
        if (!stored.empty()) return stored;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Client] cannot read the stored UDID: ") + e.what());
        return GetDeviceUDID();
    }
    std::string id = GetDeviceUDID();
    if (!id.empty()) SetUDID(id);
    return id;
}

void NativeModule::SetUDID(const std::string& value) {
    try {
        PrefsAES::SetString(Defines::SettingUDID, value);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Client] cannot store the UDID: ") + e.what());
    }
}

}  // namespace GameClient
