#include "ui/widgets/ToggleTargetAdd.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Toggle.h"

namespace UI {

void ToggleTargetAdd::Bind(Engine::Fields& f) {
    f("ToggleON", ToggleON);
    f("ToggleOff", ToggleOff);
}

void ToggleTargetAdd::Awake() {
    _toggle = GetComponent<Engine::Toggle>();
    if (auto* toggle = _toggle.Get()) _listener = toggle->onValueChanged.AddListener([this](bool on) { Refresh(on); });
}

void ToggleTargetAdd::Start() {
    if (auto* toggle = _toggle.Get()) Refresh(toggle->IsOn());
}

void ToggleTargetAdd::OnDestroy() {
    if (auto* toggle = _toggle.Get()) toggle->onValueChanged.RemoveListener(_listener);
}

void ToggleTargetAdd::Refresh(bool on) {
    for (auto& o : ToggleON)
        if (o) o->SetActive(on);
    for (auto& o : ToggleOff)
        if (o) o->SetActive(!on);
}

}  // namespace UI
