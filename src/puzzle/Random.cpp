#include "puzzle/Random.h"

#include <chrono>
#include <stdexcept>

namespace Game {

Random::Random() : Random(UptimeMilliseconds()) {}

Random::Random(int32_t seed) {
    int32_t subtraction = (seed == INT32_MIN) ? MBIG : (seed < 0 ? -seed : seed);
    int32_t mj = MSEED - subtraction;
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            _seedArray[i] = Sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] += MBIG;
        }
    }
    _inext = 0;
    _inextp = 21;
}

void Random::ThrowNegative() { throw std::out_of_range("Random::Next: maxValue must not be negative"); }

int32_t Random::UptimeMilliseconds() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

}  // namespace Game
