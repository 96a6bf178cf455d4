#include "ui/widgets/UIButtonScale.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenScale.h"

namespace UI {

void UIButtonScale::Record(Engine::Object& target) { _scale = target.localScale; }

// The values are absolute scales, not factors of the recorded one.
void UIButtonScale::TweenTo(Engine::Object& target, const Engine::Vector3* effect) {
    Engine::TweenScale::Begin(&target, duration, effect ? *effect : _scale);
}

void UIButtonScale::Restore(Engine::Object& target) {
    if (auto* tween = target.GetComponent<Engine::TweenScale>()) {
        target.localScale = _scale;
        tween->SetEnabled(false);
    }
}

}  // namespace UI
