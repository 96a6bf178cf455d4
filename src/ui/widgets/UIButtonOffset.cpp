/*
 * Offsets are added to the recorded position, never to the current one, so quick repeated presses
 * do not add up.
 */
#include "ui/widgets/UIButtonOffset.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenPosition.h"

namespace UI {

void UIButtonOffset::Record(Engine::Object& target) { _position = target.anchoredPosition; }

void UIButtonOffset::TweenTo(Engine::Object& target, const Engine::Vector3* effect) {
    // A record of (10, 20) with pressed (2, -2) gives (12, 18); z is ignored.
    Engine::Vector2 to = effect ? _position + Engine::Vector2{effect->x, effect->y} : _position;
    Engine::TweenPosition::Begin(&target, duration, to);
}

// Without a tween the position is left alone.
void UIButtonOffset::Restore(Engine::Object& target) {
    if (auto* tween = target.GetComponent<Engine::TweenPosition>()) {
        target.anchoredPosition = _position;
        tween->SetEnabled(false);
    }
}

}  // namespace UI
