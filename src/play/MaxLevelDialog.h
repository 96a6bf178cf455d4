#pragma once

#include "engine/core/Ref.h"
#include "ui/framework/IBackKeyHandler.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
}

namespace Game {

// Shown instead of a new board once the last level is won.
class MaxLevelDialog : public LumoUI::UIBehaviour, public LumoUI::IBackKeyHandler {
public:
    Engine::Ref<Engine::Button> okButton;

    static void Show();
    // Closes the dialog, and the game screen beneath it when a game is on.
    void OnOkClicked();
    // Back is the dialog's one button.
    bool OnBackKey() override {
        OnOkClicked();
        return true;
    }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace Game
