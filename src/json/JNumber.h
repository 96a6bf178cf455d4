#pragma once

#include "json/JValue.h"

namespace LumoPlugin::Data::Json {

// What the four number tokens share: the stored value, and the optional and lenient
// accessors, which never fail for a number and so are its strict conversions.
template <class T>
class JNumber : public JValue {
public:
    JVariant Value() const override { return _value; }

    std::optional<int32_t> GetInt() const override { return AsInt(); }
    std::optional<int64_t> GetLong() const override { return AsLong(); }
    std::optional<float> GetFloat() const override { return AsFloat(); }
    std::optional<double> GetDouble() const override { return AsDouble(); }
    int32_t OptInt(int32_t) const override { return AsInt(); }
    int64_t OptLong(int64_t) const override { return AsLong(); }
    float OptFloat(float) const override { return AsFloat(); }
    double OptDouble(double) const override { return AsDouble(); }
    using JToken::OptString;

protected:
    explicit JNumber(T value) : JValue(JType::Number), _value(value) {}

    T _value;
};

}  // namespace LumoPlugin::Data::Json
