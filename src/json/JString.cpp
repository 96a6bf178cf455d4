#include "json/JString.h"

#include "json/JsonWriter.h"
#include "json/Numbers.h"

namespace LumoPlugin::Data::Json {

JVariant JString::Value() const {
    if (_isNull) return {};
    return _text;
}

bool JString::Equals(const JToken& other) const {
    const auto* that = dynamic_cast<const JString*>(&other);
    return that && that->_isNull == _isNull && that->_text == _text;
}

int32_t JString::GetHashCode() const {
    if (_isNull) return 0;
    // FNV-1a over the bytes: equal texts hash alike, which is all equality asks for.
    uint32_t hash = 2166136261u;
    for (unsigned char c : _text) hash = (hash ^ c) * 16777619u;
    return static_cast<int32_t>(hash);
}

std::optional<std::string> JString::GetString() const {
    if (_isNull) return std::nullopt;
    return _text;
}

bool JString::OptBool(bool def) const { return Numbers::ParseBool(_text).value_or(def); }
int32_t JString::OptInt(int32_t def) const { return Numbers::ParseInt(_text).value_or(def); }
int64_t JString::OptLong(int64_t def) const { return Numbers::ParseLong(_text).value_or(def); }
float JString::OptFloat(float def) const { return Numbers::ParseFloat(_text).value_or(def); }
double JString::OptDouble(double def) const { return Numbers::ParseDouble(_text).value_or(def); }
std::string JString::OptString(std::string_view) const { return _text; }

void JString::Write(JsonWriter& writer) const {
    if (_isNull)
        writer.WriteNull();
    else
        writer.WriteString(_text);
}

}  // namespace LumoPlugin::Data::Json
