#pragma once

#include <cstdint>
#include <limits>

namespace Engine {

// The run's one random source, kept in its context: every draw of the game (confetti, music,
// advert timing, session and device ids, boards by theme) comes from it, so two runs seeded
// alike draw alike and a script or a bug report replays exactly. A run is seeded from the
// device unless it is given a seed. An object of this class is a handle on the current run's
// source that the standard distributions take; draws are safe from any thread.
class RunRandom {
public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return Next(); }

    // The current run's source starts again from seed.
    static void Seed(std::uint64_t seed);
    // 64 random bits.
    static std::uint64_t Next();
    // A seed for a generator of its own (a board's, the grid's colours).
    static std::int32_t NextSeed() { return static_cast<std::int32_t>(Next() >> 33); }
};

}  // namespace Engine
