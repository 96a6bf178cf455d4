/*
 * Advances the context's frame time; the clamp comes before scaling, so a 2 s stall at scale 2
 * adds 0.5 s of scaled time.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {

void Time::Advance(float unscaledSeconds) {
    State& s = Now();
    s.unscaled = std::clamp(unscaledSeconds, 0.0f, 0.25f);
    s.delta = s.unscaled * s.scale;
    s.realTotal += s.unscaled;
    s.scaledTotal += s.delta;
    ++s.frames;
}

// Also returns the time scale to 1.
void Time::Reset() { Now() = State{}; }

}  // namespace Engine
