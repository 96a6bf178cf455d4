#include "ui/screens/MenuBackBtn.h"

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "ui/screens/ModMenu.h"

namespace UI {

void MenuBackBtn::Bind(Engine::Fields& f) { f("destroy", destroy); }

void MenuBackBtn::Awake() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Warning("[MenuBackBtn] no button on " + GetObject()->Name());
        return;
    }
    button->onClick.AddListener([this] {
        if (ModMenu* menu = ModMenu::Ins()) menu->Back(destroy);
    });
}

bool MenuBackBtn::OnBackKey() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) return false;
    // A close button that cannot be tapped right now holds the dialog open against the key too.
    button->Press();
    return true;
}

}  // namespace UI
