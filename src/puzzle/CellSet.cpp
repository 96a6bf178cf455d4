#include "puzzle/CellSet.h"

namespace Game::CellSet {

namespace {

// The set bits of one byte value by rank: entry 8 b + r is the place of the bit of rank r in b.
constexpr std::array<uint8_t, 256 * 8> BITS_IN_BYTE = [] {
    std::array<uint8_t, 256 * 8> table{};
    for (int b = 0; b < 256; ++b)
        for (int bit = 0, rank = 0; bit < 8; ++bit)
            if (b & (1 << bit)) table[8 * b + rank++] = static_cast<uint8_t>(bit);
    return table;
}();

}  // namespace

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

// Bytes are counted at once and the byte holding the bit is found by comparing
// their running totals with the rank, so the cost does not grow with the rank.
int SelectBit(Bits x, int rank) {
    constexpr Bits ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    Bits counts = x - ((x >> 1) & 0x5555555555555555u);
    counts = (counts & 0x3333333333333333u) + ((counts >> 2) & 0x3333333333333333u);
    counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    const Bits totals = counts * ONES;  // byte j: the bits set in bytes 0 to j
    // High bit of byte j set where the rank reaches past byte j's total; no byte borrows.
    const Bits passed = ((Bits{static_cast<unsigned>(rank)} * ONES) | HIGHS) - totals;
    const int byte = static_cast<int>((((passed & HIGHS) >> 7) * ONES) >> 56);
    const int before = static_cast<int>(((totals << 8) >> (8 * byte)) & 0xFF);
    return 8 * byte + BITS_IN_BYTE[8 * ((x >> (8 * byte)) & 0xFF) + static_cast<size_t>(rank - before)];
}

size_t SelectBit(const Bits* set, int64_t rank) {
    for (size_t w = 0;; ++w) {
        const int count = CountBits(set[w]);
        if (rank < count) return w * BITS + static_cast<size_t>(SelectBit(set[w], static_cast<int>(rank)));
        rank -= count;
    }
}

}  // namespace Game::CellSet
