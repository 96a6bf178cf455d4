#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumoPlugin::Localization {

// The names double as language folder names and as the stored language text,
// so they stay exactly as written, the misspelt "unkonwn" included.
enum class LanguageEnum : std::int32_t {
    unkonwn = 0,
    zh = 1000,   // Simplified Chinese
    zht = 1001,  // Traditional Chinese
    en = 2000,
    jp = 5000,
    kr = 6000,
};

inline constexpr LanguageEnum ALL_LANGUAGES[] = {LanguageEnum::unkonwn, LanguageEnum::zh, LanguageEnum::zht,
                                                 LanguageEnum::en,      LanguageEnum::jp, LanguageEnum::kr};

// "zh", "en", ... ; the number in decimal for a value outside the enumeration.
std::string LanguageName(LanguageEnum language);

// A name or a decimal number of a defined value, surrounding white space ignored.
// Undefined numbers and anything else give nullopt.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase);

}  // namespace LumoPlugin::Localization
