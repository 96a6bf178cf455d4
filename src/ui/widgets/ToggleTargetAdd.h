#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Toggle;
}

namespace UI {

// Shows one set of objects while the switch on its object is on and another while it is off
// (a switch's on and off labels).
class ToggleTargetAdd : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Object>> ToggleON;
    std::vector<Engine::Ref<Engine::Object>> ToggleOff;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh(bool on);

    Engine::Ref<Engine::Toggle> _toggle;
    int _listener = 0;
};

}  // namespace UI
