#pragma once

#include <cstdint>
#include <string>

namespace Game {

struct Section;

// One numbered level of level mode. The end marker is a Level with only LevelIndex set.
struct Level {
    int32_t RowSize = 0;
    int32_t ColSize = 0;
    int32_t WordSize = 0;
    int32_t WordLengthMin = 0;  // letter counts admitted, inclusive
    int32_t WordLengthMax = 0;
    int32_t LevelIndex = 0;
    std::string Theme;
    int32_t Seed = 0;
    // Owned by the controller's LevelsMap and _sections; null on the end marker.
    Level* NextLevel = nullptr;
    Section* OwnSection = nullptr;
    bool PlayAd = false;
    bool IsConfig = false;
};

}  // namespace Game
