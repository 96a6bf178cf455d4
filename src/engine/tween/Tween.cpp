/*
 * Handle methods that write settings, callbacks and play state into the shared core, which reads
 * them as it advances. Copies of a handle point at one core, so a change through one shows in all.
 * Setters need only a core, while Pause, Play, Rewind and Restart also need one that is not
 * killed.
 */
#include "engine/tween/Tween.h"

namespace Engine {

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Zero loops would make the total time 0 and end the tween on its first step, so 0 counts
        // as one play; a negative count repeats forever.
        _core->loops = loops == 0 ? 1 : loops;
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (_core) _core->unscaled = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(const Trackable* target) {
    // A null target leaves an earlier one in place. hasTarget is needed because an empty weak
    // token also reads as expired.
    if (_core && target) {
        _core->target = target;
        _core->targetAlive = target->AliveToken();
        _core->hasTarget = true;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (_core) _core->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (_core) _core->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) _core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (_core) _core->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (_core) _core->Kill(complete);
}

void Tween::Pause() {
    if (IsActive()) _core->playing = false;
}

void Tween::Play() {
    if (IsActive()) _core->playing = true;
}

void Tween::Rewind() {
    if (!IsActive()) return;
    // Before the start no start value has been captured, so there is nothing valid to put back.
    if (_core->started && !_core->TargetLost()) _core->Goto(0);
    _core->position = 0;
    _core->delayElapsed = 0;
    _core->completed = false;
    _core->playing = false;
    // `started` stays true, so a replay reuses the captured start values and does not call onStart
    // again.
    _core->ResetForLoop();
}

void Tween::Restart() {
    if (!IsActive()) return;
    Rewind();
    _core->playing = true;
}

}  // namespace Engine
