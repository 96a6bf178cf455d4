#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "json/JValue.h"
#include "json/JsonWriter.h"
#include "json/Numbers.h"

namespace LumoPlugin::Data::Json {

// A number token, of one of the four kinds a number is read as. The optional and lenient
// accessors never fail for a number, and so are its strict conversions. A long narrows to its
// low 32 bits, a real as Numbers says. Reals count NaN as equal to NaN, so that equal tokens
// hash alike, and -0 hashes as 0.
template <class T>
class JNumber final : public JValue {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double>);

public:
    explicit JNumber(T value) : JValue(JType::Number), _value(value) {}

    JVariant Value() const override { return _value; }

    bool Equals(const JToken& other) const override {
        const auto* that = dynamic_cast<const JNumber*>(&other);
        if (!that) return false;
        if constexpr (std::is_floating_point_v<T>)
            return that->_value == _value || (std::isnan(that->_value) && std::isnan(_value));
        else
            return that->_value == _value;
    }

    int32_t GetHashCode() const override {
        if constexpr (std::is_same_v<T, int32_t>) {
            return _value;
        } else if constexpr (std::is_same_v<T, int64_t>) {
            return Fold(static_cast<uint64_t>(_value));
        } else {
            if (_value == 0) return 0;
            const T value = std::isnan(_value) ? std::numeric_limits<T>::quiet_NaN() : _value;
            if constexpr (std::is_same_v<T, float>) return std::bit_cast<int32_t>(value);
            else return Fold(std::bit_cast<uint64_t>(value));
        }
    }

    int32_t AsInt() const override {
        if constexpr (std::is_same_v<T, int32_t>) return _value;
        else if constexpr (std::is_same_v<T, int64_t>) return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(_value)));
        else return Numbers::ToInt(_value);
    }
    int64_t AsLong() const override {
        if constexpr (std::is_integral_v<T>) return _value;
        else return Numbers::ToLong(_value);
    }
    float AsFloat() const override {
        if constexpr (std::is_same_v<T, double>) return Numbers::ToFloat(_value);
        else return static_cast<float>(_value);
    }
    double AsDouble() const override { return static_cast<double>(_value); }

    std::optional<int32_t> GetInt() const override { return AsInt(); }
    std::optional<int64_t> GetLong() const override { return AsLong(); }
    std::optional<float> GetFloat() const override { return AsFloat(); }
    std::optional<double> GetDouble() const override { return AsDouble(); }
    int32_t OptInt(int32_t) const override { return AsInt(); }
    int64_t OptLong(int64_t) const override { return AsLong(); }
    float OptFloat(float) const override { return AsFloat(); }
    double OptDouble(double) const override { return AsDouble(); }
    using JToken::OptString;
    std::string OptString(std::string_view) const override {
        if constexpr (std::is_integral_v<T>) return std::to_string(_value);
        else if constexpr (std::is_same_v<T, float>) return JsonWriter::FormatFloat(_value);
        else return JsonWriter::FormatDouble(_value);
    }

    void Write(JsonWriter& writer) const override {
        if constexpr (std::is_same_v<T, int32_t>) writer.WriteInt(_value);
        else if constexpr (std::is_same_v<T, int64_t>) writer.WriteLong(_value);
        else if constexpr (std::is_same_v<T, float>) writer.WriteFloat(_value);
        else writer.WriteDouble(_value);
    }

private:
    static int32_t Fold(uint64_t bits) { return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32))); }

    T _value;
};

using JInt = JNumber<int32_t>;
using JLong = JNumber<int64_t>;
using JFloat = JNumber<float>;
using JDouble = JNumber<double>;

}  // namespace LumoPlugin::Data::Json
