#include "ui/widgets/Shake.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace UI {

void Shake::Bind(Engine::Fields& f) {
    f("startTime", startTime);
    f("durationTime", durationTime);
    f("animation", animation);
    f("clip", clip);
}

void Shake::OnEnable() {
    // A shake cut off when the object was hidden must not leave it tilted.
    GetObject()->localRotation = 0;
    if (!animation) animation = GetComponent<Engine::Animation>();
    if (auto* player = animation.Get(); player && clip) {
        if (!player->GetClip(clip->name)) player->AddClip(clip);
        player->defaultClip = clip->name;
    }
    _run = Engine::Routines::Start(this, Run());
}

void Shake::OnDisable() { Engine::Routines::Stop(_run); }

Engine::Routine Shake::Run() {
    co_await Engine::Wait(startTime);
    while (true) {
        if (auto* player = animation.Get()) player->Play();
        // A zero period would spin within one frame.
        co_await Engine::Wait(durationTime > 0 ? durationTime : 1.0f);
    }
}

}  // namespace UI
