#pragma once

#include <string>
#include <string_view>

namespace Game {

// Words are UTF-8 in memory; board cells and letter counts are 16-bit text units,
// so that a board built from the same list matches on every platform.

// The word with every space, hyphen and apostrophe removed; nothing else changes.
std::string StripWord(std::string_view word);

// The stripped word, lower-cased: the form found words are stored and compared in.
std::string NormalizeWord(std::string_view word);

// A board letter in upper case: the inverse of the lower-casing above, for the same scripts.
char16_t ToUpper(char16_t letter);

// Length of the stripped word in 16-bit text units.
int LetterCount(std::string_view word);

// Malformed UTF-8 becomes U+FFFD, as the JSON layer decodes it.
std::u16string ToUtf16(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(char16_t unit);

}  // namespace Game
