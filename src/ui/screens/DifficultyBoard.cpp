#include "ui/screens/DifficultyBoard.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "ui/screens/ModMenu.h"

namespace UI {

using Game::GameController;

void DifficultyBoard::Show(const std::string& themeName) {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE, {themeName});
}

void DifficultyBoard::Bind(Engine::Fields& f) {
    f("themeImage", themeImage);
    f("themeExplain", themeExplain);
    f("easyBtn", easyBtn);
    f("mediumBtn", mediumBtn);
    f("hardBtn", hardBtn);
    f("easyRewardText", easyRewardText);
    f("mediumRewardText", mediumRewardText);
    f("hardRewardText", hardRewardText);
}

void DifficultyBoard::Awake() {
    auto wire = [this](Engine::Button* button, void (DifficultyBoard::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    wire(easyBtn.Get(), &DifficultyBoard::OnEasyBtnClick);
    wire(mediumBtn.Get(), &DifficultyBoard::OnMediumBtnClick);
    wire(hardBtn.Get(), &DifficultyBoard::OnHardBtnClick);
}

void DifficultyBoard::OnUIShowArgs(std::string name) {
    themeName = std::move(name);
    GameController* controller = GameController::Ins();
    cutTheme = nullptr;
    if (controller)
        if (auto found = controller->ThemesMap.find(themeName); found != controller->ThemesMap.end()) cutTheme = found->second;
    if (!cutTheme) Engine::Log::Error("[DifficultyBoard] no theme " + themeName);
    if (auto* text = themeExplain.Get()) text->text = cutTheme ? cutTheme->DisplayName() : themeName;
    if (auto* picture = themeImage.Get(); picture && cutTheme) picture->sprite = cutTheme->Icon();
    if (controller) {
        auto reward = [](const Engine::Ref<Engine::Text>& text, int value) {
            if (auto* t = text.Get()) t->text = "+" + std::to_string(value);
        };
        reward(easyRewardText, controller->easyReward);
        reward(mediumRewardText, controller->mediumReward);
        reward(hardRewardText, controller->hardReward);
    }
}

void DifficultyBoard::StartOn(Game::Difficulty difficulty) {
    GameController* controller = GameController::Ins();
    if (!controller || !cutTheme) return;
    controller->StartTheme(cutTheme, difficulty);
}

}  // namespace UI
