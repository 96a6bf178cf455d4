#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Game {

// One word of the word list, struck through once found.
class WordItem : public Engine::Component {
public:
    Engine::Ref<Engine::Object> line;  // the strike-through
    Engine::Ref<Engine::Text> wordText;
    Engine::Ref<Engine::Object> content;  // the word's area; the line overhangs it
    Engine::Color elideWordColor = Engine::Color::FromBytes(0xC9, 0xC9, 0xC9);

    // Shows the word and fits the word's area to it.
    void SetWord(const std::string& word);
    const std::string& Word() const;
    // The strike-through animation.
    void Elide();
    // Struck through at once: a word found before the board was left.
    void ShowElided();
    bool IsElided() const { return _elided; }

    void Bind(Engine::Fields& f) override;

private:
    bool _elided = false;
};

}  // namespace Game
