#pragma once

#include "ui/framework/UIMod.h"

namespace UI {

// The module the short text tip is spawned on, above every screen.
class ModTip : public LumoUI::UIMod<ModTip> {};

}  // namespace UI
