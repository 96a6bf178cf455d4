#include "ui/screens/Config.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "json/JObject.h"
#include "services/resources/UResources.h"

namespace UI {

using LumoPlugin::Data::Json::JObject;

Config Config::FromJson(std::string_view text) {
    Config config;
    auto json = JObject::OptParse(text, nullptr);
    if (!json) {
        Engine::Log::Error(std::string("[Config] ") + PATH + " is not a JSON object; using the defaults");
        return config;
    }
    auto read = [&](const char* name, std::int32_t& field) {
        auto token = (*json)[name];
        if (token->IsNone()) return;
        std::int32_t value = token->OptInt(field);
        if (value < 0) {
            Engine::Log::Error(std::string("[Config] ") + name + " may not be negative; keeping " + std::to_string(field));
            return;
        }
        field = value;
    };
    read("freeDiamond", config.freeDiamond);
    read("freeDiamondTime", config.freeDiamondTime);
    read("freeDiamondNoCdGetTimes", config.freeDiamondNoCdGetTimes);
    read("shareRewardDiamond", config.shareRewardDiamond);
    return config;
}

Config Config::Ins() {
    auto asset = LumoPlugin::Update::UResources::Load<Engine::TextAsset>(PATH);
    if (!asset) {
        Engine::Log::Error(std::string("[Config] settings asset ") + PATH + " is missing; using the defaults");
        return {};
    }
    return FromJson(asset->text);
}

}  // namespace UI
