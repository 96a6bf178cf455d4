#include "json/JBool.h"

#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

bool JBool::Equals(const JToken& other) const {
    const auto* that = dynamic_cast<const JBool*>(&other);
    return that && that->_value == _value;
}

std::string JBool::OptString(std::string_view) const { return _value ? "True" : "False"; }

void JBool::Write(JsonWriter& writer) const { writer.WriteBool(_value); }

}  // namespace LumoPlugin::Data::Json
