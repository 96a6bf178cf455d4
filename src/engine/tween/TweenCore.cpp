/*
 * Runs the clock of one tween. Advance waits out the delay, starts the tween once and adds time to
 * a position that spans all loops; Goto turns that position into a loop and an eased progress for
 * Apply.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

namespace Engine {

void TweenCore::Goto(float time) {
    if (duration <= 0) {
        Apply(1);
        return;
    }
    float total = TotalDuration();
    int loop = 0;
    float local = 0;
    // The exact end belongs to the last loop: with duration 2 and 3 loops, time 6 is loop 2 at 2,
    // where the floor below would give loop 3 at 0.
    if (total >= 0 && time >= total) {
        loop = loops - 1;
        local = duration;
    } else {
        loop = static_cast<int>(std::floor(time / duration));
        local = time - static_cast<float>(loop) * duration;
    }
    float t = local / duration;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    Apply(Evaluate(ease, t));
}

void TweenCore::Start() {
    if (started) return;
    started = true;
    Begin();
    if (onStart) onStart();
}

bool TweenCore::Advance(float scaledDelta, float unscaledDelta) {
    if (killed) return false;
    if (TargetLost()) {
        killed = true;  // the target went away: nothing to animate, no callbacks
        return false;
    }
    if (!playing) return true;
    float dt = unscaled ? unscaledDelta : scaledDelta;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return true;
        // Only time past the delay moves the tween: delay 0.5, 0.4 waited and a frame of 0.2 leave
        // 0.1.
        dt = delayElapsed - delay;
    }
    Start();
    position += dt;
    float total = TotalDuration();
    bool done = total >= 0 && position >= total;
    if (done) position = total;
    Goto(position);
    if (onUpdate) onUpdate();
    if (!done) return true;
    completed = true;
    // Set before the callbacks, so a Kill from inside onComplete returns at once and onKill runs
    // once.
    killed = true;
    if (onComplete) onComplete();
    if (onKill) onKill();
    return false;
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    // An endless tween has no end to jump to, so it is killed where it stands.
    if (complete && TotalDuration() >= 0 && !TargetLost()) {
        Start();
        position = TotalDuration();
        Goto(position);
        completed = true;
        killed = true;
        if (onComplete) onComplete();
    }
    killed = true;
    if (onKill) onKill();
}

}  // namespace Engine
