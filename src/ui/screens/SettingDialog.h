#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"
#include "ui/framework/UIBehaviour.h"
#include "ui/screens/SettingsPanel.h"

namespace Engine {
class Button;
}

namespace UI {

// Opened from the hall's settings button: music and sound, the version, feedback,
// rating and how to play.
class SettingDialog : public LumoUI::UIBehaviour, public SettingsPanel {
public:
    static constexpr const char* TEMPLATE = "UI/SettingDialog";

    Engine::Ref<Engine::Object> rateUsBtn;
    Engine::Ref<Engine::Button> howToPlayBtn;

    static void Show();

    void OnFeedbackClick() { OnFeedBackBtnClick(); }
    void OnHowToPlay();
    void OnRateusBtnClick();
    // Back from the rating dialog: a reward it paid is counted up in view.
    void OnUIResume(bool fromCover) override;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override { ShowVolumes(); }
    void OnEnable() override;

private:
    Engine::Routine CountDiamonds();

    Engine::RoutineId _count;
};

}  // namespace UI
