#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace UI {

// Offered when diamonds are short: a rewarded video pays rewardNum. Once closed it
// rests until the next local midnight, and only its short tip shows meanwhile.
class DiamondNotEnoughDialog : public LumoUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/DiamondNotEnoughDialog";
    static constexpr const char* PLACEMENT = "diamondNotEnough";
    static constexpr const char* REMNANT_TIME_KEY = "remnantTimeOfToday";
    static constexpr const char* CLOSE_TIME_KEY = "timeWhenThisUIClose";

    std::int32_t rewardNum = 100;
    Engine::Ref<Engine::Button> getButton;
    Engine::Ref<Engine::Text> rewardText;  // "+100" on the video button

    // The dialog, or its tip while it rests.
    static void Show();
    // Closed earlier, and local midnight has not passed since.
    static bool IsResting();

    void OnGetBtnClick();

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void OnUIClose() override;
    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
