#include "puzzle/CellSet.h"

namespace Game::CellSet {

// Done in place, so the words are walked away from the side the bits come from.
void ShiftBackFar(Bits* set, int n, int64_t by) {
    const int64_t skip = by >> 6;  // rounded down, also when by is negative
    const int bit = static_cast<int>(by & (BITS - 1));
    auto word = [&](int64_t w) { return w >= 0 && w < n ? set[w] : Bits{0}; };
    // Two steps for the high part, so a shift by 0 does not become an undefined shift by 64.
    auto moved = [&](int w) { return (word(w + skip) >> bit) | ((word(w + skip + 1) << 1) << (BITS - 1 - bit)); };
    if (by >= 0)
        for (int w = 0; w < n; ++w) set[w] = moved(w);
    else
        for (int w = n - 1; w >= 0; --w) set[w] = moved(w);
}

size_t SelectBit(const Bits* set, int64_t rank) {
    for (size_t w = 0;; ++w) {
        const int count = CountBits(set[w]);
        if (rank < count) return w * BITS + static_cast<size_t>(SelectBit(set[w], static_cast<int>(rank)));
        rank -= count;
    }
}

}  // namespace Game::CellSet
