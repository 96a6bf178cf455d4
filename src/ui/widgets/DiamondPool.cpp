#include "ui/widgets/DiamondPool.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/routine/Routines.h"
#include "game/GameServices.h"
#include "ui/widgets/DiamondFly.h"

namespace UI {

void DiamondPool::Awake() {
    LumoUI::UIMod<DiamondPool>::Awake();
    Engine::Ref<DiamondPool> self = this;
    Game::GameServices::Ins().DiamondFlight = [self](int32_t addValue, float delay, Engine::Vector2 startPos,
                                                     Engine::Vector2 endPos, bool isNeedJump,
                                                     Game::GameServices::Action action) {
        DiamondPool* pool = self.Get();
        if (!pool || !pool->IsActiveAndEnabled()) {
            if (action) action();
            return;
        }
        auto spawn = [self]() -> Engine::Object* {
            return self ? self->Spawn(DiamondFly::DIAMOND_TEMPLATE) : nullptr;
        };
        auto giveBack = [self](Engine::Object* icon) {
            if (self) self->Despawn(icon, false);
        };
        Engine::Routines::Start(pool, DiamondFly::Fly(addValue, delay, startPos, endPos, isNeedJump, std::move(action),
                                                      spawn, giveBack));
    };
    _flightInstalled = true;
}

void DiamondPool::OnDestroy() {
    if (_flightInstalled) Game::GameServices::Ins().DiamondFlight = nullptr;
    LumoUI::UIMod<DiamondPool>::OnDestroy();
}

}  // namespace UI
