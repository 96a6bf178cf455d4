#pragma once

#include "engine/core/Component.h"

namespace UI {

// On a plain back button: a tap closes the top group of the root module.
class MenuBackBtn : public Engine::Component {
public:
    bool destroy = true;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
