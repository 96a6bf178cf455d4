#include "ui/widgets/DiamondFly.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RunRandom.h"
#include "engine/tween/Tweens.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/DiamondNum.h"

namespace UI {

namespace {

int RandomIn(int from, int toExclusive) {
    Engine::RunRandom random;
    return std::uniform_int_distribution<int>(from, toExclusive - 1)(random);
}

void Arrive() {
    if (auto* counter = DiamondNum::Ins()) counter->enableLerp = true;
    AudioManager::PlaySfx("Audio/get_diamond");
}

}  // namespace

int DiamondFly::IconCount(int32_t addValue) { return std::clamp(addValue / 20, 2, 100); }

Engine::Routine DiamondFly::Fly(int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos,
                                bool isNeedJump, std::function<void()> action, SpawnIcon spawn, ReturnIcon giveBack) {
    int count = IconCount(addValue);
    if (delay > 0) co_await Engine::WaitRealtime(delay);

    std::vector<Engine::Ref<Engine::Object>> icons;
    std::vector<std::shared_ptr<bool>> landed;
    for (int i = 0; i < count; ++i) {
        Engine::Object* icon = spawn ? spawn() : nullptr;
        if (!icon) break;  // the pool logged why
        icon->SetPosition(startPos);
        icon->localScale = {1, 1, 1};
        icons.emplace_back(icon);
        if (isNeedJump) {
            Engine::Vector2 at = icon->Position();
            Engine::Vector2 hop{at.x - static_cast<float>(RandomIn(5, 14)), at.y + static_cast<float>(RandomIn(-10, 10))};
            auto done = std::make_shared<bool>(false);
            Engine::Tweens::Jump(icon, hop, 10, 1, 0.4f).OnComplete([done] { *done = true; }).OnKill([done] {
                *done = true;
            });
            landed.push_back(done);
        }
    }
    // All hops start together and last as long, so the first to land is enough.
    if (!landed.empty())
        co_await Engine::WaitUntil([&landed] { return std::any_of(landed.begin(), landed.end(), [](auto& d) { return *d; }); });

    for (auto& ref : icons) {
        if (Engine::Object* icon = ref.Get()) {
            Engine::Tweens::Move(icon, endPos, 0.4f).OnComplete([ref, giveBack] {
                Arrive();
                if (Engine::Object* arrived = ref.Get(); arrived && giveBack) giveBack(arrived);
            });
        }
        co_await Engine::Wait(0.2f);
    }
    if (action) action();
}

}  // namespace UI
