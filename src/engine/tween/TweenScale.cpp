#include "engine/tween/TweenScale.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace Engine {

TweenScale* TweenScale::Begin(Object* object, float duration, Vector3 to) {
    auto* tween = Prepare<TweenScale>(object, duration);
    if (!tween) return nullptr;
    tween->to = to;
    tween->Launch();
    return tween;
}

void TweenScale::Bind(Fields& f) {
    Tweener::Bind(f);
    f("from", from);
    f("to", to);
}

void TweenScale::Apply(float eased) { GetObject()->localScale = from + (to - from) * eased; }

void TweenScale::FromCurrent() { from = GetObject()->localScale; }

}  // namespace Engine
