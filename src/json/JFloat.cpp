#include "json/JFloat.h"

#include <bit>
#include <cmath>
#include <limits>

#include "json/JsonWriter.h"
#include "json/Numbers.h"

namespace LumoPlugin::Data::Json {

bool JFloat::Equals(const JToken& other) const {
    const auto* that = dynamic_cast<const JFloat*>(&other);
    // NaN equals NaN here, so that equal tokens hash alike.
    return that && (that->_value == _value || (std::isnan(that->_value) && std::isnan(_value)));
}

int32_t JFloat::GetHashCode() const {
    if (_value == 0) return 0;  // -0 equals 0
    if (std::isnan(_value)) return std::bit_cast<int32_t>(std::numeric_limits<float>::quiet_NaN());
    return std::bit_cast<int32_t>(_value);
}

int32_t JFloat::AsInt() const { return Numbers::ToInt(_value); }
int64_t JFloat::AsLong() const { return Numbers::ToLong(_value); }
float JFloat::AsFloat() const { return _value; }
double JFloat::AsDouble() const { return _value; }

std::string JFloat::OptString(std::string_view) const { return JsonWriter::FormatFloat(_value); }

void JFloat::Write(JsonWriter& writer) const { writer.WriteFloat(_value); }

}  // namespace LumoPlugin::Data::Json
