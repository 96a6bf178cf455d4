#include "json/JDouble.h"

#include <bit>
#include <cmath>
#include <limits>

#include "json/JsonWriter.h"
#include "json/Numbers.h"

namespace LumoPlugin::Data::Json {

bool JDouble::Equals(const JToken& other) const {
    const auto* that = dynamic_cast<const JDouble*>(&other);
    return that && (that->_value == _value || (std::isnan(that->_value) && std::isnan(_value)));
}

int32_t JDouble::GetHashCode() const {
    if (_value == 0) return 0;  // -0 equals 0
    const double value = std::isnan(_value) ? std::numeric_limits<double>::quiet_NaN() : _value;
    const auto bits = std::bit_cast<uint64_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

int32_t JDouble::AsInt() const { return Numbers::ToInt(_value); }
int64_t JDouble::AsLong() const { return Numbers::ToLong(_value); }
float JDouble::AsFloat() const { return Numbers::ToFloat(_value); }
double JDouble::AsDouble() const { return _value; }

std::string JDouble::OptString(std::string_view) const { return JsonWriter::FormatDouble(_value); }

void JDouble::Write(JsonWriter& writer) const { writer.WriteDouble(_value); }

}  // namespace LumoPlugin::Data::Json
