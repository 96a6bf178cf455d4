#include "json/JLong.h"

#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

bool JLong::Equals(const JToken& other) const {
    const auto* that = dynamic_cast<const JLong*>(&other);
    return that && that->_value == _value;
}

int32_t JLong::GetHashCode() const {
    const auto bits = static_cast<uint64_t>(_value);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

// Narrowing keeps the low 32 bits.
int32_t JLong::AsInt() const { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(_value))); }
int64_t JLong::AsLong() const { return _value; }
float JLong::AsFloat() const { return static_cast<float>(_value); }
double JLong::AsDouble() const { return static_cast<double>(_value); }

std::string JLong::OptString(std::string_view) const { return std::to_string(_value); }

void JLong::Write(JsonWriter& writer) const { writer.WriteLong(_value); }

}  // namespace LumoPlugin::Data::Json
