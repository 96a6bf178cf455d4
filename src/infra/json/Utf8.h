#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace LumoPlugin::Data::Json::Utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point at text[pos] and moves pos past it. A malformed sequence gives U+FFFD and
// moves one byte on. With allowSurrogates, three-byte encodings of U+D800..U+DFFF are accepted
// (that is how a lone \u surrogate from the reader is kept).
char32_t Decode(std::string_view text, std::size_t& pos, bool allowSurrogates);

void Append(std::string& out, char32_t codePoint);

}  // namespace LumoPlugin::Data::Json::Utf8
