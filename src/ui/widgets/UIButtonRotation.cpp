/*
 * Works out each tilt from the recorded angle, so interrupted tweens cannot make the button drift.
 */
#include "ui/widgets/UIButtonRotation.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenRotation.h"

namespace UI {

void UIButtonRotation::Record(Engine::Object& target) { _rotation = target.localRotation; }

void UIButtonRotation::TweenTo(Engine::Object& target, const Engine::Vector3* effect) {
    // Only z counts: a record of 15 with an effect z of 5 turns to 20.
    Engine::TweenRotation::Begin(&target, duration, {0, 0, effect ? _rotation + effect->z : _rotation});
}

// Without a tween the angle is left as it is.
void UIButtonRotation::Restore(Engine::Object& target) {
    if (auto* tween = target.GetComponent<Engine::TweenRotation>()) {
        target.localRotation = _rotation;
        tween->SetEnabled(false);
    }
}

}  // namespace UI
