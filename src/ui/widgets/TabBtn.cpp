#include "ui/widgets/TabBtn.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Toggle.h"

namespace UI {

void TabBtn::Bind(Engine::Fields& f) {
    f("activeNode", activeNode);
    f("disactiveNode", disactiveNode);
    f("contents", contents);
    f("customArg", customArg);
    f("isActived", isActived);
}

void TabBtn::Awake() {
    _toggle = GetComponent<Engine::Toggle>();
    if (auto* toggle = _toggle.Get()) _listener = toggle->onValueChanged.AddListener([this](bool on) { OnToggleOn(on); });
}

void TabBtn::OnDestroy() {
    if (auto* toggle = _toggle.Get()) toggle->onValueChanged.RemoveListener(_listener);
}

void TabBtn::SetActive(bool active) {
    if (!active) return;
    if (auto* toggle = _toggle.Get()) {
        // Already on but not shown as active (first showing): the toggle raises nothing.
        if (toggle->IsOn() && !isActived) HandleData(true);
        toggle->SetIsOn(true);
    } else if (!isActived) {
        HandleData(true);
    }
}

void TabBtn::OnToggleOn(bool on) {
    if (on && !isActived) HandleData(true);
}

void TabBtn::HandleData(bool active) {
    if (auto* node = activeNode.Get()) node->SetActive(active);
    if (auto* node = disactiveNode.Get()) node->SetActive(!active);
    isActived = active;
    if (active)
        if (Engine::Object* parent = GetObject()->Parent())
            for (size_t i = 0; i < parent->ChildCount(); ++i) {
                Engine::Object* sibling = parent->GetChild(i);
                if (sibling == GetObject() || !sibling->ActiveInHierarchy()) continue;
                if (auto* other = sibling->GetComponent<TabBtn>()) other->HandleData(false);
            }
    for (auto& o : contents)
        if (o) o->SetActive(active);
    onActiveChange.Invoke(active, customArg);
}

}  // namespace UI
