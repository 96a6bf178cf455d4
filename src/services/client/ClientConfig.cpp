#include "services/client/ClientConfig.h"

#include <exception>

#include "engine/core/Log.h"
#include "infra/security/DESUtil.h"
#include "services/resources/UResources.h"

namespace GameClient {

using namespace LumoPlugin::Data::Json;

namespace {
std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}
}  // namespace

ClientConfig ClientConfig::Load() {
    auto asset = LumoPlugin::Update::UResources::LoadStreamingAsset(FILE_NAME);
    if (!asset.Ok()) {
        Engine::Log::Warning(std::string("[Client] ") + FILE_NAME + " unreadable, defaults used: " + asset.error);
        return {};
    }
    return FromEncrypted(asset.text);
}

ClientConfig ClientConfig::FromEncrypted(const std::string& text) {
    std::string plain;
    try {
        plain = LumoPlugin::Security::DESUtil::DefaultDecrypt(Trimmed(text));
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("[Client] ") + FILE_NAME + " does not decrypt, defaults used: " + e.what());
        return {};
    }
    auto json = JObject::OptParse(plain, nullptr);
    if (!json) {
        Engine::Log::Warning(std::string("[Client] ") + FILE_NAME + " is not a JSON object, defaults used");
        return {};
    }
    return FromJson(*json);
}

ClientConfig ClientConfig::FromJson(const JObject& json) {
    ClientConfig config;
    config.Version = json["Version"]->OptString("");
    config.VersionCode = json["VersionCode"]->OptInt(0);
    config.TVMode = json["TVMode"]->OptBool(false);
    config.Log = json["Log"]->OptBool(false);
    config.ShowFPS = json["ShowFPS"]->OptBool(false);
    return config;
}

std::shared_ptr<JObject> ClientConfig::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("TVMode", TVMode);
    json->Add("Log", Log);
    json->Add("ShowFPS", ShowFPS);
    return json;
}

}  // namespace GameClient
