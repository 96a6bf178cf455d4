#include "infra/security/KeyAsset.h"

#include <fstream>
#include <iterator>

#include "engine/assets/Paths.h"
#include "json/JToken.h"
#include "json/JsonException.h"
#include "infra/security/CryptoError.h"

namespace LumoPlugin::Security {

namespace Json = LumoPlugin::Data::Json;

std::string KeyAsset::PathOf(const std::string& name) {
    return Engine::Paths::ResourcesPath() + "/" + name + ".json";
}

KeyAsset KeyAsset::Load(const std::string& name) {
    const std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CryptoError("[Security] key asset " + path + " is missing");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::shared_ptr<Json::JToken> root;
    try {
        root = Json::JToken::Parse(text);
    } catch (const Json::JsonException& e) {
        throw CryptoError("[Security] key asset " + path + " is not JSON: " + e.what());
    }
    if (!root || !root->IsObject())
        throw CryptoError("[Security] key asset " + path + " is not a JSON object");

    auto member = [&](const char* field) {
        auto token = root->GetItem(field);
        auto value = token ? token->GetString() : std::nullopt;
        if (!value) throw CryptoError("[Security] key asset " + path + " has no \"" + field + "\" string");
        return *value;
    };
    return KeyAsset{member("key"), member("iv")};
}

}  // namespace LumoPlugin::Security
