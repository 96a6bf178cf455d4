#include "game/ThemeType.h"

namespace Game {

std::optional<ThemeType> ParseThemeType(std::string_view text) {
    if (text == "Pop") return ThemeType::Pop;
    if (text == "New") return ThemeType::New;
    if (text == "Special") return ThemeType::Special;
    return std::nullopt;
}

std::string_view ThemeTypeName(ThemeType type) {
    switch (type) {
        case ThemeType::Pop: return "Pop";
        case ThemeType::New: return "New";
        case ThemeType::Special: return "Special";
    }
    return "";
}

}  // namespace Game
