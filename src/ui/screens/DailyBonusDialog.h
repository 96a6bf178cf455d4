#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"
#include "ui/screens/SignInCalendar.h"

namespace Engine {
class Button;
}

namespace UI {

class DailyItem;

// The seven-day sign-in calendar over the hall: once a calendar day the player takes
// the day's diamonds, or twice as many after a rewarded video.
class DailyBonusDialog : public LumoUI::UIBehaviour {
public:
    enum class SignInType : std::int32_t { HaploidSign = 0, DoubleSign = 1 };

    static constexpr const char* TEMPLATE = "UI/DailyBonusDialog";
    static constexpr const char* PLACEMENT = "dailyBonus";
    static constexpr const char* CURRENT_DAY_INDEX_KEY = "currentDayIndex";
    static constexpr const char* IS_IN_SECOND_DAY_KEY = "isInSecondDay";
    static constexpr const char* TOTAL_SIGN_IN_TIMES_KEY = "totalSignInTimes";  // plain store
    static constexpr const char* SIGN_IN_DATE_KEY = "last_record_date_forSignIn";

    Engine::Ref<Engine::Button> doubleBtn;
    Engine::Ref<Engine::Button> getBtn;
    std::vector<Engine::Ref<DailyItem>> dailyItems;  // day 1 first
    Engine::Ref<Engine::Object> getBtnInactive;
    Engine::Ref<Engine::Object> doubleBtnInactive;
    Engine::Ref<Engine::Object> diamondNum;
    std::vector<std::int32_t> rewardNum{SignInCalendar::DEFAULT_REWARDS.begin(), SignInCalendar::DEFAULT_REWARDS.end()};
    std::int32_t multipleReward = 2;

    static void Show();

    // The stored calendar. A day index outside the week reads as day 1 (0), with a log line.
    static std::int32_t CurrentDayIndex();
    static void SetCurrentDayIndex(std::int32_t value);
    static bool IsInSecondDay();
    static void SetIsInSecondDay(bool value);
    static std::int32_t TotalSignInTimes();
    static void SetTotalSignInTimes(std::int32_t value);

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void CalcTime();
    void OnGetBtnClick();
    void OnDoubleBtnClick();
    void HasGetReward(bool isDouble);
    void InactiveButtons();

    bool IsFullSign() const { return _isFullSign; }
    SignInType LastSignType() const { return _signType; }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;

private:
    DailyItem* Item(int index) const;
    SignInCalendar::Rewards Rewards() const;

    bool _isFullSign = false;
    SignInType _signType = SignInType::HaploidSign;
};

}  // namespace UI
