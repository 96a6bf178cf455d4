#pragma once

#include "json/JNumber.h"

namespace LumoPlugin::Data::Json {

class JFloat : public JNumber<float> {
public:
    explicit JFloat(float value) : JNumber(value) {}

    bool Equals(const JToken& other) const override;
    int32_t GetHashCode() const override;

    int32_t AsInt() const override;
    int64_t AsLong() const override;
    float AsFloat() const override;
    double AsDouble() const override;
    std::string OptString(std::string_view def) const override;

    void Write(JsonWriter& writer) const override;
};

}  // namespace LumoPlugin::Data::Json
