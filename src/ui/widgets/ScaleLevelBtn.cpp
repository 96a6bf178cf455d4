#include "ui/widgets/ScaleLevelBtn.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/Input.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"

namespace UI {

void ScaleLevelBtn::Bind(Engine::Fields& f) {
    f("startTime", startTime);
    f("durationTime", durationTime);
    f("animation", animation);
    f("clip", clip);
    f("lastTime", lastTime);
}

void ScaleLevelBtn::OnEnable() {
    if (auto* player = animation.Get(); player && clip) {
        if (!player->GetClip(clip->name)) player->AddClip(clip);
        player->defaultClip = clip->name;
    }
    _tracking = false;
    _wait = Engine::Routines::Start(this, WaitToTrack());
}

void ScaleLevelBtn::OnDisable() {
    Engine::Routines::Stop(_wait);
    _tracking = false;
}

Engine::Routine ScaleLevelBtn::WaitToTrack() {
    co_await Engine::Wait(startTime);
    _tracking = true;
}

void ScaleLevelBtn::Update() {
    if (!_tracking) return;
    float now = static_cast<float>(Engine::Time::TimeSinceStart());
    if (Engine::Input::AnyKey()) lastTime = now;
    if (now - lastTime >= durationTime) {
        if (auto* player = animation.Get()) player->Play();
        lastTime = now;
    }
}

}  // namespace UI
