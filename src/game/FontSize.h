#pragma once

#include <cstdint>
#include <optional>

namespace Game {

// Letter size of the game screen's grid, chosen by the player.
enum class FontSize : int32_t { Default = 0, Second = 1, Third = 2 };

// The size after this one in the cycle Default, Second, Third, Default; none for a value outside it.
inline std::optional<FontSize> NextFontSize(FontSize size) {
    switch (size) {
        case FontSize::Default: return FontSize::Second;
        case FontSize::Second: return FontSize::Third;
        case FontSize::Third: return FontSize::Default;
    }
    return std::nullopt;
}

}  // namespace Game
