#pragma once

#include <cstdint>

namespace Game {

// What the player chose in the hall (GameController::GameMode).
enum class GameMode : int32_t { Blank = 0, Theme = 1, Level = 2 };

}  // namespace Game
