#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumoPlugin::Localization {

// One argument of a composite format ("{0}", "{1:00}", "{0,-6}"). Numbers keep
// their value so that format strings can apply; everything is written with ".".
class FormatArg {
public:
    FormatArg(std::string text) : _text(std::move(text)) {}  // NOLINT: arguments read like values
    FormatArg(std::string_view text) : _text(text) {}        // NOLINT
    FormatArg(const char* text) : _text(text ? text : "") {}  // NOLINT
    FormatArg(bool value) : _text(value ? "True" : "False") {}  // NOLINT
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) : _integer(static_cast<std::int64_t>(value)), _text(std::to_string(value)) {}  // NOLINT
    template <std::floating_point T>
    FormatArg(T value) : _real(static_cast<double>(value)), _text(RealText(static_cast<double>(value))) {}  // NOLINT

    // The argument written with a format string ("" for the plain form).
    std::string Format(std::string_view format) const;
    const std::string& Text() const { return _text; }

private:
    static std::string RealText(double value);

    std::optional<std::int64_t> _integer;
    std::optional<double> _real;
    std::string _text;
};

}  // namespace LumoPlugin::Localization
