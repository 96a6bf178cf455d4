#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "json/JObject.h"

namespace WordgroveServer {

// What every report answer carries: the heartbeat interval and the game's feature switches.
// The file given to --config is a JSON object {"hbTime": seconds, "config": {...}}; its
// "config" members replace the defaults one by one.
struct BackendSettings {
    static constexpr std::int32_t DEFAULT_HB_TIME = 60;
    static constexpr std::int32_t MAX_HB_TIME = 86400;

    std::int32_t hbTime = DEFAULT_HB_TIME;
    std::shared_ptr<LumoPlugin::Data::Json::JObject> config = DefaultConfig();

    static std::shared_ptr<LumoPlugin::Data::Json::JObject> DefaultConfig();
    // Throws std::runtime_error naming what is wrong.
    static BackendSettings FromJson(const std::string& text);
    static BackendSettings FromFile(const std::string& path);
};

}  // namespace WordgroveServer
