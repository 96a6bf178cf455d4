#include "ui/screens/DailyBonusDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "game/StaticData.h"
#include "infra/security/PrefsAES.h"
#include "services/GameServices.h"
#include "ui/screens/DailyItem.h"
#include "ui/screens/ModMenu.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/RewardVideo.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using Engine::Log;
using Game::StaticData;
using LumoPlugin::Security::PrefsAES;

namespace {

SignInCalendar::LastTaken LastTakenNow() {
    Engine::DateTime last = TimeUtil::StoredDate(DailyBonusDialog::SIGN_IN_DATE_KEY);
    if (TimeUtil::IsMinDate(last)) return SignInCalendar::LastTaken::Never;
    switch (TimeUtil::CompareDates(last, Engine::Clock::LocalNow())) {
        case 0: return SignInCalendar::LastTaken::Today;
        case -1: return SignInCalendar::LastTaken::Earlier;
        default: return SignInCalendar::LastTaken::Later;
    }
}

SignInCalendar::Stored ReadStored() {
    return {DailyBonusDialog::CurrentDayIndex(), DailyBonusDialog::IsInSecondDay(), DailyBonusDialog::TotalSignInTimes()};
}

void WriteStored(const SignInCalendar::Stored& stored) {
    DailyBonusDialog::SetCurrentDayIndex(stored.currentDayIndex);
    DailyBonusDialog::SetIsInSecondDay(stored.isInSecondDay);
    DailyBonusDialog::SetTotalSignInTimes(stored.totalSignInTimes);
}

}  // namespace

void DailyBonusDialog::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE);
}

std::int32_t DailyBonusDialog::CurrentDayIndex() {
    std::int32_t index = PrefsAES::GetInt(CURRENT_DAY_INDEX_KEY, 0);
    if (SignInCalendar::IsDayIndex(index)) return index;
    Log::Warning("[DailyBonus] stored day index " + std::to_string(index) + " is outside the week; read as day 1");
    return 0;
}

void DailyBonusDialog::SetCurrentDayIndex(std::int32_t value) { PrefsAES::SetInt(CURRENT_DAY_INDEX_KEY, value); }
bool DailyBonusDialog::IsInSecondDay() { return PrefsAES::GetBool(IS_IN_SECOND_DAY_KEY, false); }
void DailyBonusDialog::SetIsInSecondDay(bool value) { PrefsAES::SetBool(IS_IN_SECOND_DAY_KEY, value); }
std::int32_t DailyBonusDialog::TotalSignInTimes() { return Engine::PlayerPrefs::GetInt(TOTAL_SIGN_IN_TIMES_KEY, 0); }
void DailyBonusDialog::SetTotalSignInTimes(std::int32_t value) {
    Engine::PlayerPrefs::SetInt(TOTAL_SIGN_IN_TIMES_KEY, value);
}

void DailyBonusDialog::Bind(Engine::Fields& f) {
    f("doubleBtn", doubleBtn);
    f("getBtn", getBtn);
    f("dailyItems", dailyItems);
    f("getBtnInactive", getBtnInactive);
    f("doubleBtnInactive", doubleBtnInactive);
    f("diamondNum", diamondNum);
    f("rewardNum", rewardNum);
    f("multipleReward", multipleReward);
}

void DailyBonusDialog::Awake() {
    if (rewardNum.size() != SignInCalendar::DAYS) {
        Log::Error("[DailyBonus] the template gives " + std::to_string(rewardNum.size()) +
                   " rewards for seven days; the default rewards are paid");
        rewardNum.assign(SignInCalendar::DEFAULT_REWARDS.begin(), SignInCalendar::DEFAULT_REWARDS.end());
    }
    if (dailyItems.size() != SignInCalendar::DAYS)
        Log::Error("[DailyBonus] the template has " + std::to_string(dailyItems.size()) + " day cells, not seven");
    if (auto* button = getBtn.Get()) button->onClick.AddListener([this] { OnGetBtnClick(); });
    if (auto* button = doubleBtn.Get()) button->onClick.AddListener([this] { OnDoubleBtnClick(); });
}

