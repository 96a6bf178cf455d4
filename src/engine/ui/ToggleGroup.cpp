#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/templates/Fields.h"
#include "engine/ui/Toggle.h"

namespace Engine {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> members;
    for (auto& ref : _toggles)
        if (Toggle* t = ref.Get()) members.push_back(t);
    return members;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    for (auto& ref : _toggles)
        if (ref.Get() == toggle) return;
    std::erase_if(_toggles, [](const Ref<Toggle>& r) { return !r; });
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Members())
        if (t->IsOn()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : Members())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : Members()) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::TurnOthersOff(Toggle* on, bool notify) {
    for (Toggle* t : Members()) {
        if (t == on || !t->_isOn) continue;
        t->_isOn = false;
        t->ApplyGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Start() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    auto members = Members();
    if (!members.empty()) members.front()->SetIsOn(true);
}

void ToggleGroup::Bind(Fields& f) { f("allowSwitchOff", allowSwitchOff); }

}  // namespace Engine
