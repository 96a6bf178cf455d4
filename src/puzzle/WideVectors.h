#pragma once

// On x86-64 the two loops that take most of a board's time, the line tests and the random
// source's refill, are also built for AVX2 (and its bit-count instruction) and that build is
// taken where the processor runs it; every other processor takes the 16-byte vectors (SSE2,
// NEON). WG_NARROW_LANES leaves the AVX2 build out, so that the tests can run the other.
#if !defined(WG_PORTABLE) && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && \
    !defined(WG_NARROW_LANES)
#define WG_WIDE_VECTORS 1

namespace Game {

inline bool HasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}

}  // namespace Game

#endif
