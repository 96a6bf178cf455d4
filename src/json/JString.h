#pragma once

#include "json/JValue.h"

namespace LumoPlugin::Data::Json {

// UTF-8 text, or null (only when built so; the reader never makes one).
class JString : public JValue {
public:
    explicit JString(std::string text) : JValue(JType::String), _text(std::move(text)) {}
    explicit JString(std::nullptr_t) : JValue(JType::String), _isNull(true) {}

    const std::string& Text() const { return _text; }  // "" when null
    bool IsNullText() const { return _isNull; }

    JVariant Value() const override;
    bool Equals(const JToken& other) const override;
    int32_t GetHashCode() const override;

    std::string AsString() const override { return _text; }
    std::optional<std::string> GetString() const override;
    // Text parsed as the requested type, else the default.
    bool OptBool(bool def) const override;
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
    using JToken::OptString;
    std::string OptString(std::string_view def) const override;  // the text; def ignored

    void Write(JsonWriter& writer) const override;

private:
    bool _isNull = false;  // first, so that it fits in the token's own padding
    std::string _text;
};

}  // namespace LumoPlugin::Data::Json
