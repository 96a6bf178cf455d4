/*
 * Turns one argument of a composite format into text. Texts and flags come back as stored, while a
 * finite number goes through a standard letter format (D, F, N or X with up to two digits) or a
 * pattern of zeros and hashes. F, N and the patterns share Fixed for rounding and Grouped for
 * thousands commas, both of which work on decimal text and not on the double itself. A format that
 * fits neither way gives the stored plain text instead of an error.
 */
#include "infra/localization/FormatArg.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace LumoPlugin::Localization {

namespace {

// Up to 99 digits, as the usual standard formats allow; more is not a number format.
std::optional<int> Precision(std::string_view digits) {
    // No digits and bad digits are kept apart: "F" gives nullopt and takes its letter's default,
    // while "Fx" gives -1 and is no standard format.
    if (digits.empty()) return std::nullopt;
    if (digits.size() > 2) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Rounds the shortest decimal form of value, halves away from zero, so that 0.25
// shows as 0.3 the way players (and the usual number formats) expect.
std::string Fixed(double value, int decimals) {
    // Room for any finite double in fixed form: up to 309 digits before the point, or some 324
    // places after it for the tiniest values.
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // The first dropped digit decides. 1.005 at two decimals has the fraction "005", so its third
    // digit rounds it up to 1.01, although the stored double lies just below 1.005.
    bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals), '0');
    std::string digits = whole + fraction;
    if (roundUp) {
        // Carries through trailing nines across the removed point: 9.99 at one decimal is "99"
        // here, becomes "00", gains a leading 1 and reads 10.0 once the point is back.
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i < 0) digits.insert(0, 1, '1');
        else ++digits[static_cast<size_t>(i)];
    }
    std::string out = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    if (decimals > 0) out += "." + digits.substr(digits.size() - static_cast<size_t>(decimals));
    // A value rounded to nothing loses its sign: -0.04 at one decimal is "0.0", not "-0.0".
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

// Puts a comma wherever a multiple of three whole digits is still to come; sign and fraction pass
// through unchanged, so "-1234567.5" becomes "-1,234,567.5".
std::string Grouped(const std::string& fixed) {
    size_t start = fixed[0] == '-' ? 1 : 0;
    size_t point = fixed.find('.');
    size_t intEnd = point == std::string::npos ? fixed.size() : point;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += fixed[i];
        size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + fixed.substr(intEnd);
}

std::string PadDigits(std::int64_t value, int digits) {
    bool negative = value < 0;
    // The sign is cut from the text because negating the smallest 64-bit integer would overflow.
    // It does not count towards the width: -5 with three digits is "-005".
    std::string magnitude = negative ? std::to_string(value).substr(1) : std::to_string(value);
    if (static_cast<int>(magnitude.size()) < digits) magnitude.insert(0, digits - magnitude.size(), '0');
    return negative ? "-" + magnitude : magnitude;
}

// A custom pattern of '0', '#', ',' and one '.': "00", "0.00", "#,##0.#".
std::optional<std::string> Custom(double value, std::string_view format) {
    if (format.find_first_not_of("0#.,") != std::string_view::npos) return std::nullopt;
    size_t point = format.find('.');
    std::string_view whole = format.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : format.substr(point + 1);
    if (fraction.find('.') != std::string_view::npos) return std::nullopt;
    int minWhole = 0, minFraction = 0, maxFraction = 0;
    // Zeros set the least number of whole digits. A '#' before the point asks for nothing, and a
    // comma anywhere there turns grouping on.
    for (char c : whole) minWhole += c == '0';
    for (char c : fraction) {
        if (c == '0') ++minFraction, ++maxFraction;
        if (c == '#') ++maxFraction;
    }
    bool group = whole.find(',') != std::string_view::npos;
    // Rounds to the most places allowed, then drops trailing zeros down to the least: 1234 with
    // "#,##0.#" goes from "1234.0" to "1234" and ends as "1,234".
    std::string text = Fixed(value, maxFraction);
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        size_t keep = text.size();
        while (keep > dot + 1 + static_cast<size_t>(minFraction) && text[keep - 1] == '0') --keep;
        text.resize(keep);
        if (text.back() == '.') text.pop_back();
    }
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    size_t intLength = digits.find('.') == std::string::npos ? digits.size() : digits.find('.');
    // Without a '0' before the point a lone zero is left out: 0.5 with "#.##" is ".5", and 0 with
    // "#" is empty text.
    if (intLength == 1 && digits[0] == '0' && minWhole == 0) {
        digits.erase(0, 1);
        intLength = 0;
    }
    // Padding comes before grouping so that the added zeros get commas too: 12 with "0,000" is
    // "0,012".
    if (static_cast<int>(intLength) < minWhole) digits.insert(0, minWhole - intLength, '0');
    text = (negative ? "-" : "") + digits;
    return group && !digits.empty() ? Grouped(text) : text;
}

}  // namespace

std::string FormatArg::RealText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return Fixed(value, 6);
    return std::string(buffer, end);
}

std::string FormatArg::Format(std::string_view format) const {
    if (format.empty() || (!_integer && !_real)) return _text;
    // NaN and the infinities have no digits to round, so they keep their words whatever the
    // format.
    if (_real && !std::isfinite(*_real)) return _text;
    char kind = format[0];
    std::optional<int> precision = Precision(format.substr(1));
    bool standard = format.size() <= 3 && (!precision || *precision >= 0) &&
                    std::string_view("DdFfNnXx").find(kind) != std::string_view::npos;
    double value = _integer ? static_cast<double>(*_integer) : *_real;
    if (standard) {
        switch (kind) {
            case 'D':
            case 'd':
                if (_integer) return PadDigits(*_integer, precision.value_or(1));
                break;
            case 'X':
            case 'x':
                // Negative integers and reals have no hexadecimal form here and end as plain text.
                if (_integer && *_integer >= 0) {
                    char buffer[32];
                    int n = std::snprintf(buffer, sizeof buffer, kind == 'X' ? "%llX" : "%llx",
                                          static_cast<unsigned long long>(*_integer));
                    std::string hex(buffer, static_cast<size_t>(n));
                    int width = precision.value_or(1);
                    if (static_cast<int>(hex.size()) < width) hex.insert(0, width - hex.size(), '0');
                    return hex;
                }
                break;
            case 'F':
            case 'f':
                return Fixed(value, precision.value_or(2));
            case 'N':
            case 'n':
                return Grouped(Fixed(value, precision.value_or(2)));
        }
        return _text;
    }
    if (auto custom = Custom(value, format)) return *custom;
    return _text;
}

}  // namespace LumoPlugin::Localization
