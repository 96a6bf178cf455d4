#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "puzzle/Board.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// Hand-made boards, keyed by level index, in the level file shipped with the build.
class LevelFile {
public:
    // The board of level `levelIndex`, sized rowSize x colSize: cells as given (the rest
    // blank), places and used words in file order, nothing shuffled or filled.
    // A missing level or member, or a wrong JSON type, raises the JSON model's type error;
    // more rows or cells than the size, or an empty cell text, raises std::out_of_range.
    static Board ReadBoard(std::string_view levelFileText, int32_t levelIndex, int32_t rowSize, int32_t colSize);
    static Board ReadBoard(const LumoPlugin::Data::Json::JObject& levelFile, int32_t levelIndex, int32_t rowSize,
                           int32_t colSize);
};

}  // namespace Game
