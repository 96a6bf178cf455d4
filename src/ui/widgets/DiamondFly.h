#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"

namespace Engine {
class Object;
}

namespace UI {

// The diamond flight behind StaticData::AddDiamonWithAnim: icons appear at a point,
// optionally hop, then fly one by one to the counter, which rolls on each arrival.
class DiamondFly {
public:
    static constexpr const char* DIAMOND_TEMPLATE = "UI/SingleDiamond";

    using SpawnIcon = std::function<Engine::Object*()>;
    using ReturnIcon = std::function<void(Engine::Object*)>;

    // addValue / 20, at least 2 and at most 100.
    static int IconCount(int32_t addValue);

    // The flight alone: the balance was raised by the caller. action runs 0.2 s after the
    // last icon leaves, while it is still in the air.
    static Engine::Routine Fly(int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos,
                               bool isNeedJump, std::function<void()> action, SpawnIcon spawn, ReturnIcon giveBack);
};

}  // namespace UI
