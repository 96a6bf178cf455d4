#include "services/update/MainPakIndex.h"

#include "json/JObject.h"

namespace LumoPlugin::Update {

MainPakIndex::MainPakIndex(std::int32_t versionCode, const Data::Json::JObject& jobj)
    : Version(jobj["Version"]->OptInt(versionCode)), Info(jobj["Info"]->OptString()), URL(jobj["URL"]->OptString()) {}

std::int32_t MainPakIndex::Pack(std::int32_t major, std::int32_t minor, std::int32_t revision) {
    return major * 10000 + minor * 100 + revision;
}

std::string MainPakIndex::VersionName(std::int32_t packed) {
    return std::to_string(packed / 10000 % 100) + "." + std::to_string(packed / 100 % 100) + "." +
           std::to_string(packed % 100);
}

}  // namespace LumoPlugin::Update
