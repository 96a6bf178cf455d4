#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

// A handle to a running tween. Setters return the handle for chaining; every
// operation on a finished or killed tween is a no-op.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, untouched by the time scale (pause screens).
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetTarget(const Trackable* target);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // complete: jump to the end first, with the completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Back to the start values, paused.
    void Rewind();
    // Back to the start and playing.
    void Restart();

    bool IsActive() const { return _core && !_core->killed; }
    bool IsPlaying() const { return IsActive() && _core->playing; }
    bool IsComplete() const { return _core && _core->completed; }
    float Duration() const { return _core ? _core->duration : 0; }
    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    std::shared_ptr<TweenCore> _core;
};

}  // namespace Engine
