#pragma once

#include <cstdint>

namespace Game {

// Which cells may start a word, and whether it must cross a letter already placed.
enum class PlaceMode : int32_t {
    Blank = 0,    // start on a blank cell; crossing allowed
    OverLap = 2,  // start on a blank cell or the first letter; must cross
};

}  // namespace Game
