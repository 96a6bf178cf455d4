#include "json/JInt.h"

#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

bool JInt::Equals(const JToken& other) const {
    const auto* that = dynamic_cast<const JInt*>(&other);
    return that && that->_value == _value;
}

int32_t JInt::GetHashCode() const { return _value; }

int32_t JInt::AsInt() const { return _value; }
int64_t JInt::AsLong() const { return _value; }
float JInt::AsFloat() const { return static_cast<float>(_value); }
double JInt::AsDouble() const { return _value; }

std::string JInt::OptString(std::string_view) const { return std::to_string(_value); }

void JInt::Write(JsonWriter& writer) const { writer.WriteInt(_value); }

}  // namespace LumoPlugin::Data::Json
