#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Cell sets as bits, row-major. Shifting a set by a line's step moves every cell to the one
// the line reaches next, so a letter is tested at every start cell and direction at once.
namespace Game::CellSet {

using Bits = uint64_t;
constexpr int BITS = 64;
// A set of up to 128 cells as two words, for line tests: a shift by a variable count is
// written out in single-word shifts, which are cheaper than the double-word instruction a
// wide integer becomes.
struct CellPair {
    Bits lo, hi;
    CellPair operator&(CellPair o) const { return {lo & o.lo, hi & o.hi}; }
    CellPair operator~() const { return {~lo, ~hi}; }
};

template <class Set>
Set LoadSet(const Bits* set) {
    if constexpr (std::is_same_v<Set, CellPair>)
        return {set[0], set[1]};
    else
        return set[0];
}
inline void StoreSet(Bits set, Bits* out) { out[0] = set; }
inline void StoreSet(CellPair set, Bits* out) {
    out[0] = set.lo;
    out[1] = set.hi;
}

inline void SetBit(Bits* set, size_t s) { set[s / BITS] |= Bits{1} << (s % BITS); }
inline void ClearBit(Bits* set, size_t s) { set[s / BITS] &= ~(Bits{1} << (s % BITS)); }

// Bit s of the result is bit s + by of the set when forward, bit s - by otherwise; bits from
// outside come in clear. 0 <= by < 64. (The high part is shifted in two steps so that by = 0
// does not make a shift by 64.)
template <bool forward>
inline Bits ShiftBy(Bits set, int by) {
    return forward ? set >> by : set << by;
}
template <bool forward>
inline CellPair ShiftBy(CellPair set, int by) {
    if constexpr (forward)
        return {(set.lo >> by) | ((set.hi << 1) << (BITS - 1 - by)), set.hi >> by};
    else
        return {set.lo << by, (set.hi << by) | ((set.lo >> 1) >> (BITS - 1 - by))};
}
// The same for 0 <= by < the set's width.
template <bool forward>
inline Bits ShiftFar(Bits set, int by) {
    return ShiftBy<forward>(set, by);
}
template <bool forward>
inline CellPair ShiftFar(CellPair set, int by) {
    if (by < BITS) return ShiftBy<forward>(set, by);
    if constexpr (forward)
        return {set.hi >> (by - BITS), 0};
    else
        return {0, set.lo << (by - BITS)};
}

// Moves every bit of the set down by `by` (up when negative): bit s becomes bit s + by of the
// set as it was, and bits from outside the set come in clear.
void ShiftBackFar(Bits* set, int n, int64_t by);

// The same for a step of one line, which on boards up to 63 columns wide moves bits across
// one word boundary at most.
template <int N>
[[gnu::always_inline]] inline void ShiftBack(Bits* set, int words, int64_t by) {
    const int n = N > 0 ? N : words;
    if (by > 0 && by < BITS) {
        const int k = static_cast<int>(by);
        for (int w = 0; w + 1 < n; ++w) set[w] = (set[w] >> k) | (set[w + 1] << (BITS - k));
        set[n - 1] >>= k;
    } else if (by < 0 && by > -BITS) {
        const int k = static_cast<int>(-by);
        for (int w = n - 1; w > 0; --w) set[w] = (set[w] << k) | (set[w - 1] >> (BITS - k));
        set[0] <<= k;
    } else {
        ShiftBackFar(set, n, by);
    }
}

// Set bits of a set word. Baseline x86-64 has no popcount instruction and std::popcount
// becomes a library call there, so count in the word's own bit fields instead.
inline int CountBits(Bits x) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
#else
    return std::popcount(x);
#endif
}

// The set bits of one byte value by rank: entry 8 b + r is the place of the bit of rank r in b.
inline constexpr std::array<uint8_t, 256 * 8> BITS_IN_BYTE = [] {
    std::array<uint8_t, 256 * 8> table{};
    for (int b = 0; b < 256; ++b)
        for (int bit = 0, rank = 0; bit < 8; ++bit)
            if (b & (1 << bit)) table[8 * b + rank++] = static_cast<uint8_t>(bit);
    return table;
}();

// The place of the set bit of the given rank in x, counted from the low end; x has more than
// rank bits set. Bytes are counted at once and the byte holding the bit is found by comparing
// their running totals with the rank, so the cost does not grow with the rank.
inline int SelectBit(Bits x, int rank) {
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
// The place of the set bit of the given rank in a set of words.
size_t SelectBit(const Bits* set, int64_t rank);

template <int N>
bool AnySet(const Bits* set, int words) {
    Bits any = 0;
    for (int w = 0; w < (N > 0 ? N : words); ++w) any |= set[w];
    return any != 0;
}

}  // namespace Game::CellSet
