#include "play/LetterItem.h"

#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Game {

void LetterItem::ChangeColor(Engine::Color color, float time) {
    Engine::Text* text = characterText.Get();
    if (!text) return;
    Engine::Ref<Engine::Text> ref = text;
    Engine::Tweens::To([ref] { return ref ? ref->color : Engine::Color{}; },
                       [ref](Engine::Color c) { if (ref) ref->color = c; }, color, time, text);
}

void LetterItem::Bind(Engine::Fields& f) {
    f("characterText", characterText);
    f("textContainer", textContainer);
    f("Row", Row);
    f("Col", Col);
}

}  // namespace Game
