#pragma once

#include <functional>
#include <memory>

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace UI {

// The configuration object the backend session fetched, as screens read it.
// The session client installs the provider; without one every member reads as absent.
class ServerConfig {
public:
    using Provider = std::function<std::shared_ptr<LumoPlugin::Data::Json::JObject>()>;
    static inline Provider provider;

    // Never null.
    static std::shared_ptr<LumoPlugin::Data::Json::JObject> Get();
};

}  // namespace UI
