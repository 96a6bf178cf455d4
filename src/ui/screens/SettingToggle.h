#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Toggle;
}

namespace UI {

// On a switch: shows its on art while it is on and its off art while it is off.
class SettingToggle : public Engine::Component {
public:
    Engine::Ref<Engine::Object> onNode;
    Engine::Ref<Engine::Object> offNode;

    // Shows the art of the switch's state now; changes refresh it by themselves.
    void Refresh();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Toggle> _toggle;
    int _listener = 0;
};

}  // namespace UI
