#pragma once

#include "engine/core/Component.h"
#include "ui/framework/IBackKeyHandler.h"

namespace UI {

// On a plain back button: a tap closes the top group of the root module, and so
// does the back key, when and only when the button can be tapped.
class MenuBackBtn : public Engine::Component, public LumoUI::IBackKeyHandler {
public:
    bool destroy = true;

    bool OnBackKey() override;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
