#pragma once

#include "ui/framework/UIBehaviour.h"

namespace UI {

// Plays the tween components of its screen's root from the start each time it is shown
// (a dialog that scales and fades in).
class TweenOnUIShow : public LumoUI::UIBehaviour {
public:
    void OnUIShow(const LumoUI::UIArgs& args) override;
};

}  // namespace UI
