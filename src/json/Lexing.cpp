#include "json/Lexing.h"

#include "json/JsonException.h"
#include "json/Utf8.h"

namespace LumoPlugin::Data::Json::Detail::Lexing {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Grammar messages quote the offending token; a huge string should not become a huge message.
constexpr std::size_t MAX_QUOTED = 64;

}  // namespace

void InvalidCharacter(std::string_view input, std::size_t at) {
    std::string character;
    Utf8::Append(character, Utf8::Decode(input, at, false));
    throw JsonException("Invalid character '" + character + "' in input string");
}

void InvalidToken(std::string_view input, std::size_t from, std::size_t to) {
    std::size_t length = to - from;
    if (length > MAX_QUOTED) {
        length = MAX_QUOTED;
        // Do not cut a UTF-8 sequence in half.
        while (length > 0 && (static_cast<unsigned char>(input[from + length]) & 0xC0) == 0x80) --length;
    }
    throw JsonException("Invalid token '" + std::string(input.substr(from, length)) + "' in input string");
}

void UnexpectedEnd() {
    throw JsonException("Input doesn't evaluate to proper JSON text");
}

std::size_t SkipSpaceAndComments(std::string_view input, std::size_t pos) {
    while (pos < input.size()) {
        const char c = input[pos];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++pos;
        } else if (c == '/') {
            if (pos + 1 >= input.size()) InvalidCharacter(input, pos);
            const char next = input[pos + 1];
            if (next == '/') {
                const auto eol = input.find_first_of("\n\r", pos + 2);
                pos = eol == std::string_view::npos ? input.size() : eol;
            } else if (next == '*') {
                const auto close = input.find("*/", pos + 2);
                // An unclosed comment runs to the end of the input.
                pos = close == std::string_view::npos ? input.size() : close + 2;
            } else {
                InvalidCharacter(input, pos);
            }
        } else {
            return pos;
        }
    }
    return pos;
}

std::size_t Escape(std::string_view input, std::size_t pos, std::string& out) {
    if (pos + 1 >= input.size()) UnexpectedEnd();
    const char e = input[pos + 1];
    pos += 2;
    // The one-letter escapes, and what each stands for.
    constexpr std::string_view LETTERS = "\"'\\/bfnrt";
    constexpr std::string_view MEANINGS = "\"'\\/\b\f\n\r\t";
    if (const auto k = LETTERS.find(e); k != std::string_view::npos) {
        out += MEANINGS[k];
        return pos;
    }
    if (e != 'u') InvalidCharacter(input, pos - 1);
    auto readUnit = [&]() -> char32_t {
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= input.size()) UnexpectedEnd();
            const int h = HexValue(input[pos]);
            if (h < 0) InvalidCharacter(input, pos);
            unit = (unit << 4) | static_cast<char32_t>(h);
            ++pos;
        }
        return unit;
    };
    char32_t unit = readUnit();
    if (unit >= 0xD800 && unit <= 0xDBFF && pos + 1 < input.size() && input[pos] == '\\' &&
        input[pos + 1] == 'u') {
        const std::size_t back = pos;
        pos += 2;
        const char32_t low = readUnit();
        if (low >= 0xDC00 && low <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else {
            pos = back;  // the second escape stands on its own
        }
    }
    // A lone surrogate is kept as its three-byte form so that writing gives it back.
    Utf8::Append(out, unit);
    return pos;
}

NumberLiteral ScanNumber(std::string_view input, std::size_t pos) {
    auto isDigit = [&](std::size_t at) { return at < input.size() && input[at] >= '0' && input[at] <= '9'; };
    auto need = [&]() {
        if (pos >= input.size()) UnexpectedEnd();
        if (!isDigit(pos)) InvalidCharacter(input, pos);
    };
    NumberLiteral n{};
    n.begin = pos;
    if (input[pos] == '-') ++pos;
    need();
    n.intBegin = pos;
    while (isDigit(pos)) ++pos;
    n.intEnd = n.fracBegin = n.fracEnd = pos;
    if (pos < input.size() && input[pos] == '.') {
        n.real = true;
        ++pos;
        need();
        n.fracBegin = pos;
        while (isDigit(pos)) ++pos;
        n.fracEnd = pos;
    }
    if (pos < input.size() && (input[pos] == 'e' || input[pos] == 'E')) {
        n.real = true;
        ++pos;
        bool negative = false;
        if (pos < input.size() && (input[pos] == '+' || input[pos] == '-')) negative = input[pos++] == '-';
        need();
        for (; isDigit(pos); ++pos)
            if (n.exponent < 1'000'000) n.exponent = n.exponent * 10 + (input[pos] - '0');
        if (negative) n.exponent = -n.exponent;
    }
    n.end = pos;
    return n;
}

std::size_t NonAscii(std::string_view input, std::size_t pos, std::string& out) {
    Utf8::Append(out, Utf8::Decode(input, pos, false));
    return pos;
}

}  // namespace LumoPlugin::Data::Json::Detail::Lexing
