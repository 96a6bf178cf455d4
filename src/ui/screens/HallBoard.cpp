#include "ui/screens/HallBoard.h"


#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/security/PrefsAES.h"
#include "json/JObject.h"
#include "services/GameServices.h"
#include "ui/screens/Config.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/ServerConfig.h"
#include "ui/widgets/Diamond.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/DiamondPool.h"
#include "ui/widgets/RedPoint.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using Engine::Log;
using Game::GameController;
using Game::GameServices;
using Game::StaticData;
using LumoPlugin::Localization::LocalizedUtil;
using LumoPlugin::Localization::LString;
using LumoPlugin::Security::PrefsAES;

namespace {

void SetShown(Engine::Object* object, bool shown) {
    if (!object) return;
    if (auto* badge = object->GetComponent<RedPoint>())
        shown ? badge->Show() : badge->Hide();
    else
        object->SetActive(shown);
}

// The leaderboard button's own text: what a failed sign-in could not reach on a desktop.
constexpr const char* LEADERBOARD_NAME = "HallBoard_Leaderboard_Text";

// Where the platform has no game-services name, the prompt to sign in is left out; a failure is
// still told, as a failure to reach the leaderboard.
void ShowLoginTip(std::string_view key, bool failure) {
    auto platform = HallBoard::GameServicesName();
    if (!platform && failure) platform = LocalizedUtil::ToLocalized(LEADERBOARD_NAME);
    if (platform) ModMenu::ShowTip(LocalizedUtil::ToLocalized(key, {*platform}));
}

}  // namespace

void HallBoard::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Cover({std::string(ModMenu::HALL_BOARD)});
}

void HallBoard::Bind(Engine::Fields& f) {
    f("diamond", diamond);
    f("diamondNum", diamondNum);
    f("littleRedPoint", littleRedPoint);
    f("levelText", levelText);
    f("diamondNumText", diamondNumText);
    f("shareBtn", shareBtn);
    f("shareDiamondPos", shareDiamondPos);
    f("shareRewardText", shareRewardText);
    f("levelBtn", levelBtn);
    f("classicBtn", classicBtn);
    f("dailyBonusBtn", dailyBonusBtn);
    f("settingBtn", settingBtn);
    f("rankBtn", rankBtn);
}

void HallBoard::Awake() {
    auto wire = [this](Engine::Button* button, void (HallBoard::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    wire(levelBtn.Get(), &HallBoard::OnLevelBtnClick);
    wire(classicBtn.Get(), &HallBoard::OnClassicBtnClick);
    wire(dailyBonusBtn.Get(), &HallBoard::OnDailyBonusBtnClick);
    wire(settingBtn.Get(), &HallBoard::OnSettingBtnClick);
    wire(rankBtn.Get(), &HallBoard::OnRankBtnClick);
    if (Engine::Object* share = shareBtn.Get()) wire(share->GetComponentInChildren<Engine::Button>(true), &HallBoard::OnShareBtnClick);
}

void HallBoard::OnEnable() { ShowShareButton(); }

void HallBoard::ShowShareButton() {
    Engine::Object* share = shareBtn.Get();
    if (!share) return;
    bool enabled = (*ServerConfig::Get())["enableShare"]->OptBool(false);
    if (share->ActiveSelf() != enabled) share->SetActive(enabled);
}

void HallBoard::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    if (Engine::Object* badge = diamond.Get()) badge->SetActive(JudgeTodayForShare());
    if (auto* reward = shareRewardText.Get()) reward->text = "+" + std::to_string(Config::Ins().shareRewardDiamond);
    ShowDiamondCount();
    HandCounterToController();
    JudgeTodayForSignIn();
}

void HallBoard::OnUIResume(bool /*fromCover*/) {
    ShowDiamondCount();
    HandCounterToController();
    SetShown(littleRedPoint.Get(), StaticData::IsRedPointShow());
}

void HallBoard::Update() {
    if (GameController* controller = GameController::Ins(); controller && controller->CurrentLevel) {
        std::string level = std::to_string(controller->CurrentLevel->LevelIndex);
        if (auto* label = levelText.Get(); label && label->text != level) label->text = level;
    }
    ShowShareButton();
    if (ModMenu* menu = ModMenu::Ins()) menu->RestartIfUpdate();
}

void HallBoard::ShowDiamondCount() {
    std::int32_t balance = StaticData::DiamondNum();
    if (auto* label = diamondNumText.Get()) label->text = std::to_string(balance);
    // Keep the counter's own number in step, or its next roll would start from a stale value.
    if (DiamondNum* counter = diamondNum ? diamondNum->GetComponent<DiamondNum>() : nullptr;
        counter && !counter->enableLerp)
        counter->currentDiamondNum = balance;
}

void HallBoard::HandCounterToController() {
    GameController* controller = GameController::Ins();
    if (!controller) return;
    controller->UseDiamondCounter(diamondNum ? diamondNum->GetComponent<DiamondNum>() : nullptr);
}

bool HallBoard::JudgeTodayForShare() const { return !TimeUtil::IsToday(TimeUtil::StoredDate(Diamond::SHARE_DATE_KEY)); }

bool HallBoard::canShowDailyFirstTime() const { return !TimeUtil::IsToday(TimeUtil::StoredDate(FIRST_SIGN_DATE_KEY)); }

void HallBoard::JudgeTodayForSignIn() {
    Engine::DateTime last = TimeUtil::StoredDate(SIGN_IN_DATE_KEY);
    Engine::DateTime today = Engine::Clock::LocalNow();
    int order = TimeUtil::CompareDates(last, today);
    if (TimeUtil::IsMinDate(last)) {
        SetShown(littleRedPoint.Get(), true);
        if (canShowDailyFirstTime()) {
            OpenDailyBonus();
            StaticData::SetIsRedPointShow(true);
        }
        PrefsAES::SetString(FIRST_SIGN_DATE_KEY, TimeUtil::Today());
    } else if (order == 0) {
        SetShown(littleRedPoint.Get(), false);
    } else if (order < 0) {
        StaticData::SetIsTodayShowDailyBonusOnHallBoard(false);
        SetShown(littleRedPoint.Get(), true);
        OpenDailyBonus();
        StaticData::SetIsRedPointShow(true);
    }
}

void HallBoard::OpenDailyBonus() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(DAILY_BONUS_DIALOG);
}

