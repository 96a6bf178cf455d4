#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "ui/framework/IBackKeyHandler.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
}

namespace UI {

class StarGroup;

// The rating: five stars, lit to five at first. Four or five open the store's
// review and pay fullStarReward once ever; fewer open the feedback page.
class CommentGameDialog : public LumoUI::UIBehaviour, public LumoUI::IBackKeyHandler {
public:
    static constexpr const char* TEMPLATE = "UI/CommentGameDialog";
    static constexpr const char* FULL_STAR_REWARD_KEY = "isGetFullStarReward";
    static constexpr std::int32_t REVIEW_STARS = 4;

    std::int32_t fullStarReward = 200;
    Engine::Ref<Engine::Object> text;  // the line announcing the reward, with its diamond
    float rewardRoom = 0;  // how much shorter the panel is without that line
    Engine::Ref<StarGroup> starGroup;
    Engine::Ref<Engine::Button> rateUsBtn;
    Engine::Ref<Engine::Button> backBtn;

    static void Show();
    // Whether the one-time reward has been paid (encrypted store).
    static bool IsGetFullStarReward();
    static void SetIsGetFullStarReward(bool paid);

    void OnUIShow(const LumoUI::UIArgs& args) override;
    // Closes the dialog; nothing is recorded and the schedule goes on.
    void OnBackBtnClick();
    void OnRateUsBtnClick();
    bool OnBackKey() override {
        OnBackBtnClick();
        return true;
    }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;

private:
    bool _done = false;
};

}  // namespace UI
