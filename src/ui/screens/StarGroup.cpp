#include "ui/screens/StarGroup.h"

#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"

namespace UI {

void Star::Bind(Engine::Fields& f) {
    f("active", active);
    f("unactive", unactive);
}

void Star::SetLit(bool lit) {
    if (auto* node = active.Get()) node->SetActive(lit);
    if (auto* node = unactive.Get()) node->SetActive(!lit);
}

void StarGroup::Bind(Engine::Fields& f) { f("stars", stars); }

void StarGroup::Awake() {
    for (size_t i = 0; i < stars.size(); ++i) {
        Star* star = stars[i].Get();
        auto* button = star ? star->GetComponent<Engine::Button>() : nullptr;
        if (button) button->onClick.AddListener([this, i] { OnStarClick(static_cast<int>(i)); });
    }
}

void StarGroup::SetValue(std::int32_t value) {
    std::int32_t old = _value;
    _value = value;
    RefreshUI();
    valueChange.Invoke(old, value);
}

void StarGroup::OnStarClick(int index) { SetValue(index + 1); }

void StarGroup::RefreshUI() {
    for (size_t i = 0; i < stars.size(); ++i)
        if (Star* star = stars[i].Get()) star->SetLit(static_cast<std::int32_t>(i) < _value);
}

}  // namespace UI
