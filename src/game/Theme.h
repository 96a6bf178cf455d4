#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ThemeType.h"
#include "puzzle/WordSource.h"

namespace Engine {
struct TextAsset;
struct Sprite;
}  // namespace Engine

namespace Game {

// A themed word list and its place in the shop. Keyed by Name everywhere:
// stored progress, level rows, pictures and statistics.
struct Theme {
    static constexpr const char* ICON_ATLAS = "Theme";
    static constexpr const char* LOCK_ICON_ATLAS = "LockTheme";

    std::string Name;
    std::shared_ptr<Engine::TextAsset> WordText;
    int32_t UnlockCost = 0;  // 0: always unlocked
    ThemeType Type = ThemeType::Pop;
    WordSource words;  // built by InitThemes

    // The sprite named Name in the "Theme" / "LockTheme" atlas, loaded by path on each
    // access; null when the atlas or the sprite is missing.
    std::shared_ptr<Engine::Sprite> Icon() const;
    std::shared_ptr<Engine::Sprite> LockIcon() const;

    // What players see: the localized text of the key Name, or Name itself when no
    // table has it. Statistics and stored progress keep Name.
    std::string DisplayName() const;
};

}  // namespace Game
