#include "engine/tween/TweenRotation.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace Engine {

TweenRotation* TweenRotation::Begin(Object* object, float duration, Vector3 to) {
    auto* tween = Prepare<TweenRotation>(object, duration);
    if (!tween) return nullptr;
    tween->to = to;
    tween->Launch();
    return tween;
}

void TweenRotation::Bind(Fields& f) {
    Tweener::Bind(f);
    f("from", from);
    f("to", to);
}

void TweenRotation::Apply(float eased) { GetObject()->localRotation = from.z + (to.z - from.z) * eased; }

void TweenRotation::FromCurrent() { from = {0, 0, GetObject()->localRotation}; }

}  // namespace Engine
