#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Game {

// The tab of the theme screen a theme appears on.
enum class ThemeType : int32_t { Pop = 0, New = 1, Special = 2 };

// "Pop", "New" or "Special", matched exactly; anything else gives nothing.
std::optional<ThemeType> ParseThemeType(std::string_view text);
std::string_view ThemeTypeName(ThemeType type);

}  // namespace Game
