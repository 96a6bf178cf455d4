#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "json/JObject.h"

namespace GameClient {

// The build's configuration, from the DES-protected streaming asset "Config.json".
struct ClientConfig {
    static constexpr const char* FILE_NAME = "Config.json";

    std::string Version;
    std::int32_t VersionCode = 0;
    bool TVMode = false;
    bool Log = false;
    bool ShowFPS = false;

    // Through the resource loader, so a downloaded "Config" wins. Defaults when unreadable.
    static ClientConfig Load();
    // Base64 of the DES-encrypted JSON object; defaults when it does not decrypt or parse.
    static ClientConfig FromEncrypted(const std::string& text);
    static ClientConfig FromJson(const LumoPlugin::Data::Json::JObject& json);

    std::shared_ptr<LumoPlugin::Data::Json::JObject> ToJson() const;
};

}  // namespace GameClient
