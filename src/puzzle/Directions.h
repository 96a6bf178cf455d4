#pragma once

#include <array>

namespace Game {

// The eight directions a word may run in, by index: row step and column step.
constexpr std::array<int, 8> ROW_STEP = {-1, -1, 1, 1, -1, 0, 1, 0};
constexpr std::array<int, 8> COL_STEP = {-1, 1, 1, -1, 0, 1, 0, -1};

}  // namespace Game
