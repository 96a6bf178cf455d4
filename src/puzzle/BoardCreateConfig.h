#pragma once

#include <cstdint>

namespace Game {

struct BoardCreateConfig {
    int32_t BoardRowSize = 0;
    int32_t BoardColSize = 0;
    int32_t WordCount = 0;
    int32_t WordLengthMax = 0;  // letter counts admitted, inclusive
    int32_t WordLengthMin = 0;
};

}  // namespace Game
