#pragma once

#include "ui/framework/UIBehaviour.h"

namespace UI {

// A screen that comes in from black: when shown (unless onlyOnResume) and each time a
// screen that covered it closes; not when a dialog over it closes.
class UIFadeIn : public LumoUI::UIBehaviour {
public:
    static constexpr float FADE_SECONDS = 0.5f;

    bool onlyOnResume = false;

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;

    void Bind(Engine::Fields& f) override;
};

}  // namespace UI
