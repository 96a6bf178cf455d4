#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumoPlugin::Security {

// The text forms the encrypted preferences store values in. Numbers always use
// "." whatever the language; parsing accepts surrounding white space and gives
// nothing for text that is not wholly a value of the type.
class ValueText {
public:
    static std::string FromInt(std::int64_t value);
    // General format, at most 7 significant digits, no ".0" appended.
    static std::string FromFloat(float value);
    // General format, at most 15 significant digits.
    static std::string FromDouble(double value);
    static std::string FromBool(bool value);

    static std::optional<std::int32_t> ToInt(std::string_view text);
    static std::optional<std::int64_t> ToLong(std::string_view text);
    static std::optional<float> ToFloat(std::string_view text);
    static std::optional<double> ToDouble(std::string_view text);
    static std::optional<bool> ToBool(std::string_view text);
};

}  // namespace LumoPlugin::Security
