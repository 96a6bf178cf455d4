#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {

void Time::Advance(float unscaledSeconds) {
    _unscaled = std::clamp(unscaledSeconds, 0.0f, 0.25f);
    _delta = _unscaled * _scale;
    _realTotal += _unscaled;
    _scaledTotal += _delta;
    ++_frames;
}

void Time::Reset() {
    _delta = _unscaled = 0;
    _scale = 1;
    _scaledTotal = _realTotal = 0;
    _frames = 0;
}

}  // namespace Engine
