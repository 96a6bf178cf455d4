#include "ui/screens/SettingDialog.h"

#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "ui/screens/CommentGameDialog.h"
#include "ui/screens/Feedback.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/TutorialDialog.h"
#include "ui/widgets/DiamondNum.h"

namespace UI {

void SettingDialog::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE);
}

void SettingDialog::Bind(Engine::Fields& f) {
    BindPanel(f);
    f("rateUsBtn", rateUsBtn);
    f("howToPlayBtn", howToPlayBtn);
}

void SettingDialog::Awake() {
    WirePanel();
    if (auto* button = howToPlayBtn.Get()) button->onClick.AddListener([this] { OnHowToPlay(); });
    if (auto* button = rateUsBtn ? rateUsBtn->GetComponent<Engine::Button>() : nullptr)
        button->onClick.AddListener([this] { OnRateusBtnClick(); });
}

void SettingDialog::OnEnable() {
    ShowFeedbackAndVersion();
    if (auto* button = rateUsBtn.Get()) button->SetActive(Feedback::RateButtonShown());
}

void SettingDialog::OnHowToPlay() { TutorialDialog::Show(); }

void SettingDialog::OnRateusBtnClick() { CommentGameDialog::Show(); }

void SettingDialog::OnUIResume(bool /*fromCover*/) {
    Engine::Routines::Stop(_count);
    _count = Engine::Routines::Start(this, CountDiamonds());
}

Engine::Routine SettingDialog::CountDiamonds() {
    co_await Engine::Wait(1);
    if (DiamondNum* counter = DiamondNum::Ins()) counter->UpdateNumber(5);
}

}  // namespace UI
