#pragma once

#include <cstdint>

namespace Game {

// Letter size of the game screen; the screen cycles Default -> Second -> Third -> Default.
enum class FontSize : int32_t { Default = 0, Second = 1, Third = 2 };

}  // namespace Game
