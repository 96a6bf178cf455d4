#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

enum class LoopType { Restart, Yoyo };

// The running state of one tween or sequence; handles point at it.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    Ease ease = DEFAULT_EASE;
    int loops = 1;  // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;  // driven by a sequence, not by the scheduler

    std::function<void()> onStart, onUpdate, onComplete, onKill;

    const void* target = nullptr;
    std::weak_ptr<const void> targetAlive;
    bool hasTarget = false;

    float delayElapsed = 0;
    float position = 0;  // seconds into the tween, loops included, delay excluded

    float TotalDuration() const { return loops < 0 ? -1 : duration * static_cast<float>(loops); }
    // True when a target this tween animates was destroyed.
    virtual bool TargetLost() const { return hasTarget && targetAlive.expired(); }
    // Captures start values; once, when the tween first starts.
    virtual void Begin() {}
    // Puts the tween at a time (delay excluded) and applies its values.
    virtual void Goto(float time);
    // Restarts nested state for a new loop of a sequence.
    virtual void ResetForLoop() {}

    void Start();
    // Advances by the frame's time; returns false once finished or killed.
    bool Advance(float scaledDelta, float unscaledDelta);
    void Kill(bool complete);

protected:
    // Applies the eased progress of a plain tween.
    virtual void Apply(float) {}
};

}  // namespace Engine
