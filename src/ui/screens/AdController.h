#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace UI {

// The one part of the game that shows an advert on its own: an interstitial after a
// stretch without any input. Sits on the app's root screen.
class AdController : public Engine::Component {
public:
    static constexpr const char* IDLE_PLACEMENT = "normal_idle";
    static constexpr const char* LAST_ENTER_GAME_DATE_KEY = "last_enter_game_date";

    std::int32_t normalBoardInterDelay = 60;  // idle seconds outside a game
    std::int32_t gameBoardInterDelay = 120;   // idle seconds during a game
    std::int32_t idleShowInterTime = 60;      // the idle time in force
    float firstEnterGameInterProbability = 0;
    bool inGame = false;

    void ResetIdleShowInterTime(bool inGame);
    // While held (the pause dialog is open) the idle time does not run and no idle advert comes.
    void HoldIdle(bool held);
    // An interstitial with the music muted while it shows.
    void ShowInterNormal(const std::string& placement);
    // Notes the first entry of a day and draws against the probability; shows nothing.
    void ShowInterForEnterGame(const std::string& placement);
    // The draw in [0, 1] that ShowInterForEnterGame compares (tests fix it).
    std::function<float()> random;

    float IdleTime() const { return _timer; }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _timer = 0;
    int _holds = 0;
    int _pauseListener = 0;
    int _uiStateListener = 0;
};

}  // namespace UI
