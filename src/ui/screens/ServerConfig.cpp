#include "ui/screens/ServerConfig.h"

#include "json/JObject.h"

namespace UI {

std::shared_ptr<LumoPlugin::Data::Json::JObject> ServerConfig::Get() {
    auto config = provider ? provider() : nullptr;
    return config ? config : std::make_shared<LumoPlugin::Data::Json::JObject>();
}

}  // namespace UI
