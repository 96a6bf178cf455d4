#include "ui/widgets/DiamondPool.h"

#include <utility>

#include "engine/routine/Routines.h"
#include "ui/widgets/DiamondFly.h"

namespace UI {

void DiamondPool::Fly(int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos, bool isNeedJump,
                      std::function<void()> action) {
    Engine::Ref<DiamondPool> self = this;
    auto spawn = [self]() -> Engine::Object* { return self ? self->Spawn(DiamondFly::DIAMOND_TEMPLATE) : nullptr; };
    auto giveBack = [self](Engine::Object* icon) {
        if (self) self->Despawn(icon, false);
    };
    Engine::Routines::Start(this, DiamondFly::Fly(addValue, delay, startPos, endPos, isNeedJump, std::move(action), spawn,
                                                  giveBack));
}

}  // namespace UI
