#include "play/Tip.h"

#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"

namespace Game {

void Tip::Bind(Engine::Fields& f) {
    f("waitTime", waitTime);
    f("ani", ani);
}

void Tip::OnEnable() { _lastTime = Engine::Time::TimeSinceStart(); }

bool Tip::AnyInputHeld() {
    if (Engine::Input::TouchCount() > 0 || Engine::Input::GetMouseButton(0)) return true;
    for (int key = static_cast<int>(Engine::Key::Escape); key <= static_cast<int>(Engine::Key::Num9); ++key)
        if (Engine::Input::GetKey(static_cast<Engine::Key>(key))) return true;
    return false;
}

void Tip::Update() {
    double now = Engine::Time::TimeSinceStart();
    if (AnyInputHeld()) _lastTime = now;
    Engine::Animation* animation = ani.Get();
    if (!animation) return;
    double idle = now - _lastTime;
    if (idle > waitTime && !animation->IsPlaying()) {
        animation->Play();
    } else if (idle <= waitTime && animation->IsPlaying()) {
        animation->Rewind();
    }
}

}  // namespace Game
