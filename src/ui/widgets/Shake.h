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

// An attention shake: while its object is shown it waits `startTime`, then plays its clip
// every `durationTime` seconds.
class Shake : public Engine::Component {
public:
    float startTime = 0;
    float durationTime = 3;
    Engine::Ref<Engine::Animation> animation;  // on its own object when unset
    std::shared_ptr<Engine::AnimationClip> clip;

    void Bind(Engine::Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Run();

    Engine::RoutineId _run;
};

}  // namespace UI
