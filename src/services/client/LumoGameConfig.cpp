#include "services/client/LumoGameConfig.h"

#include "services/GameServices.h"
#include "services/client/Client.h"
#include "services/client/Defines.h"
#include "services/client/NativeModule.h"

namespace GameClient {

namespace {
NativeModule* Native() { return Client::Ins() ? Client::Ins()->Native : nullptr; }
}  // namespace

std::string LumoGameConfig::AppID() const { return Defines::LUMO_GAME_CENTER_APPID(); }

std::string LumoGameConfig::UDID() const { return Native() ? Native()->UDID() : std::string(); }

std::string LumoGameConfig::PkgType() const { return Native() ? Native()->PkgType() : std::string(); }

std::string LumoGameConfig::PkgVersion() const {
    std::int32_t versionCode = Client::Ins() ? Client::Ins()->Config.VersionCode : 0;
    auto& patchVersion = Game::GameServices::Ins().PatchVersionCode;
    std::int32_t patch = patchVersion ? patchVersion() : 0;
    return std::to_string(versionCode) + "." + std::to_string(patch);
}

std::shared_ptr<LumoPlugin::Data::Json::JObject> LumoGameConfig::DeviceInfo() const {
    return Native() ? Native()->GetDeviceInfo() : std::make_shared<LumoPlugin::Data::Json::JObject>();
}

}  // namespace GameClient
