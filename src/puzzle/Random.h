#pragma once

#include <array>
#include <cstdint>

namespace Game {

// The seeded random source of board generation: a subtractive generator in one exact
// form. Level boards are stored only as seeds, so any change here changes every level.
class Random {
public:
    // Seeded with the millisecond uptime counter, truncated to 32 bits.
    Random();
    explicit Random(int32_t seed);

    // The next raw value in [0, 2147483647).
    int32_t InternalSample();
    // The next value in [0, 1).
    double Sample();
    // A uniform integer in [0, maxValue); one sample per call. Throws std::out_of_range
    // for a negative maxValue.
    int32_t Next(int32_t maxValue);

    static int32_t UptimeMilliseconds();

private:
    std::array<int32_t, 56> _seedArray{};
    int _inext = 0;
    int _inextp = 21;
};

}  // namespace Game
