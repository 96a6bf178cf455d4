#pragma once

#include <cstdint>

namespace Game {

// An integer pair; on a highlight x is the row and y the column.
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Vector2Int&) const = default;
};

}  // namespace Game
