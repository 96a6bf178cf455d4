#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animation;
}

namespace Game {

// Makes a control play its animation after a while without any input.
class Tip : public Engine::Component {
public:
    float waitTime = 5;
    Engine::Ref<Engine::Animation> ani;

    void Bind(Engine::Fields& f) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    static bool AnyInputHeld();

    double _lastTime = 0;
};

}  // namespace Game
