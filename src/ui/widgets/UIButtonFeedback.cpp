/*
 * Turns pointer events into tweens through the subclass hooks. Start records the resting value
 * once, enter and down tween away from it, exit and up tween back to it, and disabling restores it
 * at once. Nothing moves before Start, since there is no record to return to.
 */
#include "ui/widgets/UIButtonFeedback.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Selectable.h"

namespace UI {

void UIButtonFeedback::Bind(Engine::Fields& f) {
    f("tweenTarget", tweenTarget);
    f("hover", hover);
    f("pressed", pressed);
    f("duration", duration);
}

Engine::Object* UIButtonFeedback::Target() const { return tweenTarget ? tweenTarget.Get() : GetObject(); }

// A target without a Selectable beside this component counts as pressable.
bool UIButtonFeedback::Responds() const {
    if (!_started || !Target()) return false;
    auto* selectable = GetComponent<Engine::Selectable>();
    return !selectable || selectable->IsInteractable();
}

// A second Start must not record again, or a half-pressed value would become the resting one.
void UIButtonFeedback::Start() {
    if (_started) return;
    if (Engine::Object* target = Target()) Record(*target);
    _started = true;
}

void UIButtonFeedback::OnDisable() {
    if (_started)
        if (Engine::Object* target = Target()) Restore(*target);
}

// Responds also rules out a null target, which makes the dereference valid.
void UIButtonFeedback::Go(const Engine::Vector3* effect) {
    if (Responds()) TweenTo(*Target(), effect);
}

void UIButtonFeedback::OnPointerEnter(Engine::PointerEventData&) { Go(&hover); }
void UIButtonFeedback::OnPointerDown(Engine::PointerEventData&) { Go(&pressed); }
// Back goes through even on a button switched off meanwhile, so it never stays pressed.
void UIButtonFeedback::OnPointerExit(Engine::PointerEventData&) {
    if (_started && Target()) TweenTo(*Target(), nullptr);
}
// Release returns to the record, not to hover, even with the pointer still over the button.
void UIButtonFeedback::OnPointerUp(Engine::PointerEventData&) {
    if (_started && Target()) TweenTo(*Target(), nullptr);
}

}  // namespace UI
