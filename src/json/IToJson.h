#pragma once

#include <memory>

namespace LumoPlugin::Data::Json {

class JObject;

// Data classes that can describe themselves as a JSON object.
class IToJson {
public:
    virtual ~IToJson() = default;
    virtual std::shared_ptr<JObject> ToJson() const = 0;
};

}  // namespace LumoPlugin::Data::Json
