#include "json/JType.h"

namespace LumoPlugin::Data::Json {

const char* JTypeName(JType type) {
    switch (type) {
        case JType::None: return "None";
        case JType::Null: return "Null";
        case JType::Bool: return "Bool";
        case JType::Number: return "Number";
        case JType::String: return "String";
        case JType::Object: return "Object";
        case JType::Array: return "Array";
    }
    return "Unknown";
}

}  // namespace LumoPlugin::Data::Json
