#include "ui/screens/AdController.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/RunRandom.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "infra/security/PrefsAES.h"
#include "services/ads/LumoAds.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using LumoPlugin::LumoAds;
using LumoPlugin::Security::PrefsAES;

namespace {

float UniformDraw() {
    Engine::RunRandom random;
    return std::uniform_real_distribution<float>(0, 1)(random);
}

}  // namespace

void AdController::Bind(Engine::Fields& f) {
    f("normalBoardInterDelay", normalBoardInterDelay);
    f("gameBoardInterDelay", gameBoardInterDelay);
    f("firstEnterGameInterProbability", firstEnterGameInterProbability);
}

void AdController::Awake() {
    // The idle timer runs on game time, so it stands still while the app is away.
    _pauseListener = Engine::Device::AddPauseListener([](bool paused) { Engine::Time::SetTimeScale(paused ? 0 : 1); });
}

void AdController::OnDestroy() {
    if (_pauseListener) Engine::Device::RemoveListener(_pauseListener);
    if (Game::GameController* controller = Game::GameController::Ins(); controller && _uiStateListener)
        controller->UiStateChanged.RemoveListener(_uiStateListener);
}

void AdController::Start() {
    // Nothing plays as the game starts: a flag still set means the last run ended during a video,
    // and left alone it would hold the idle advert back until some later video ends.
    if (Game::StaticData::IsShowVideo()) {
        Engine::Log::Info("[AdController] the last run ended during a video; isShowVideo cleared");
        Game::StaticData::SetIsShowVideo(false);
    }
    inGame = false;
    idleShowInterTime = normalBoardInterDelay;
    _timer = 0;
    // A board being studied gets the longer idle time.
    if (Game::GameController* controller = Game::GameController::Ins())
        _uiStateListener = controller->UiStateChanged.AddListener([this](Game::GameController::UiState state) {
            ResetIdleShowInterTime(state == Game::GameController::UiState::Game);
        });
}

void AdController::ResetIdleShowInterTime(bool game) {
    inGame = game;
    idleShowInterTime = game ? gameBoardInterDelay : normalBoardInterDelay;
    _timer = 0;
}

void AdController::HoldIdle(bool held) {
    _holds = std::max(0, _holds + (held ? 1 : -1));
    _timer = 0;
}

void AdController::Update() {
    _timer += Engine::Time::DeltaTime();
    if (_holds > 0 || Engine::Input::AnyKey()) {
        _timer = 0;
        return;
    }
    if (_timer < static_cast<float>(idleShowInterTime)) return;
    _timer = 0;
    if (!Game::StaticData::IsShowVideo()) ShowInterNormal(IDLE_PLACEMENT);
    Engine::Log::Info("无操作90秒弹出插屏广告..");
}

void AdController::ShowInterNormal(const std::string& placement) {
    LumoAds::Ins().ShowInter(
        placement, [](LumoAds::Json) { AudioManager::MuteMusic(true); },
        [](LumoAds::Json) { AudioManager::MuteMusic(false); });
}

void AdController::ShowInterForEnterGame(const std::string& /*placement*/) {
    Engine::DateTime last = TimeUtil::StoredDate(LAST_ENTER_GAME_DATE_KEY);
    PrefsAES::SetString(LAST_ENTER_GAME_DATE_KEY, TimeUtil::Today());
    if (TimeUtil::IsToday(last)) return;
    Engine::Log::Info("今天第一次进入游戏");
    float draw = random ? random() : UniformDraw();
    if (draw > firstEnterGameInterProbability) Engine::Log::Info("概率随机到不弹出广告");
}

}  // namespace UI
