#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one UTF-8 decoder of the game: JSON, stored values, words, text layout and font
// rendering all read text through it, so they agree on what malformed text means.
namespace LumoPlugin::Data::Json::Utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point at text[pos] and moves pos past it. A malformed sequence gives one
// U+FFFD for its longest start that could still have become a character (at least one byte),
// the usual practice, so a cut-off character is one replacement and a stray byte is one.
// With allowSurrogates, three-byte encodings of U+D800..U+DFFF are accepted (that is how a
// lone \u surrogate from the reader is kept).
char32_t Decode(std::string_view text, std::size_t& pos, bool allowSurrogates = false);

void Append(std::string& out, char32_t codePoint);

// Every malformed sequence replaced, so the result is well-formed UTF-8.
std::string Sanitize(std::string_view bytes);

}  // namespace LumoPlugin::Data::Json::Utf8
