#include "ui/screens/TutorialDialog.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Toggle.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/TutorialPage.h"
#include "ui/widgets/AudioManager.h"

namespace UI {

void TutorialDialog::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE);
}

void TutorialDialog::Bind(Engine::Fields& f) {
    f("Scroller", Scroller);
    f("toggleLeft", toggleLeft);
    f("toggleRight", toggleRight);
}

void TutorialDialog::Awake() {
    if (auto* view = Scroller.Get())
        view->onValueChanged.AddListener([this](float position) { OnScrollPositionChanged(position); });
    if (auto* toggle = toggleLeft.Get()) toggle->onValueChanged.AddListener([this](bool on) { OnToggleLeftClick(on); });
    if (auto* toggle = toggleRight.Get()) toggle->onValueChanged.AddListener([this](bool on) { OnToggleRightClick(on); });
}

void TutorialDialog::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    Engine::PageView* view = Scroller.Get();
    Engine::Object* content = view ? view->content.Get() : nullptr;
    if (!content) return;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        Engine::Object* cell = content->GetChild(i);
        if (auto* page = cell->GetComponent<TutorialPage>()) page->UpdateCell(cell, static_cast<int>(i));
    }
    view->SetPage(0, false);
}

void TutorialDialog::OnScrollPositionChanged(double position) {
    if (!IsActiveAndEnabled()) return;
    if (position > 0.9) {
        if (auto* toggle = toggleRight.Get()) toggle->SetIsOn(true);
    } else if (position < 0.1) {
        if (auto* toggle = toggleLeft.Get()) toggle->SetIsOn(true);
    }
}

// A switch turned off is followed at once by the other turned on, so the view ends
// on the page of the switch that is on.
void TutorialDialog::OnToggleLeftClick(bool /*on*/) {
    if (auto* view = Scroller.Get()) view->ScrollToPage(0, SCROLL_SECONDS);
    AudioManager::PlaySfx("Audio/click");
}

void TutorialDialog::OnToggleRightClick(bool /*on*/) {
    if (auto* view = Scroller.Get()) view->ScrollToPage(1, SCROLL_SECONDS);
    AudioManager::PlaySfx("Audio/click");
}

}  // namespace UI
