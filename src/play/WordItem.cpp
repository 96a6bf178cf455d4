#include "play/WordItem.h"

#include <algorithm>

#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Game {

namespace {
const std::string NO_WORD;
}

void WordItem::Bind(Engine::Fields& f) {
    f("line", line);
    f("wordText", wordText);
    f("content", content);
    f("elideWordColor", elideWordColor);
}

void WordItem::SetWord(const std::string& word) {
    if (!wordText) return;
    wordText->text = word;
    if (auto* area = content.Get()) {
        float room = GetObject()->RectSize().x;
        area->SetSize({std::min(wordText->PreferredWidth(), room), area->RectSize().y});
    }
}

const std::string& WordItem::Word() const { return wordText ? wordText->text : NO_WORD; }

void WordItem::ShowElided() {
    _elided = true;
    if (Engine::Text* text = wordText.Get()) text->color = elideWordColor;
    if (Engine::Object* strike = line.Get()) {
        strike->SetActive(true);
        strike->SetSize({(content ? content->RectSize().x : 0) + 40, strike->RectSize().y});
    }
}

void WordItem::Elide() {
    _elided = true;
    Engine::Object* strike = line.Get();
    if (strike) {
        strike->SetActive(true);
        strike->SetSize({0, strike->RectSize().y});
    }
    auto sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(GetObject());
    if (Engine::Text* text = wordText.Get()) {
        Engine::Object* textObject = text->GetObject();
        sequence.Append(Engine::Tweens::Scale(textObject, 1.3f, 0.2f));
        sequence.Append(Engine::Tweens::Scale(textObject, 1.0f, 0.1f));
        Engine::Ref<Engine::Text> target = text;
        sequence.Append(Engine::Tweens::To([target] { return target ? target->color : Engine::Color::White(); },
                                           [target](Engine::Color c) {
                                               if (target) target->color = c;
                                           },
                                           elideWordColor, 0.05f, text));
    }
    if (strike) {
        float width = (content ? content->RectSize().x : 0) + 40;
        sequence.Append(Engine::Tweens::Size(strike, {width, strike->sizeDelta.y}, 0.1f));
    }
}

}  // namespace Game
