#include "json/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "json/RealChars.h"

namespace LumoPlugin::Data::Json::Numbers {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Sign-stripped for from_chars, which takes '-' but not '+'.
std::string_view StripPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (std::size_t j = i; j < text.size(); ++j)
        if (!IsDigit(text[j])) return std::nullopt;
    text = StripPlus(text);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// [sign] digits [. digits] | [sign] . digits, then [e [sign] digits].
bool IsRealText(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

template <class T>
std::optional<T> RealTo(std::string_view literal) {
    const char* first = literal.data();
    const char* last = first + literal.size();
    T value = 0;
    auto [end, ec] = RealFromChars(first, last, value);
    if (ec == std::errc()) return value;
    // Out of range: too large gives nothing, too small the zero of its sign.
    if (ec == std::errc::result_out_of_range && LeadingPowerOfTen(first, last) < 0)
        return literal.front() == '-' ? -T(0) : T(0);
    return std::nullopt;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    text = Trim(text);
    if (!IsRealText(text)) return std::nullopt;
    return RealTo<T>(StripPlus(text));
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto equalsIgnoreCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoreCase("true")) return true;
    if (equalsIgnoreCase("false")) return false;
    return std::nullopt;
}

std::optional<float> RealToFloat(std::string_view literal) { return RealTo<float>(literal); }
std::optional<double> RealToDouble(std::string_view literal) { return RealTo<double>(literal); }

int32_t ToInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int64_t ToLong(double value) {
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

float ToFloat(double value) {
    // Halfway between the largest single and 2^128 rounds up to infinity.
    constexpr double OVERFLOW_AT = 0x1.ffffffp127;
    if (std::isfinite(value) && std::fabs(value) >= OVERFLOW_AT)
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value > 0 ? 1 : -1));
    return static_cast<float>(value);
}

}  // namespace LumoPlugin::Data::Json::Numbers
