#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A few consecutive board rows, a row to a lane: a row's cells are the bits of its lane.
namespace Game {

// Vector lanes are a GCC and clang extension (SSE2, AVX2, NEON); elsewhere, and in the
// portable build the tests also run, the lanes are a plain array.
#if !defined(WG_PORTABLE) && (defined(__GNUC__) || defined(__clang__))
#define WG_ROW_VECTORS 1
#endif

template <class Row, size_t BYTES = 16>
struct RowVector {
    static constexpr size_t ROWS = BYTES / sizeof(Row);
#if !defined(WG_PORTABLE) && defined(WG_ROW_VECTORS)
    using Lanes [[gnu::vector_size(BYTES)]] = Row;
#else
    using Lanes = std::array<Row, ROWS>;
#endif
    Lanes rows{};

    // ROWS rows from from[0] on; any alignment.
    static RowVector Load(const Row* from) {
        RowVector v;
        std::memcpy(&v.rows, from, sizeof v.rows);
        return v;
    }
    void Store(Row* to) const { std::memcpy(to, &rows, sizeof rows); }

#if !defined(WG_PORTABLE) && defined(WG_ROW_VECTORS)
    friend RowVector operator&(RowVector a, RowVector b) { return {a.rows & b.rows}; }
    friend RowVector operator|(RowVector a, RowVector b) { return {a.rows | b.rows}; }
    // Clears in every row the bits set in b.
    RowVector AndNot(RowVector b) const { return {rows & ~b.rows}; }
    // Every row's bit c moves to c - by (Down) or c + by (Up); 0 <= by < the row's width.
    RowVector Down(int by) const { return {rows >> by}; }
    RowVector Up(int by) const { return {rows << by}; }
#else
    friend RowVector operator&(RowVector a, RowVector b) {
        for (size_t r = 0; r < ROWS; ++r) a.rows[r] &= b.rows[r];
        return a;
    }
    friend RowVector operator|(RowVector a, RowVector b) {
        for (size_t r = 0; r < ROWS; ++r) a.rows[r] |= b.rows[r];
        return a;
    }
    RowVector AndNot(RowVector b) const {
        RowVector out;
        for (size_t r = 0; r < ROWS; ++r) out.rows[r] = static_cast<Row>(rows[r] & ~b.rows[r]);
        return out;
    }
    RowVector Down(int by) const {
        RowVector out;
        for (size_t r = 0; r < ROWS; ++r) out.rows[r] = static_cast<Row>(rows[r] >> by);
        return out;
    }
    RowVector Up(int by) const {
        RowVector out;
        for (size_t r = 0; r < ROWS; ++r) out.rows[r] = static_cast<Row>(rows[r] << by);
        return out;
    }
#endif
    RowVector& operator&=(RowVector b) { return *this = *this & b; }
    RowVector& operator|=(RowVector b) { return *this = *this | b; }

    // The set bits of all rows: counted per byte in the rows' own bits, then the bytes summed.
    int Count() const {
        constexpr uint64_t ONES = 0x0101010101010101u;
        uint64_t words[BYTES / 8];
        std::memcpy(words, &rows, sizeof words);
        int count = 0;
        for (uint64_t x : words) {
            x -= (x >> 1) & 0x5555555555555555u;
            x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
            x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
            count += static_cast<int>((x * ONES) >> 56);
        }
        return count;
    }
};

}  // namespace Game
