#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Vector2.h"
#include "ui/framework/UIMod.h"

namespace UI {

// The module the flying diamonds come from and go back to: the flight of
// StaticData::AddDiamonWithAnim while it lives.
class DiamondPool : public LumoUI::UIMod<DiamondPool> {
public:
    // addValue diamonds' worth of icons fly from startPos to endPos (DiamondFly::Fly); action
    // runs when they have arrived.
    void Fly(int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos, bool isNeedJump,
             std::function<void()> action);
};

}  // namespace UI
