#include "engine/tween/TweenPosition.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace Engine {

TweenPosition* TweenPosition::Begin(Object* object, float duration, Vector2 to) {
    auto* tween = Prepare<TweenPosition>(object, duration);
    if (!tween) return nullptr;
    tween->to = to;
    tween->Launch();
    return tween;
}

void TweenPosition::Bind(Fields& f) {
    Tweener::Bind(f);
    f("from", from);
    f("to", to);
}

void TweenPosition::Apply(float eased) { GetObject()->anchoredPosition = from + (to - from) * eased; }

void TweenPosition::FromCurrent() { from = GetObject()->anchoredPosition; }

}  // namespace Engine
