#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace UI {

// A component that answers yes-or-no questions by name, for ShowByFunc.
class IBoolFunctions {
public:
    virtual ~IBoolFunctions() = default;
    // Empty when the component has no question of that name.
    virtual std::optional<bool> CallBoolFunction(std::string_view name) const = 0;
};

// Shows or hides objects by what a component answers when the screen is built (a
// button that only some builds or server switches offer).
class ShowByFunc : public Engine::Component {
public:
    Engine::Ref<Engine::Component> InvokeTarget;
    std::string FuncName;
    bool Show = true;  // false: hidden when the answer is yes
    std::vector<Engine::Ref<Engine::Object>> Targets;  // its own object when empty

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
