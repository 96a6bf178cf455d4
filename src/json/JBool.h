#pragma once

#include "json/JValue.h"

namespace LumoPlugin::Data::Json {

class JBool : public JValue {
public:
    explicit JBool(bool value) : JValue(JType::Bool), _value(value) {}

    JVariant Value() const override { return _value; }
    bool Equals(const JToken& other) const override;
    int32_t GetHashCode() const override { return _value ? 1 : 0; }

    bool AsBool() const override { return _value; }
    std::optional<bool> GetBool() const override { return _value; }
    bool OptBool(bool) const override { return _value; }
    using JToken::OptString;
    std::string OptString(std::string_view def) const override;

    void Write(JsonWriter& writer) const override;

private:
    bool _value;
};

}  // namespace LumoPlugin::Data::Json
