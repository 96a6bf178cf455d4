#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/screens/Config.h"

namespace Engine {
class Text;
class TweenScale;
}  // namespace Engine

namespace UI {

// The free-diamond button: a rewarded video pays Config::freeDiamond diamonds. The
// first grants of a player's life are free; every later one starts a cooldown,
// shown as a countdown worked out each frame from the stored start time.
class FreeDiamond : public Engine::Component {
public:
    static constexpr const char* PLACEMENT = "hallBoard_freeDiamond";
    static constexpr const char* START_TIME_KEY = "startTime";

    Engine::Ref<Engine::Text> timeLabel;
    Engine::Ref<Engine::TweenScale> tweenScale;
    bool btnCanWork = false;

    void OnFreeDiamondClick();

    // Whole seconds of cooldown left at `now`; below 1 the button is free.
    static std::int64_t Remaining(std::int64_t startTime, std::int32_t cooldown, std::int64_t now);
    // "05:00" for 300 seconds; minutes are not capped.
    static std::string Countdown(std::int64_t remaining);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    static void Grant(Engine::Ref<FreeDiamond> button, Engine::Vector2 from, Config config);
    void SetPulse(bool on);

    Config _config;
    std::int64_t _startTime = 0;
};

}  // namespace UI