void HallBoard::OnLevelBtnClick() {
    GameController* controller = GameController::Ins();
    if (!controller) {
        Log::Error("[HallBoard] no game controller in the scene");
        return;
    }
    controller->StartLevel();
}

void HallBoard::OnClassicBtnClick() {
    if (GameController* controller = GameController::Ins()) controller->ChooseThemes();
    if (ModMenu* menu = ModMenu::Ins()) menu->CoverScreen(THEME_BOARD);
}

void HallBoard::OnDailyBonusBtnClick() { OpenDailyBonus(); }

void HallBoard::OnSettingBtnClick() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(SETTING_DIALOG);
}

std::optional<std::string> HallBoard::GameServicesName() {
    switch (Engine::Device::CurrentPlatform()) {
    case Engine::Platform::Android: return "Google Play";
    case Engine::Platform::IOS: return "Game Center";
    case Engine::Platform::Desktop: break;
    }
    return std::nullopt;
}

void HallBoard::OnRankBtnClick() {
    auto& services = GameServices::Ins();
    bool signedIn = services.IsSignedIn && services.IsSignedIn();
    Log::Info(std::string("isLoggedIn: ") + (signedIn ? "True" : "False"));
    if (signedIn) {
        if (services.ShowLeaderboard) services.ShowLeaderboard();
        return;
    }
    if (!services.SignIn) {
        Log::Warning("[HallBoard] no game services to sign in to");
        ShowLoginTip(LString::Login_Failed, true);
        return;
    }
    services.SignIn([](bool ok) {
        if (!ok) {
            Log::Info("Login failed");
            ShowLoginTip(LString::Login_Failed, true);
            return;
        }
        Log::Info("Login Success");
        // The tap asked for the leaderboard; it opens with the progress made before this sign-in on it.
        if (GameController* controller = GameController::Ins()) controller->SubmitScore();
        if (auto& show = GameServices::Ins().ShowLeaderboard) show();
    });
    ShowLoginTip(LString::Login_first, false);
}

void HallBoard::OnShareBtnClick() {
    Engine::Object* badge = diamond.Get();
    if (badge && badge->ActiveInHierarchy()) {
        // Hiding the badge stores the share date; storing it here as well keeps the
        // claim even on a badge without its component.
        badge->SetActive(false);
        PrefsAES::SetString(Diamond::SHARE_DATE_KEY, TimeUtil::Today());
        StaticData::SetDiamondDisableTime(TimeUtil::Timestamp());
        StaticData::SetRemainingTimeToActive(86400 - static_cast<std::int64_t>(TimeUtil::SecondsSinceLocalMidnight()));
        _isFreeShare = true;

        DiamondNum* counter = diamondNum ? diamondNum->GetComponent<DiamondNum>() : nullptr;
        Engine::Object* from = shareDiamondPos ? shareDiamondPos.Get() : badge;
        Engine::Vector2 to = counter ? counter->AnimTargetPosition() : from->Position();
        StaticData::AddDiamonWithAnim(Config::Ins().shareRewardDiamond, 1.0f, from->Position(), to, false, {});
        // Without the flight nothing would tell the counter to roll.
        if (counter && !DiamondPool::Ins()) counter->UpdateNumber(counter->maxDelta);
    } else {
        _isFreeShare = false;
    }

    auto& services = GameServices::Ins();
    std::string link = (*ServerConfig::Get())["share_url"]->OptString("");
    if (services.Share)
        services.Share(SHARE_TEXT, link);
    else
        Log::Warning("[HallBoard] no share sheet in this build");
    if (services.StatEvent) services.StatEvent("点击分享", {{"是否是钻石分享", _isFreeShare ? "True" : "False"}});
}

}  // namespace UI
