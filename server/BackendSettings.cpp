#include "server/BackendSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "json/JsonException.h"

namespace WordgroveServer {

using LumoPlugin::Data::Json::JObject;

std::shared_ptr<JObject> BackendSettings::DefaultConfig() {
    auto config = std::make_shared<JObject>();
    config->Add("enableShare", false);
    config->Add("share_url", "");
    config->Add("enableFeedBack", false);
    config->Add("enableReview", false);
    config->Add("is_open_main_package_age", true);
    return config;
}

BackendSettings BackendSettings::FromJson(const std::string& text) {
    std::shared_ptr<JObject> json;
    try {
        json = JObject::Parse(text);
    } catch (const LumoPlugin::Data::Json::JsonException& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!json) throw std::runtime_error("not a JSON object");
    BackendSettings settings;
    auto hbTime = (*json)["hbTime"];
    if (!hbTime->IsNone()) {
        auto value = hbTime->GetInt();
        if (!value || *value < 0 || *value > MAX_HB_TIME)
            throw std::runtime_error("hbTime must be a whole number of seconds from 0 to " + std::to_string(MAX_HB_TIME));
        settings.hbTime = *value;
    }
    auto config = (*json)["config"];
    if (!config->IsNone()) {
        auto members = config->GetObject();
        if (!members) throw std::runtime_error("config must be an object");
        for (const auto& key : members->Keys()) settings.config->Set(key, (*members)[key]);
    }
    return settings;
}

BackendSettings BackendSettings::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return FromJson(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace WordgroveServer
