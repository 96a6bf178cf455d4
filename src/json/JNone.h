#pragma once

#include "json/JToken.h"

namespace LumoPlugin::Data::Json {

// Stands for an absent value; Name is the name that was looked up. Every lenient accessor gives its default.
class JNone : public JToken {
public:
    JNone() : JToken(JType::None) {}
    explicit JNone(std::string name) : JToken(JType::None) { Name = std::move(name); }

    bool Equals(const JToken& other) const override { return other.Type() == JType::None; }
    int32_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
};

}  // namespace LumoPlugin::Data::Json
