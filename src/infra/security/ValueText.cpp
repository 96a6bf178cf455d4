#include "infra/security/ValueText.h"

#include <charconv>
#include <cmath>

#include "json/RealChars.h"

namespace LumoPlugin::Security {

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading "+"; a second sign after it must still fail.
bool DropPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text.front() != '-' && text.front() != '+';
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = Trim(text);
    if (!DropPlus(text)) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = Data::Json::Numbers::RealFromChars(text.data(), end, value);
    else
        result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || text.empty()) return std::nullopt;
    return value;
}

template <typename T>
std::string General(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::general, precision);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string ValueText::FromInt(std::int64_t value) {
    return std::to_string(value);
}
std::string ValueText::FromFloat(float value) {
    return General(value, 7);
}
std::string ValueText::FromDouble(double value) {
    return General(value, 15);
}
std::string ValueText::FromBool(bool value) {
    return value ? "True" : "False";
}

std::optional<std::int32_t> ValueText::ToInt(std::string_view text) {
    return ParseWhole<std::int32_t>(text);
}
std::optional<std::int64_t> ValueText::ToLong(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}
std::optional<float> ValueText::ToFloat(std::string_view text) {
    return ParseWhole<float>(text);
}
std::optional<double> ValueText::ToDouble(std::string_view text) {
    return ParseWhole<double>(text);
}

std::optional<bool> ValueText::ToBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace LumoPlugin::Security
