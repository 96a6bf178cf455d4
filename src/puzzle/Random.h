#pragma once

#include <algorithm>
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
    int32_t InternalSample() {
        if (++_inext >= 56) _inext = 1;
        if (++_inextp >= 56) _inextp = 1;
        int32_t r = Sub(_seedArray[_inext], _seedArray[_inextp]);
        // Branch-free: the sign is a coin toss, and generation draws thousands of times.
        r -= (r == MBIG);
        r += (r >> 31) & MBIG;
        _seedArray[_inext] = r;
        return r;
    }
    // The next value in [0, 1).
    double Sample() { return InternalSample() * SCALE; }
    // A uniform integer in [0, maxValue); one sample per call. Throws std::out_of_range
    // for a negative maxValue.
    int32_t Next(int32_t maxValue) {
        if (maxValue < 0) [[unlikely]] ThrowNegative();
        return static_cast<int32_t>(Sample() * maxValue);
    }

    // Draws and drops count samples: the same state change as that many calls to Next.
    void Skip(int64_t count) {
        while (count > 0) {
            // Runs where neither index wraps; within one the reads never see its own writes.
            int next = _inext + 1 > 55 ? 1 : _inext + 1;
            int nextp = _inextp + 1 > 55 ? 1 : _inextp + 1;
            int64_t run = std::min<int64_t>({count, 56 - next, 56 - nextp});
            for (int64_t i = 0; i < run; ++i) {
                int32_t r = Sub(_seedArray[next + i], _seedArray[nextp + i]);
                r -= (r == MBIG);
                r += (r >> 31) & MBIG;
                _seedArray[next + i] = r;
            }
            _inext = next + static_cast<int>(run) - 1;
            _inextp = nextp + static_cast<int>(run) - 1;
            count -= run;
        }
    }

    static int32_t UptimeMilliseconds();

private:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;
    static constexpr double SCALE = 1.0 / MBIG;

    // The reference arithmetic wraps on 32 bits; do the same without signed overflow.
    static int32_t Sub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    [[noreturn]] static void ThrowNegative();

    std::array<int32_t, 56> _seedArray{};
    int _inext = 0;
    int _inextp = 21;
};

}  // namespace Game
