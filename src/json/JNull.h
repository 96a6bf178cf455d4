#pragma once

#include "json/JToken.h"

namespace LumoPlugin::Data::Json {

// JSON null.
class JNull : public JToken {
public:
    JNull() : JToken(JType::Null) {}

    bool Equals(const JToken& other) const override { return other.Type() == JType::Null; }
    int32_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
};

}  // namespace LumoPlugin::Data::Json
