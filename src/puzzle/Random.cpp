#include "puzzle/Random.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Game {

Random::Random() : Random(UptimeMilliseconds()) {}

Random::Random(int32_t seed) {
    std::array<int32_t, 56> seedArray{};  // index 0 unused, as in the textbook form
    int32_t subtraction = (seed == INT32_MIN) ? MBIG : (seed < 0 ? -seed : seed);
    int32_t mj = MSEED - subtraction;
    seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1, ii = 21; i < 55; ++i, ii = ii + 21 >= 55 ? ii + 21 - 55 : ii + 21) {  // ii = 21 i mod 55
        seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = seedArray[ii];
    }
    // Written without a branch so that the passes below can be vectorised.
    auto mix = [&](int i, int from) {
        const int32_t r = Sub(seedArray[i], seedArray[from]);
        seedArray[i] = r + ((r >> 31) & MBIG);
    };
    for (int k = 1; k < 5; ++k) {
        // Entry i takes away entry 1 + (i + 30) mod 55.
        for (int i = 1; i < 25; ++i) mix(i, i + 31);
        for (int i = 25; i < 56; ++i) mix(i, i - 24);
    }
    // The seeded table stands for the 55 values before the first draw, oldest first.
    std::copy(seedArray.begin() + 1, seedArray.end(), _values.end() - LAG);
}

void Random::Refill() {
    std::copy(_values.end() - LAG, _values.end(), _values.begin());
    for (int i = LAG; i < BUFFER; ++i) {
        int32_t r = Sub(_values[i - LAG], _values[i - SHORT_LAG]);
        r -= (r == MBIG);
        r += (r >> 31) & MBIG;
        _values[i] = r;
    }
    _next = LAG;
}

void Random::SkipAcross(int64_t count) {
    while (count > 0) {
        if (_next == BUFFER) Refill();
        int64_t run = std::min<int64_t>(count, BUFFER - _next);
        _next += static_cast<int>(run);
        count -= run;
    }
}

void Random::ThrowNegative() { throw std::out_of_range("Random::Next: maxValue must not be negative"); }

int32_t Random::UptimeMilliseconds() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

}  // namespace Game
