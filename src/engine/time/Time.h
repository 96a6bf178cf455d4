#pragma once

namespace Engine {

// Frame time. The host advances it once per frame, before the world update:
// with the measured frame time in a window, with a fixed step in tests, so
// that real-time waits are reproducible there too.
class Time {
public:
    static float DeltaTime() { return _delta; }            // scaled
    static float UnscaledDeltaTime() { return _unscaled; }
    static float TimeScale() { return _scale; }
    static void SetTimeScale(float scale) { _scale = scale < 0 ? 0 : scale; }
    static double TimeSinceStart() { return _scaledTotal; }       // scaled
    static double RealtimeSinceStartup() { return _realTotal; }  // unscaled
    static int FrameCount() { return _frames; }

    // Frame times above a quarter second are clamped: a stall must not teleport tweens.
    static void Advance(float unscaledSeconds);
    static void Reset();

private:
    static inline float _delta = 0;
    static inline float _unscaled = 0;
    static inline float _scale = 1;
    static inline double _scaledTotal = 0;
    static inline double _realTotal = 0;
    static inline int _frames = 0;
};

}  // namespace Engine
