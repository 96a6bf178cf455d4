#pragma once

#include "game/FontSize.h"

namespace Game {

// The scale of a letter cell's text container for each letter size.
class FontScale {
public:
    // 0 for a value outside FontSize, which hides the letters.
    static float GetScale(FontSize size);
};

}  // namespace Game
