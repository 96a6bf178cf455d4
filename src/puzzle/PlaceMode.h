#pragma once

#include <cstdint>

namespace Game {

// Which cells may start a word, and whether it must cross a letter already placed.
enum class PlaceMode : int32_t {
    Blank = 0,               // start on a blank cell; crossing allowed
    OverLapFirstLetter = 1,  // start on a cell holding the first letter
    OverLap = 2,             // start on a blank cell or the first letter; must cross
};

}  // namespace Game
