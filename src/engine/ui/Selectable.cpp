/*
 * Turns pointer events and interactability into one of four states, tints a graphic to match and
 * notifies listeners. Handlers update the pressed and hovered flags, then RefreshState derives the
 * state from them and Apply shows it. Update catches changes made elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/templates/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// The nearest groups are asked first. An enabled group that is not interactable blocks the control
// even if it ignores its parents; one that allows it and ignores them ends the walk.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Object* o = GetObject(); o; o = o->Parent()) {
        for (auto* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshState();
}

Graphic* Selectable::Target() const {
    if (auto* g = targetGraphic.Get()) return g;
    return GetObject() ? GetObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::Apply(State state) {
    // Compared before _state is overwritten. The tint is set even without a change, but listeners
    // are called only on one.
    bool changed = state != _state;
    _state = state;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = Target()) {
            switch (state) {
                case State::Normal: g->tint = normalColor; break;
                case State::Highlighted: g->tint = highlightedColor; break;
                case State::Pressed: g->tint = pressedColor; break;
                case State::Disabled: g->tint = disabledColor; break;
            }
        }
    }
    if (changed) onStateChanged.Invoke(state);
}

// Pressed outranks hovered, so dragging off a held control leaves it pressed.
void Selectable::RefreshState() {
    if (!IsInteractable())
        Apply(State::Disabled);
    else if (_pressed)
        Apply(State::Pressed);
    else if (_hovered)
        Apply(State::Highlighted);
    else
        Apply(State::Normal);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on a disabled control is not remembered, so enabling it before release does not show
    // it pressed.
    _pressed = IsInteractable();
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while disabled, so a control enabled under the pointer goes straight to
    // highlighted.
    _hovered = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    RefreshState();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
    // Hidden mid-press: it comes back unpressed.
    _pressed = _hovered = false;
    Apply(State::Normal);
}

void Selectable::Update() {
    // A canvas group above may have changed without telling us.
    if ((_state == State::Disabled) == IsInteractable()) RefreshState();
}

void Selectable::Bind(Fields& f) {
    f("interactable", interactable);
    f("transition", transition);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("highlightedColor", highlightedColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
}

}  // namespace Engine
