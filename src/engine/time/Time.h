#pragma once

#include "engine/core/Context.h"

namespace Engine {

// Frame time. The host advances it once per frame, before the world update:
// with the measured frame time in a window, with a fixed step in tests, so
// that real-time waits are reproducible there too.
class Time {
public:
    static float DeltaTime() { return Now().delta; }  // scaled
    static float UnscaledDeltaTime() { return Now().unscaled; }
    static float TimeScale() { return Now().scale; }
    static void SetTimeScale(float scale) { Now().scale = scale < 0 ? 0 : scale; }
    static double TimeSinceStart() { return Now().scaledTotal; }      // scaled
    static double RealtimeSinceStartup() { return Now().realTotal; }  // unscaled
    static int FrameCount() { return Now().frames; }

    // Frame times above a quarter second are clamped: a stall must not teleport tweens.
    static void Advance(float unscaledSeconds);
    static void Reset();

private:
    struct State {
        float delta = 0;
        float unscaled = 0;
        float scale = 1;
        double scaledTotal = 0;
        double realTotal = 0;
        int frames = 0;
    };
    static State& Now() { return Context::Current().Get<State>(); }
};

}  // namespace Engine
