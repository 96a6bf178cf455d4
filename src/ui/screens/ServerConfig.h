#pragma once

#include <memory>

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace UI {

// The configuration object the backend session fetched, as screens read it (the registry's
// ServerConfig); without a session every member reads as absent.
class ServerConfig {
public:
    // Never null.
    static std::shared_ptr<LumoPlugin::Data::Json::JObject> Get();
};

}  // namespace UI
