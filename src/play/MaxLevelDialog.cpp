#include "play/MaxLevelDialog.h"

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "services/GameServices.h"
#include "ui/framework/UIMod.h"

namespace Game {

void MaxLevelDialog::Bind(Engine::Fields& f) { f("okButton", okButton); }

void MaxLevelDialog::Awake() {
    if (okButton) okButton->onClick.AddListener([this] { OnOkClicked(); });
}

void MaxLevelDialog::Show() {
    if (auto& overlay = GameServices::Ins().Overlay) overlay({"UI/AlphaBGBlock", "UI/MaxLevelDialog"});
    else Engine::Log::Warning("MaxLevelDialog: no screen stack to open on");
}

void MaxLevelDialog::OnOkClicked() {
    // The module that opened this dialog; the game's root module.
    auto* module = GetObject()->GetComponentInParent<LumoUI::UIMod<>>();
    if (!module) return;
    auto* controller = GameController::Ins();
    if (controller && controller->CurrentUiState() != GameController::UiState::Hall) {
        controller->SetCurrentUiState(GameController::UiState::Hall);
        module->Back(true);
    }
    module->Back(true);
}

}  // namespace Game
