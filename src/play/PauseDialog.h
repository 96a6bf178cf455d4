#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/screens/AdController.h"
#include "ui/screens/SettingsPanel.h"

namespace Engine {
class Button;
}

namespace Game {

// Opened from the game screen's pause button and by the back key during a game:
// music and sound, the version, feedback, how to play and the way home.
class PauseDialog : public Engine::Component, public UI::SettingsPanel {
public:
    static constexpr const char* TEMPLATE = "UI/PauseDialog";

    Engine::Ref<Engine::Button> howToPlayBtn;
    Engine::Ref<Engine::Button> homeBtn;

    static void Show();

    void OnHowToPlayBtnClick();
    // Closes this dialog and the game screen (and in theme mode the difficulty
    // dialog beneath it); the level in play stays current.
    void OnHomeBtnClick();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override { ShowVolumes(); }
    void OnEnable() override { ShowFeedbackAndVersion(); }

private:
    // The idle advert of the root module, held while the game stands paused.
    Engine::Ref<UI::AdController> _idleAdvert;
};

}  // namespace Game
