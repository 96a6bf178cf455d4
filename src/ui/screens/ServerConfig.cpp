#include "ui/screens/ServerConfig.h"

#include "json/JObject.h"
#include "services/GameServices.h"

namespace UI {

std::shared_ptr<LumoPlugin::Data::Json::JObject> ServerConfig::Get() {
    auto& fetched = Game::GameServices::Ins().ServerConfig;
    auto config = fetched ? fetched() : nullptr;
    return config ? config : std::make_shared<LumoPlugin::Data::Json::JObject>();
}

}  // namespace UI
