#include "engine/tween/TweenColor.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Graphic.h"

namespace Engine {

TweenColor* TweenColor::Begin(Object* object, float duration, Color to) {
    auto* tween = Prepare<TweenColor>(object, duration);
    if (!tween) return nullptr;
    tween->to = to;
    tween->Launch();
    return tween;
}

void TweenColor::Bind(Fields& f) {
    Tweener::Bind(f);
    f("from", from);
    f("to", to);
}

void TweenColor::Apply(float eased) {
    if (auto* graphic = GetComponent<Graphic>()) graphic->color = Color::Lerp(from, to, eased);
}

void TweenColor::FromCurrent() {
    if (auto* graphic = GetComponent<Graphic>()) from = graphic->color;
}

}  // namespace Engine
