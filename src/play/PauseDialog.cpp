#include "play/PauseDialog.h"

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "play/GameBoard.h"
#include "ui/framework/UIMod.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/TutorialDialog.h"

namespace Game {

using UI::ModMenu;
using UI::TutorialDialog;

void PauseDialog::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE);
}

void PauseDialog::Bind(Engine::Fields& f) {
    BindPanel(f);
    f("howToPlayBtn", howToPlayBtn);
    f("homeBtn", homeBtn);
}

void PauseDialog::Awake() {
    WirePanel();
    if (auto* button = howToPlayBtn.Get()) button->onClick.AddListener([this] { OnHowToPlayBtnClick(); });
    if (auto* button = homeBtn.Get()) button->onClick.AddListener([this] { OnHomeBtnClick(); });
    if (auto* menu = ModMenu::Ins()) _idleAdvert = menu->GetObject()->GetComponent<UI::AdController>();
    if (auto* ads = _idleAdvert.Get()) ads->HoldIdle(true);
}

void PauseDialog::OnDestroy() {
    if (auto* ads = _idleAdvert.Get()) ads->HoldIdle(false);
}

void PauseDialog::OnHowToPlayBtnClick() { TutorialDialog::Show(); }

void PauseDialog::OnHomeBtnClick() {
    GameController* controller = GameController::Ins();
    // The module this dialog was opened on: the game's root module.
    auto* menu = GetObject()->GetComponentInParent<LumoUI::UIMod<>>();
    if (!controller || !menu) return;
    switch (controller->CurrentGameMode) {
        case GameController::GameMode::Level:
        case GameController::GameMode::Theme: break;
        case GameController::GameMode::Blank:
            controller->SetCurrentUiState(GameController::UiState::Hall);
            return;
        default:
            Engine::Log::Error("[PauseDialog] home in an unknown game mode " +
                               std::to_string(static_cast<int>(controller->CurrentGameMode)));
            return;
    }
    menu->Back(true);
    // The game screen closes itself and what lies under it for the mode.
    if (GameBoard* board = GameBoard::Ins())
        board->GoHome();
    else
        controller->SetCurrentUiState(GameController::UiState::Hall);
}

}  // namespace Game
