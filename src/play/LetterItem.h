#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "puzzle/Vector2Int.h"

namespace Engine {
class Text;
}

namespace Game {

// The view of one grid cell.
class LetterItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> characterText;
    // Parent of the text; its scale carries the letter size.
    Engine::Ref<Engine::Object> textContainer;
    int Row = 0;  // 0 at the top
    int Col = 0;  // 0 at the left

    // (Row, Col): the pair form of a HighLight record.
    Vector2Int Position() const { return {Row, Col}; }
    // Tweens the letter's colour.
    void ChangeColor(Engine::Color color, float time);

    void Bind(Engine::Fields& f) override;
};

}  // namespace Game
