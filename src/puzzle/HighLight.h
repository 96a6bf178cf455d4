#pragma once

#include <memory>

#include "puzzle/Color.h"
#include "puzzle/Vector2Int.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// The bar drawn over one found word, kept so the grid can redraw it.
struct HighLight {
    Vector2Int StartLetterPosition;
    Vector2Int EndLetterPosition;
    Game::Color Color;

    HighLight() = default;
    HighLight(Vector2Int startLetterPosition, Vector2Int endLetterPosition, Game::Color color)
        : StartLetterPosition(startLetterPosition), EndLetterPosition(endLetterPosition), Color(color) {}

    // {"start_letter_position", "end_letter_position", "color"}; alpha is not written.
    std::shared_ptr<LumoPlugin::Data::Json::JObject> ToJson() const;

    bool operator==(const HighLight&) const = default;
};

}  // namespace Game
