#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routines.h"

namespace Engine {
class Animation;
struct AnimationClip;
}  // namespace Engine

namespace UI {

// Pulses the level button when the player has not touched anything for a while.
class ScaleLevelBtn : public Engine::Component {
public:
    float startTime = 0;      // seconds after showing before idle tracking starts
    float durationTime = 10;  // idle seconds before each pulse
    Engine::Ref<Engine::Animation> animation;
    std::shared_ptr<Engine::AnimationClip> clip;
    float lastTime = 0;  // scaled seconds since start-up of the last input

    bool IsTracking() const { return _tracking; }

    void Bind(Engine::Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Routine WaitToTrack();

    bool _tracking = false;
    Engine::RoutineId _wait;
};

}  // namespace UI
