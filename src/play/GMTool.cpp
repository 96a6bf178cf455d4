#include "play/GMTool.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "play/Grid.h"
#include "services/client/Defines.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"

namespace Game {

void GMTool::Bind(Engine::Fields& f) {
    f("content", content);
    f("currentLevel", currentLevel);
    f("tipToggle", tipToggle);
    f("needReset", needReset);
    f("addMoneyBtn", addMoneyBtn);
    f("clearMoneyBtn", clearMoneyBtn);
    f("clearLevelBtn", clearLevelBtn);
    f("rightBtn", rightBtn);
    f("leftBtn", leftBtn);
}

bool GMTool::Allowed() {
#ifdef WG_RELEASE_BUILD
    return GameClient::Defines::Setting(ENABLE_SETTING) == "on";
#else
    return true;
#endif
}

bool GMTool::GestureDown() {
    if (Engine::Input::TouchCount() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (Engine::Input::GetTouch(i).phase != Engine::TouchPhase::Began) return false;
    return true;
}

void GMTool::Awake() {
    auto wire = [this](Engine::Button* button, void (GMTool::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    wire(addMoneyBtn.Get(), &GMTool::OnAddMoneyButtonClick);
    wire(clearMoneyBtn.Get(), &GMTool::OnClearMoneyClear);
    wire(clearLevelBtn.Get(), &GMTool::OnClearLevelClick);
    wire(rightBtn.Get(), &GMTool::OnRightClicked);
    wire(leftBtn.Get(), &GMTool::OnLeftClicked);
    if (content) content->SetActive(false);
    if (!Allowed()) SetEnabled(false);
}

void GMTool::Update() {
    auto* controller = GameController::Ins();
    if (auto* label = currentLevel.Get(); label && controller && controller->CurrentLevel) {
        std::string text = LEVEL_LABEL + std::to_string(controller->CurrentLevel->LevelIndex);
        if (label->text != text) label->text = text;
    }
    if (Engine::Input::GetKeyDown(Engine::Key::F1) || GestureDown())
        if (auto* panel = content.Get()) panel->SetActive(!panel->ActiveSelf());

    Grid* grid = Grid::Ins();
    if (!grid) {
        needReset = true;
        return;
    }
    // A grid replaced within one frame never reads as missing: compare instances too.
    if (needReset || _subscribed.Get() != grid) {
        needReset = false;
        Subscribe(*grid);
    }
}

void GMTool::Subscribe(Grid& grid) {
    _subscribed = &grid;
    Engine::Ref<GMTool> self = this;
    grid.OnSetup.AddListener([self] {
        if (auto* tool = self.Get()) tool->ShowTip();
    });
    grid.FindWord.AddListener([self](const std::string&) {
        if (auto* tool = self.Get()) tool->ShowTip();
    });
}

void GMTool::ShowTip() {
    if (!IsActiveAndEnabled() || !tipToggle || !tipToggle->IsOn()) return;
    if (Grid* grid = Grid::Ins()) grid->GMShowTip();
}

void GMTool::RollCounter() {
    if (auto* counter = UI::DiamondNum::Ins()) counter->UpdateNumber(10);
}

void GMTool::OnAddMoneyButtonClick() {
    StaticData::SetDiamondNum(StaticData::DiamondNum() + 1000);
    RollCounter();
}

void GMTool::OnClearMoneyClear() {
    StaticData::SetDiamondNum(0);
    RollCounter();
}

void GMTool::OnClearLevelClick() {
    auto* controller = GameController::Ins();
    if (!controller) return;
    switch (controller->ClearLevel()) {
        case GameController::LevelMove::Moved: UI::CommonTip::Show(CLEARED); break;
        case GameController::LevelMove::NotInHall: UI::CommonTip::Show(CLEAR_ONLY_IN_HALL); break;
        default: break;
    }
}

void GMTool::OnRightClicked() {
    if (auto* controller = GameController::Ins(); controller && controller->CurrentLevel)
        SetLevel(controller->CurrentLevel->LevelIndex + 1);
}

void GMTool::OnLeftClicked() {
    if (auto* controller = GameController::Ins(); controller && controller->CurrentLevel)
        SetLevel(controller->CurrentLevel->LevelIndex - 1);
}

void GMTool::SetLevel(std::int32_t level) {
    auto* controller = GameController::Ins();
    if (!controller) return;
    switch (controller->MoveLevel(level)) {
        case GameController::LevelMove::Moved: UI::CommonTip::Show(LEVEL_SET); break;
        case GameController::LevelMove::NotInHall: UI::CommonTip::Show(SET_ONLY_IN_HALL); break;
        case GameController::LevelMove::AtFirst: UI::CommonTip::Show(AT_FIRST); break;
        case GameController::LevelMove::AtLast: UI::CommonTip::Show(AT_LAST); break;
        case GameController::LevelMove::NoSuchLevel: break;
    }
}

}  // namespace Game
