#pragma once

#include "infra/json/JValue.h"

namespace LumoPlugin::Data::Json {

class JDouble : public JValue {
public:
    explicit JDouble(double value) : JValue(JType::Number), _value(value) {}

    JVariant Value() const override { return _value; }
    bool Equals(const JToken& other) const override;
    int32_t GetHashCode() const override;

    int32_t AsInt() const override;
    int64_t AsLong() const override;
    float AsFloat() const override;
    double AsDouble() const override;
    std::optional<int32_t> GetInt() const override { return AsInt(); }
    std::optional<int64_t> GetLong() const override { return AsLong(); }
    std::optional<float> GetFloat() const override { return AsFloat(); }
    std::optional<double> GetDouble() const override { return AsDouble(); }
    int32_t OptInt(int32_t) const override { return AsInt(); }
    int64_t OptLong(int64_t) const override { return AsLong(); }
    float OptFloat(float) const override { return AsFloat(); }
    double OptDouble(double) const override { return AsDouble(); }
    using JToken::OptString;
    std::string OptString(std::string_view def) const override;

    void Write(JsonWriter& writer) const override;

private:
    double _value;
};

}  // namespace LumoPlugin::Data::Json
