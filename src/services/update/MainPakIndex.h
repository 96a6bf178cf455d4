#pragma once

#include <cstdint>
#include <string>

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace LumoPlugin::Update {

// A new app package the server offers.
struct MainPakIndex {
    std::int32_t Version = 0;  // major × 10000 + minor × 100 + revision
    std::string Info;
    std::string URL;  // its download or store address

    MainPakIndex() = default;
    MainPakIndex(std::int32_t versionCode, const Data::Json::JObject& jobj);

    static std::int32_t Pack(std::int32_t major, std::int32_t minor, std::int32_t revision);
    // "1.2.3" for 10203; each part is taken modulo 100.
    static std::string VersionName(std::int32_t packed);
};

}  // namespace LumoPlugin::Update
