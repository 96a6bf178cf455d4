/*
 * Converts languages to and from their stored text. Names are compared first and decimal numbers
 * second, and both ways use the names given by DefinedName, so writing and reading cannot
 * disagree.
 */
#include "infra/localization/LanguageEnum.h"

#include <cctype>
#include <charconv>

namespace LumoPlugin::Localization {

namespace {

std::string_view Trim(std::string_view text) {
    // The cast matters: isspace is undefined for negative char values, which bytes of UTF-8 text
    // can be.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (ignoreCase) {
            x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
            y = static_cast<char>(std::tolower(static_cast<unsigned char>(y)));
        }
        if (x != y) return false;
    }
    return true;
}

std::string_view DefinedName(LanguageEnum language) {
    switch (language) {
        case LanguageEnum::unkonwn: return "unkonwn";
        case LanguageEnum::zh: return "zh";
        case LanguageEnum::zht: return "zht";
        case LanguageEnum::en: return "en";
        case LanguageEnum::jp: return "jp";
        case LanguageEnum::kr: return "kr";
    }
    // Reached by a number cast to the enum that has no name; LanguageName then writes the number
    // itself.
    return {};
}

}  // namespace

std::string LanguageName(LanguageEnum language) {
    std::string_view name = DefinedName(language);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(language));
}

std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    for (LanguageEnum language : ALL_LANGUAGES) {
        if (SameText(text, DefinedName(language), ignoreCase)) return language;
    }
    // from_chars takes a minus but no plus, so "+1000" needs this to be read as zh.
    if (text.front() == '+') text.remove_prefix(1);
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "1000x" is refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // A number must belong to a defined value: 1000 is zh, 1002 gives nullopt.
    for (LanguageEnum language : ALL_LANGUAGES) {
        if (static_cast<std::int32_t>(language) == number) return language;
    }
    return std::nullopt;
}

}  // namespace LumoPlugin::Localization
