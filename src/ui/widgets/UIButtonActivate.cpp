/*
 * A click sets the target to one fixed state rather than toggling it, and does nothing when the
 * target is gone.
 */
#include "ui/widgets/UIButtonActivate.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace UI {

void UIButtonActivate::Bind(Engine::Fields& f) {
    f("target", target);
    f("state", state);
}

void UIButtonActivate::OnPointerClick(Engine::PointerEventData&) {
    if (auto* o = target.Get()) o->SetActive(state);
}

}  // namespace UI
