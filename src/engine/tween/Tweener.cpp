/*
 * Drives a component tween frame by frame: Update picks the clock, Advance waits out the delay and
 * moves the factor by style, and Sample eases it for the subclass to apply. Factor and direction
 * stay in the component, so Play can turn a tween round midway.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/templates/Fields.h"
#include "engine/time/Time.h"

namespace Engine {

void Tweener::Bind(Fields& f) {
    f("style", style);
    f("ease", ease);
    f("delay", delay);
    f("duration", duration);
    f("ignoreTimeScale", ignoreTimeScale);
}

void Tweener::Play(bool forward) {
    _forward = forward;
    SetEnabled(true);
}

void Tweener::Launch() {
    if (duration > 0) {
        SetEnabled(true);
        return;
    }
    // With no duration the end value is applied at once, and onFinished is not raised.
    _factor = 1;
    Sample(1);
    SetEnabled(false);
}

void Tweener::ResetToBeginning() {
    _forward = true;
    _factor = 0;
    _waited = 0;
    Sample(_factor);
}

void Tweener::Sample(float factor) {
    factor = std::clamp(factor, 0.0f, 1.0f);
    Apply(Evaluate(ease, factor));
}

// A finished Once tween enabled again plays again from its start.
void Tweener::OnEnable() {
    if (style == TweenStyle::Once && (_forward ? _factor >= 1 : _factor <= 0)) {
        _factor = _forward ? 0.0f : 1.0f;
        _waited = 0;
    }
}

void Tweener::Update() { Advance(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Tweener::Advance(float delta) {
    if (_waited < delay) {
        _waited += delta;
        if (_waited < delay) return;
        delta = _waited - delay;
    }
    float step = duration > 0 ? delta / duration : 1.0f;

    switch (style) {
    case TweenStyle::Loop:
        _factor += _forward ? step : -step;
        // Keeps the fraction in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        _factor -= std::floor(_factor);
        break;
    case TweenStyle::PingPong: {
        // Unfolded, a ping-pong only moves on: 0..1 forward, 1..2 back.
        float u = std::fmod((_forward ? _factor : 2 - _factor) + step, 2.0f);
        // Forward at 0.9, a step of 0.3 gives u = 1.2, so the factor is 0.8 and the direction
        // turns back.
        _forward = u <= 1;
        _factor = _forward ? u : 2 - u;
        break;
    }
    case TweenStyle::Once:
        _factor += _forward ? step : -step;
        if (_forward ? _factor >= 1 : _factor <= 0) {
            _factor = _forward ? 1.0f : 0.0f;
            Sample(_factor);
            // Disabled before the listeners run, so one that plays the tween again is not switched
            // off afterwards.
            SetEnabled(false);
            onFinished.Invoke();
            return;
        }
        break;
    }
    Sample(_factor);
}

}  // namespace Engine
