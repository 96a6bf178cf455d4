#pragma once

#include <cstdint>

namespace Game {

// A cell of a board: zero-based row and column.
struct Position {
    int32_t row = 0;
    int32_t col = 0;

    Position() = default;
    Position(int32_t row, int32_t col) : row(row), col(col) {}

    bool operator==(const Position&) const = default;
};

}  // namespace Game
