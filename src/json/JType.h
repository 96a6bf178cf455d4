#pragma once

#include <cstdint>

namespace LumoPlugin::Data::Json {

// The value names show up in error messages, so keep them as they are.
enum class JType : int32_t {
    None = 0,
    Null = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Object = 5,
    Array = 6,
};

// "None", "Null", "Bool", ... as used in messages.
const char* JTypeName(JType type);

}  // namespace LumoPlugin::Data::Json
