#include "ui/screens/SettingToggle.h"

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Toggle.h"

namespace UI {

void SettingToggle::Bind(Engine::Fields& f) {
    f("onNode", onNode);
    f("offNode", offNode);
}

void SettingToggle::Awake() {
    _toggle = GetComponent<Engine::Toggle>();
    if (!_toggle) {
        Engine::Log::Warning("[SettingToggle] no switch on " + GetObject()->Name());
        return;
    }
    _listener = _toggle->onValueChanged.AddListener([this](bool) { Refresh(); });
}

void SettingToggle::OnDestroy() {
    if (auto* toggle = _toggle.Get()) toggle->onValueChanged.RemoveListener(_listener);
}

void SettingToggle::Refresh() {
    bool on = _toggle && _toggle->IsOn();
    if (auto* node = onNode.Get()) node->SetActive(on);
    if (auto* node = offNode.Get()) node->SetActive(!on);
}

}  // namespace UI
