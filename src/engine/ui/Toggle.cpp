#include "engine/ui/Toggle.h"

#include "engine/templates/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (_isOn) group->TurnOthersOff(this, true);
    }
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* group = _group.Get();
    bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (value == _isOn) return;
    if (grouped && !value && !group->allowSwitchOff) {
        // The last one on stays on unless another takes over.
        bool anotherOn = false;
        for (Toggle* t : group->Members())
            if (t != this && t->_isOn) anotherOn = true;
        if (!anotherOn) return;
    }
    if (grouped && value) group->TurnOthersOff(this, notify);
    _isOn = value;
    ApplyGraphic();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ApplyGraphic() {
    if (auto* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* group = _group.Get()) {
        group->RegisterToggle(this);
        if (_isOn && group->IsActiveAndEnabled()) group->TurnOthersOff(this, true);
    }
    ApplyGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* group = _group.Get()) group->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (auto* group = _group.Get()) group->UnregisterToggle(this);
}

void Toggle::Bind(Fields& f) {
    Selectable::Bind(f);
    f("isOn", _isOn);
    f("graphic", graphic);
    f("group", _group);
}

}  // namespace Engine
