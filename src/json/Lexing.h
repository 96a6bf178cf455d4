#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the pull reader and the one-pass parse share of reading JSON text, so that both accept,
// decode and refuse text alike. Positions are offsets into the whole input.
namespace LumoPlugin::Data::Json::Detail::Lexing {

// The reader's errors: "Invalid character '{0}' in input string" for the character at `at`,
// "Invalid token '{0}' in input string" for the lexeme from `from` to `to` (a long one cut),
// "Input doesn't evaluate to proper JSON text".
[[noreturn]] void InvalidCharacter(std::string_view input, std::size_t at);
[[noreturn]] void InvalidToken(std::string_view input, std::size_t from, std::size_t to);
[[noreturn]] void UnexpectedEnd();

// White space, // and /* */ comments from pos on; where the next lexeme starts. A '/' that
// opens no comment raises.
std::size_t SkipSpaceAndComments(std::string_view input, std::size_t pos);

// The escape whose backslash is at pos, decoded onto out (a \u surrogate pair as one
// character, a lone surrogate as its three-byte form); where the text goes on.
std::size_t Escape(std::string_view input, std::size_t pos, std::string& out);

// The number literal at pos: "-"? digits ("." digits)? ([eE] [+-]? digits)?, raising where the
// reader raises; its parts, and its exponent held within a million either way.
struct NumberLiteral {
    std::size_t begin, intBegin, intEnd, fracBegin, fracEnd, end;
    std::int64_t exponent;
    bool real;
};
NumberLiteral ScanNumber(std::string_view input, std::size_t pos);

// The character past ASCII at pos, onto out (a malformed sequence as U+FFFD); where the text goes on.
std::size_t NonAscii(std::string_view input, std::size_t pos, std::string& out);

}  // namespace LumoPlugin::Data::Json::Detail::Lexing
