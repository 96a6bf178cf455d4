#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CallbackList.h"

namespace Engine {
class Toggle;
}

namespace UI {

// (active, customArg)
using TabBtnEvent = Engine::CallbackList<bool, std::string>;

// One tab of a row of tabs under one parent: switching it on shows its own look and
// contents and turns every other shown tab of the row off.
class TabBtn : public Engine::Component {
public:
    Engine::Ref<Engine::Object> activeNode;
    Engine::Ref<Engine::Object> disactiveNode;
    std::vector<Engine::Ref<Engine::Object>> contents;
    TabBtnEvent onActiveChange;
    std::string customArg;
    bool isActived = false;

    // true switches the tab on; false does nothing (another tab takes over instead).
    void SetActive(bool active);
    void OnToggleOn(bool on);
    void HandleData(bool active);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Toggle> _toggle;
    int _listener = 0;
};

}  // namespace UI
