#pragma once

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
}

namespace Game {

// Shown instead of a new board once the last level is won.
class MaxLevelDialog : public LumoUI::UIBehaviour {
public:
    Engine::Ref<Engine::Button> okButton;

    static void Show();
    // Closes the dialog, and the game screen beneath it when a game is on.
    void OnOkClicked();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace Game
