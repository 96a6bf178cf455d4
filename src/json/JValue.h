#pragma once

#include "json/JToken.h"

namespace LumoPlugin::Data::Json {

// A scalar: bool, number or string.
class JValue : public JToken {
public:
    virtual JVariant Value() const = 0;

    JVariant AsValue() const override { return Value(); }
    JVariant GetValue() const override { return Value(); }
    JVariant OptValue(const JVariant&) const override { return Value(); }
    std::string ToString() const override { return OptString(std::string_view{}); }

protected:
    explicit JValue(JType type) : JToken(type) {}
};

}  // namespace LumoPlugin::Data::Json
