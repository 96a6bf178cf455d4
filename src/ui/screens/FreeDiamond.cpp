#include "ui/screens/FreeDiamond.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/StaticData.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/security/PrefsAES.h"
#include "services/client/StatEvent.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/RewardVideo.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using Game::StaticData;
using LumoPlugin::Localization::LocalizedUtil;
using LumoPlugin::Security::PrefsAES;

void FreeDiamond::Bind(Engine::Fields& f) {
    f("timeLabel", timeLabel);
    f("tweenScale", tweenScale);
}

void FreeDiamond::Awake() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.AddListener([this] { OnFreeDiamondClick(); });
}

void FreeDiamond::OnEnable() {
    // A replaced tuning asset or a grant made elsewhere shows from the next time the button shows.
    _config = Config::Ins();
    _startTime = PrefsAES::GetLong(START_TIME_KEY, 0);
    SetPulse(false);
}

std::int64_t FreeDiamond::Remaining(std::int64_t startTime, std::int32_t cooldown, std::int64_t now) {
    return cooldown + (startTime - now);
}

std::string FreeDiamond::Countdown(std::int64_t remaining) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(remaining / 60),
                  static_cast<long long>(remaining % 60));
    return text;
}

void FreeDiamond::Update() {
    std::int64_t remaining = Remaining(_startTime, _config.freeDiamondTime, TimeUtil::Timestamp());
    btnCanWork = remaining < 1;
    std::string caption = btnCanWork ? LocalizedUtil::ToLocalized("Free_Bonus") : Countdown(remaining);
    if (auto* label = timeLabel.Get(); label && label->text != caption) label->text = caption;
    SetPulse(btnCanWork);
}

void FreeDiamond::SetPulse(bool on) {
    auto* pulse = tweenScale.Get();
    if (!pulse || pulse->Enabled() == on) return;
    pulse->SetEnabled(on);
    if (!on) pulse->ResetToBeginning();  // back to its own size, not frozen mid-swing
}

void FreeDiamond::OnFreeDiamondClick() {
    if (!btnCanWork) {
        CommonTip::Show(LocalizedUtil::ToLocalized("Cooling_time_is_not_over_yet"));
        return;
    }
    Engine::Ref<FreeDiamond> self = this;
    Engine::Vector2 from = GetObject()->Position();
    Config config = _config;
    RewardVideo::Show(PLACEMENT, [self, from, config] { Grant(self, from, config); });
}

// The player watched: paid even if the button went away meanwhile.
void FreeDiamond::Grant(Engine::Ref<FreeDiamond> button, Engine::Vector2 from, Config config) {
    DiamondNum* counter = DiamondNum::Ins();
    Engine::Vector2 to = counter ? counter->AnimTargetPosition() : from;
    StaticData::AddDiamonWithAnim(config.freeDiamond, 0, from, to, true, nullptr);

    std::int32_t times = StaticData::FreeDiamondGetTimes();
    if (times >= config.freeDiamondNoCdGetTimes) {
        std::int64_t now = TimeUtil::Timestamp();
        PrefsAES::SetLong(START_TIME_KEY, now);
        if (button) button->_startTime = now;
    }
    times += 1;
    StaticData::SetFreeDiamondGetTimes(times);
    GameClient::StatEvent::领取免费钻石.Trigger(GameClient::StatParam{
        {"领取次数", std::to_string(std::clamp(times, 0, 4))}, {"超过四次", times > 4}});
}

}  // namespace UI
