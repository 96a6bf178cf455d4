#include "puzzle/Random.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "puzzle/WideVectors.h"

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

namespace {

// Each value from `from` on is the one LAG back less the one SHORT_LAG back, wrapped as the
// reference arithmetic wraps; written without a branch so that it is vectorised.
template <int LAG, int SHORT_LAG, int MBIG>
[[gnu::always_inline]] inline void Generate(int32_t* values, int from, int to) {
    for (int i = from; i < to; ++i) {
        auto r = static_cast<int32_t>(static_cast<uint32_t>(values[i - LAG]) - static_cast<uint32_t>(values[i - SHORT_LAG]));
        r -= (r == MBIG);
        r += (r >> 31) & MBIG;
        values[i] = r;
    }
}

#if !defined(WG_PORTABLE) && defined(WG_WIDE_VECTORS)
// The same eight values at a time, for AVX2. The values are kept on a grid of whole vectors
// ending at the block's end, so that each one is read back exactly as it was written (a read
// across two writes still on their way to memory would wait for both): the value 55 back and
// the one 34 back of grid vector j are lanes of vectors j - 7 and j - 6, and j - 5 and j - 4,
// put together in registers. The last 55 values are read from the end of the block before,
// so the front of the buffer is not used.
template <int LAG, int SHORT_LAG, int MBIG, int BLOCK>
[[gnu::target("avx2")]] void GenerateWide(int32_t* values) {
    static_assert(LAG == 55 && SHORT_LAG == 34 && BLOCK % 8 == 0, "the lanes below are these lags'");
    using Eight [[gnu::vector_size(32)]] = int32_t;
    using Unsigned [[gnu::vector_size(32)]] = uint32_t;
    const Eight mbig = Eight{} + MBIG;
    int32_t* grid = values + LAG;  // grid vector j holds values grid[8 j] to grid[8 j + 7]
    Eight back[7];                 // the last seven grid vectors, oldest first
    std::memcpy(back, values + LAG + BLOCK - 56, sizeof back);
    Eight back7 = back[0], back6 = back[1], back5 = back[2], back4 = back[3], back3 = back[4], back2 = back[5],
          back1 = back[6];
    for (int j = 0; j < BLOCK / 8; ++j) {
        const Eight far = __builtin_shufflevector(back7, back6, 1, 2, 3, 4, 5, 6, 7, 8);
        const Eight near = __builtin_shufflevector(back5, back4, 6, 7, 8, 9, 10, 11, 12, 13);
        const Eight d = (Eight)((Unsigned)far - (Unsigned)near);  // wraps, as the reference does
        // The two corrections never both apply (MBIG is not negative), so both are taken from
        // the difference at once: one step shorter than one after the other.
        const Eight r = d + (d == mbig) + ((d >> 31) & mbig);  // a true compare is -1
        std::memcpy(grid + 8 * j, &r, sizeof r);
        back7 = back6;
        back6 = back5;
        back5 = back4;
        back4 = back3;
        back3 = back2;
        back2 = back1;
        back1 = r;
    }
}
#endif

}  // namespace

void Random::Refill() {
    _next = LAG;
#if !defined(WG_PORTABLE) && defined(WG_WIDE_VECTORS)
    if (HasWideVectors()) {
        GenerateWide<LAG, SHORT_LAG, MBIG, BLOCK>(_values.data());
        return;
    }
#endif
    std::copy(_values.end() - LAG, _values.end(), _values.begin());
    Generate<LAG, SHORT_LAG, MBIG>(_values.data(), LAG, BUFFER);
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
