#include "ui/screens/DiamondNotEnoughDialog.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/StaticData.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/security/PrefsAES.h"
#include "services/GameServices.h"
#include "ui/framework/UIMod.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/RewardVideo.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using LumoPlugin::Security::PrefsAES;

void DiamondNotEnoughDialog::Bind(Engine::Fields& f) {
    f("rewardNum", rewardNum);
    f("getButton", getButton);
    f("rewardText", rewardText);
}

void DiamondNotEnoughDialog::Awake() {
    if (getButton) getButton->onClick.AddListener([this] { OnGetBtnClick(); });
}

bool DiamondNotEnoughDialog::IsResting() {
    // In whole milliseconds: the stored fractions must not let rounding decide the tie at midnight.
    auto ms = [](double seconds) { return std::llround(seconds * 1000); };
    double now = static_cast<double>(TimeUtil::Timestamp());
    return ms(PrefsAES::GetDouble(REMNANT_TIME_KEY, 0)) > ms(now) - ms(PrefsAES::GetDouble(CLOSE_TIME_KEY, 0));
}

void DiamondNotEnoughDialog::Show() {
    if (IsResting()) {
        CommonTip::Show(LumoPlugin::Localization::LocalizedUtil::ToLocalized("Not_enough_candy"));
    } else if (auto& overlay = Game::GameServices::Ins().Overlay) {
        overlay({"UI/AlphaBGBlock", TEMPLATE});
    } else {
        Engine::Log::Warning("DiamondNotEnoughDialog: no screen stack to open on");
    }
    AudioManager::PlaySfx("Audio/back_click");
}

void DiamondNotEnoughDialog::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    if (auto* text = rewardText.Get()) text->text = "+" + std::to_string(rewardNum);
}

void DiamondNotEnoughDialog::OnGetBtnClick() {
    // Taken now: the dialog is gone by the time the video ends.
    std::int32_t reward = rewardNum;
    bool shown = RewardVideo::Show(PLACEMENT, [reward] {
        Game::StaticData::SetDiamondNum(Game::StaticData::DiamondNum() + reward);
        if (DiamondNum* counter = DiamondNum::Ins()) counter->UpdateNumber(10);
    });
    if (!shown) return;
    if (auto* module = GetObject()->GetComponentInParent<LumoUI::UIMod<>>()) module->Back(true);
}

void DiamondNotEnoughDialog::OnUIClose() {
    PrefsAES::SetDouble(REMNANT_TIME_KEY, 86400.0 - TimeUtil::SecondsSinceLocalMidnight());
    PrefsAES::SetDouble(CLOSE_TIME_KEY, static_cast<double>(Engine::Clock::UnixMilliseconds()) / 1000.0);
}

}  // namespace UI
