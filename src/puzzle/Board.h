#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/HighLight.h"
#include "puzzle/OrderedSet.h"
#include "puzzle/WordPlace.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// One word-search puzzle and the player's progress on it. Shared by reference
// (std::shared_ptr<Board>) between the controller and the grid.
class Board {
public:
    int32_t RowSize = 0;
    int32_t ColumnSize = 0;
    std::vector<std::string> UsedWords;                    // as written; the on-screen order
    std::vector<std::vector<char16_t>> BoardCharacters;    // [row][col]
    OrderedSet<std::string> FoundWords;                    // normalised, in the order found
    std::vector<HighLight> HighLights;                     // one per found word, in order
    std::vector<WordPlace> Places;                         // same words as UsedWords, own order

    // Sets the size, fills every cell with a space and empties every list.
    void Init(int32_t rowSize, int32_t colSize);

    // True when every used word has been found.
    bool IsComplete() const { return FoundWords.Count() == UsedWords.size(); }

    // Written to the debug log when a game starts, and kept for a board left unfinished.
    std::shared_ptr<LumoPlugin::Data::Json::JObject> ToJson() const;
    // The form ToJson writes; a highlight's colour comes back opaque (its alpha is not written).
    // Throws the JSON layer's type errors on a malformed form; says nothing of whether the
    // board is sound (BoardProblem in BoardRules does).
    static Board FromJson(const LumoPlugin::Data::Json::JObject& json);
};

}  // namespace Game
