#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace UI {

// The home screen: the current level, the diamond count, play, classic mode,
// daily bonus, settings, leaderboard and the once-a-day share reward. Opened at
// start-up and never closed; everything else opens over it.
class HallBoard : public LumoUI::UIBehaviour {
public:
    static constexpr const char* SIGN_IN_DATE_KEY = "last_record_date_forSignIn";
    static constexpr const char* FIRST_SIGN_DATE_KEY = "last_save_date_firstSign";
    static constexpr const char* DAILY_BONUS_DIALOG = "UI/DailyBonusDialog";
    static constexpr const char* SETTING_DIALOG = "UI/SettingDialog";
    static constexpr const char* THEME_BOARD = "UI/ThemeBoard";
    static constexpr const char* SHARE_TEXT = "This game is awesome, let's play together.";

    Engine::Ref<Engine::Object> diamond;  // the share-reward badge
    Engine::Ref<Engine::Object> diamondNum;
    Engine::Ref<Engine::Object> littleRedPoint;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> diamondNumText;
    Engine::Ref<Engine::Object> shareBtn;
    Engine::Ref<Engine::Object> shareDiamondPos;
    Engine::Ref<Engine::Text> shareRewardText;  // "+30" on the badge
    Engine::Ref<Engine::Button> levelBtn, classicBtn, dailyBonusBtn, settingBtn, rankBtn;

    static void Show();

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;

    void OnLevelBtnClick();
    void OnClassicBtnClick();
    void OnDailyBonusBtnClick();
    void OnSettingBtnClick();
    void OnRankBtnClick();
    void OnShareBtnClick();

    bool JudgeTodayForShare() const;
    void JudgeTodayForSignIn();
    bool canShowDailyFirstTime() const;
    bool IsFreeShare() const { return _isFreeShare; }

    // "Google Play", "Game Center", or nothing where there are no game services to name.
    static std::optional<std::string> GameServicesName();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // Shown only while the backend's configuration enables sharing; its answer may come late.
    void ShowShareButton();
    void ShowDiamondCount();
    void HandCounterToController();
    void OpenDailyBonus();

    bool _isFreeShare = false;
};

}  // namespace UI