DailyItem* DailyBonusDialog::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(dailyItems.size())) return nullptr;
    return dailyItems[static_cast<std::size_t>(index)].Get();
}

SignInCalendar::Rewards DailyBonusDialog::Rewards() const {
    SignInCalendar::Rewards rewards{};
    std::copy_n(rewardNum.begin(), SignInCalendar::DAYS, rewards.begin());
    return rewards;
}

void DailyBonusDialog::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    if (auto* cover = getBtnInactive.Get()) cover->SetActive(false);
    if (auto* cover = doubleBtnInactive.Get()) cover->SetActive(false);
    for (int i = 0; i < SignInCalendar::DAYS; ++i)
        if (DailyItem* item = Item(i)) {
            item->SetDay(i + 1, rewardNum[static_cast<std::size_t>(i)]);
            item->SetTaken(false);
            item->SetSelected(false);
        }
    CalcTime();
}

void DailyBonusDialog::CalcTime() {
    SignInCalendar::Stored stored = ReadStored();
    SignInCalendar::View view = SignInCalendar::Open(stored, LastTakenNow());
    WriteStored(stored);
    for (int i = 0; i < SignInCalendar::DAYS; ++i)
        if (DailyItem* item = Item(i)) {
            item->SetTaken(i < view.marked);
            item->SetSelected(i == view.highlighted);
        }
    if (!view.buttonsActive) InactiveButtons();
}

void DailyBonusDialog::InactiveButtons() {
    if (auto* cover = getBtnInactive.Get()) cover->SetActive(true);
    if (auto* cover = doubleBtnInactive.Get()) cover->SetActive(true);
    if (auto* button = getBtn.Get()) button->SetInteractable(false);
    if (auto* button = doubleBtn.Get()) button->SetInteractable(false);
}

void DailyBonusDialog::OnGetBtnClick() { HasGetReward(false); }

void DailyBonusDialog::OnDoubleBtnClick() {
    Engine::Ref<DailyBonusDialog> self = this;
    RewardVideo::Show(PLACEMENT, [self] {
        // Closed while the video played: nothing was stored, so the day stays on offer.
        if (self) self->HasGetReward(true);
        else Log::Warning("[DailyBonus] the dialog closed during its video; the day's reward stays open");
    });
}

void DailyBonusDialog::HasGetReward(bool isDouble) {
    SignInCalendar::Stored stored = ReadStored();
    PrefsAES::SetString(SIGN_IN_DATE_KEY, TimeUtil::Today());
    InactiveButtons();
    DailyItem* item = Item(stored.currentDayIndex);
    if (item) item->SetTaken(true);

    Engine::Vector2 from = item ? item->GetObject()->Position() : GetObject()->Position();
    DiamondNum* counter = DiamondNum::Ins();
    Engine::Vector2 to = counter ? counter->AnimTargetPosition() : from;
    StaticData::AddDiamonWithAnim(0, 0, from, to, true, {});

    SignInCalendar::Reward reward = SignInCalendar::Take(stored, Rewards(), multipleReward, isDouble);
    WriteStored(stored);
    StaticData::SetDiamondNum(StaticData::DiamondNum() + reward.diamonds);
    _signType = isDouble ? SignInType::DoubleSign : SignInType::HaploidSign;
    if (reward.fullSign) _isFullSign = true;
    if (auto& stat = Game::GameServices::Ins().StatEvent)
        stat("签到", {{"签到次数", std::to_string(reward.day)},
                      {"签到类型", isDouble ? "DoubleSign" : "HaploidSign"},
                      {"是否满签", _isFullSign ? "True" : "False"}});
    StaticData::SetIsRedPointShow(false);
    Log::Info("[DailyBonus] day " + std::to_string(reward.day) + " taken" + (isDouble ? " doubled" : "") + ": " +
              std::to_string(reward.diamonds) + " diamonds");
}

}  // namespace UI
