#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/Difficulty.h"
#include "game/Theme.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace UI {

// Easy, medium or hard on an unlocked theme, each with its reward. Stays open under
// the game it starts, so a finished theme game comes back here.
class DifficultyBoard : public LumoUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/DifficultyBoard";

    Engine::Ref<Engine::Image> themeImage;
    Engine::Ref<Engine::Text> themeExplain;
    Engine::Ref<Engine::Button> easyBtn, mediumBtn, hardBtn;
    Engine::Ref<Engine::Text> easyRewardText, mediumRewardText, hardRewardText;
    std::shared_ptr<Game::Theme> cutTheme;
    std::string themeName;

    DifficultyBoard() { SetShowArgsHandler(&DifficultyBoard::OnUIShowArgs); }

    static void Show(const std::string& themeName);

    // The show hook with its one argument, the theme's name.
    void OnUIShowArgs(std::string name);
    void OnEasyBtnClick() { StartOn(Game::Difficulty::Easy); }
    void OnMediumBtnClick() { StartOn(Game::Difficulty::Medium); }
    void OnHardBtnClick() { StartOn(Game::Difficulty::Hard); }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;

private:
    void StartOn(Game::Difficulty difficulty);
};

}  // namespace UI
