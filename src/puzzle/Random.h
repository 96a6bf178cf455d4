#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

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
        if (_next == BUFFER) Refill();
        return _values[_next++];
    }
    // The next value in [0, 1).
    double Sample() { return InternalSample() * SCALE; }
    // A uniform integer in [0, maxValue); one sample per call. Throws std::out_of_range
    // for a negative maxValue.
    int32_t Next(int32_t maxValue) {
        if (maxValue < 0) [[unlikely]] ThrowNegative();
        return Scale(InternalSample(), maxValue);
    }
    // What Next(maxValue) makes of a raw value; maxValue is not negative.
    static int32_t Scale(int32_t raw, int32_t maxValue) { return static_cast<int32_t>(raw * SCALE * maxValue); }

    // The raw values the next draws will return, at least one. Nothing is drawn until the
    // caller skips: a loop that reads many values keeps its place in a register this way.
    std::span<const int32_t> Ahead() {
        if (_next == BUFFER) Refill();
        return {_values.data() + _next, static_cast<size_t>(BUFFER - _next)};
    }

    // Draws and drops count samples: the same state change as that many calls to Next.
    void Skip(int64_t count) {
        if (count <= BUFFER - _next) [[likely]] {
            _next += static_cast<int>(count > 0 ? count : 0);
            return;
        }
        SkipAcross(count);
    }

    static int32_t UptimeMilliseconds();

private:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;
    static constexpr double SCALE = 1.0 / MBIG;
    // The textbook form keeps 55 values in a ring and updates one per draw; each value is the
    // one 55 draws back minus the one 34 draws back. Here the last 55 values head a buffer and
    // the next BLOCK are made in one pass, which the compiler can vectorise. Boards skip most of
    // their draws, so a long block pays: the pass's fixed cost is spread over more values.
    static constexpr int LAG = 55;
    static constexpr int SHORT_LAG = 34;
    static constexpr int BLOCK = 512;
    static constexpr int BUFFER = LAG + BLOCK;

    // The reference arithmetic wraps on 32 bits; do the same without signed overflow.
    static int32_t Sub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    [[noreturn]] static void ThrowNegative();
    void Refill();
    void SkipAcross(int64_t count);  // a skip that runs past the buffered values

    std::array<int32_t, BUFFER> _values{};
    int _next = BUFFER;  // the next value to hand out
};

}  // namespace Game
