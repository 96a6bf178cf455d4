#include "puzzle/Shuffle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "puzzle/CellSet.h"

namespace Game {

namespace {

constexpr size_t PACKED_ORDER = 256;  // longest list shuffled as packed bytes
// Longest list shuffled by inserting into a vector: above it the moves of the insertions grow
// with the square of the length, and a tree of free places wins.
constexpr size_t VECTOR_ORDER = 2048;

// The insertion shuffle without the insertions. Element i goes in at its draw k among the
// elements before it, and each later insertion at or below it moves it up by one; so, taken
// from the last element back, each one lands on the (k + 1)th place not taken by a later one.
// A Fenwick tree of free places finds that place in log n steps: O(n log n) in all.
void ShuffleByFreePlaces(size_t count, Random& random, std::vector<size_t>& order) {
    std::vector<uint32_t> draws(count);
    for (size_t i = 0; i < count; ++i) draws[i] = static_cast<uint32_t>(random.Next(static_cast<int32_t>(i + 1)));
    std::vector<uint32_t> open(count + 1, 0);  // 1-based: open[p] counts free places in (p - lowbit(p), p]
    for (size_t p = 1; p <= count; ++p) {
        open[p] += 1;
        if (size_t up = p + (p & (~p + 1)); up <= count) open[up] += open[p];
    }
    size_t top = 1;
    while (top * 2 <= count) top *= 2;
    order.assign(count, 0);
    for (size_t i = count; i-- > 0;) {
        uint32_t rank = draws[i] + 1;
        size_t place = 0;  // the last place before the rank-th free one
        for (size_t step = top; step > 0; step /= 2) {
            if (place + step <= count && open[place + step] < rank) {
                place += step;
                rank -= open[place];
            }
        }
        order[place] = i;
        for (size_t p = place + 1; p <= count; p += p & (~p + 1)) open[p] -= 1;
    }
}

// Vector lanes are a GCC and clang extension; elsewhere, and in the portable build the tests
// also run, the short lists take the packed-byte shuffle below.
#if !defined(WG_PORTABLE) && (defined(__GNUC__) || defined(__clang__))
#define WG_VECTOR_LANES 1

// Sixteen one-byte indexes, in the compiler's portable vector form (SSE2, NEON), and the same
// bits as two words for moving lanes across.
using Lanes = int8_t __attribute__((vector_size(16)));
using LaneWords = uint64_t __attribute__((vector_size(16)));

// Every lane of here moved up by one, the top lane of below coming in at the bottom.
inline Lanes MoveLanesUp(Lanes below, Lanes here) {
    const auto words = (LaneWords)here;  // vector casts keep the bits
    const LaneWords under = __builtin_shufflevector((LaneWords)below, words, 1, 2);
    return (Lanes)((words << 8) | (under >> 56));
}

// The insertion shuffle of up to 16 R indexes, a lane each: an insertion compares every
// lane's place with the drawn one and moves the lanes above it up by one, all lanes at once
// and with no branch on the draw.
template <int R>
void ShuffleInLanes(size_t count, Random& random, std::vector<size_t>& order) {
    Lanes lanes[R] = {};
    Lanes place[R];
    for (int r = 0; r < R; ++r)
        for (int j = 0; j < 16; ++j) place[r][j] = static_cast<int8_t>(16 * r + j);
    for (size_t i = 0; i < count; ++i) {
        const Lanes drawn = Lanes{} + static_cast<int8_t>(random.Next(static_cast<int32_t>(i + 1)));
        const Lanes entry = Lanes{} + static_cast<int8_t>(i);
        Lanes below = {};  // the vector under this one, whose top lane moves up into it
        for (int r = 0; r < R; ++r) {
            const Lanes here = lanes[r];
            const Lanes moved = MoveLanesUp(below, here);
            const Lanes above = place[r] > drawn, at = place[r] == drawn;
            lanes[r] = (moved & above) | (entry & at) | (here & ~(above | at));
            below = here;
        }
    }
    for (size_t j = 0; j < count; ++j) order.push_back(static_cast<size_t>(lanes[j / 16][j % 16]));
}

#endif

}  // namespace
const std::vector<size_t>& ShuffledOrder(size_t count, Random& random) {
    thread_local std::vector<size_t> order;
    ShuffleOrder(count, random, order);
    return order;
}

void ShuffleOrder(size_t count, Random& random, std::vector<size_t>& order) {
    order.clear();
    order.reserve(count);
    if (count > VECTOR_ORDER) {
        ShuffleByFreePlaces(count, random, order);
        return;
    }
    if (count > PACKED_ORDER) {
        for (size_t i = 0; i < count; ++i) {
            auto k = random.Next(static_cast<int32_t>(order.size() + 1));
            order.insert(order.begin() + k, i);
        }
        return;
    }
#ifdef WG_VECTOR_LANES
    if (count <= 16) {
        ShuffleInLanes<1>(count, random, order);
        return;
    }
    if (count <= 32) {
        ShuffleInLanes<2>(count, random, order);
        return;
    }
    if (count <= 64) {
        ShuffleInLanes<4>(count, random, order);
        return;
    }
#endif
    // Word lists are short: with the indexes a byte each, eight to a word, an insertion moves
    // a few words in registers instead of calling memmove. Bytes are placed by arithmetic, so
    // the byte order of the target does not matter.
    std::array<uint64_t, PACKED_ORDER / 8> packed{};
    for (size_t i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(random.Next(static_cast<int32_t>(i + 1)));
        const size_t at = k / 8;
        const unsigned shift = static_cast<unsigned>(k % 8) * 8;
        const uint64_t below = (uint64_t{1} << shift) - 1;
        // Every word up to the last is rewritten, those above the drawn one moved, so the loop
        // runs the same length whatever the draw: a branch on the draw would be a coin toss.
        for (size_t w = i / 8; w > 0; --w) {
            const uint64_t moved = (packed[w] << 8) | (packed[w - 1] >> 56);
            const uint64_t keep = uint64_t{0} - (w <= at);
            packed[w] = (packed[w] & keep) | (moved & ~keep);
        }
        packed[at] = (packed[at] & below) | ((packed[at] & ~below) << 8) | (uint64_t{i} << shift);
    }
    for (size_t j = 0; j < count; ++j) order.push_back(static_cast<size_t>((packed[j / 8] >> (j % 8 * 8)) & 0xFF));
    return;
}
ShuffledPlaces::ShuffledPlaces(size_t count, Random& random, size_t reads) : _count(count), _reads(reads) {
    if (count <= WHOLE) {
        ShuffleOrder(count, random, _order);
        _known = count;
        return;
    }
    _before = random;
    // Only a draw below the places followed can put an element there: keep those, skip the rest.
    _near.reserve(std::min(count, 12 * NEAR));
    for (size_t i = 0; i < count;) {
        const std::span<const int32_t> ahead = random.Ahead();
        const size_t run = std::min(ahead.size(), count - i);
        for (size_t j = 0; j < run; ++j, ++i) {
            const auto k = static_cast<uint32_t>(Random::Scale(ahead[j], static_cast<int32_t>(i + 1)));
            if (k < NEAR) _near.push_back({static_cast<uint32_t>(i), k});
        }
        random.Skip(static_cast<int64_t>(run));
    }
}

// Taken from the last draw back, each element lands on the (k + 1)th place not taken by a later
// one (see ShuffleByFreePlaces); so a place below P is known from the draws below P alone, and
// the places below P not yet taken are enough to tell where each of those lands.
void ShuffledPlaces::Resolve(size_t places) {
    const size_t wanted = places <= 16 ? 16 : places <= 64 ? 64 : places <= 128 ? 128 : NEAR;
    if (places > NEAR || wanted >= _count) {
        Random again = *_before;
        ShuffleOrder(_count, again, _order);
        _known = _count;
        return;
    }
    constexpr size_t WORDS = NEAR / 64;
    std::array<uint64_t, WORDS> open{};  // the places below wanted not yet taken
    std::array<uint32_t, WORDS> inWord{};
    for (size_t w = 0; w * 64 < wanted; ++w) {
        open[w] = wanted < 64 ? (uint64_t{1} << wanted) - 1 : ~uint64_t{0};
        inWord[w] = static_cast<uint32_t>(std::min<size_t>(wanted, 64));
    }
    _order.assign(wanted, 0);
    size_t left = wanted;
    for (size_t e = _near.size(); e-- > 0 && left > 0;) {
        const auto [element, k] = _near[e];
        if (k >= left) continue;  // no more than `left` places below wanted are open
        // The (k + 1)th open place, which lies below wanted.
        size_t rank = k, w = 0;
        for (; rank >= inWord[w]; ++w) rank -= inWord[w];
        const int bit = CellSet::SelectBit(open[w], static_cast<int>(rank));
        _order[w * 64 + static_cast<size_t>(bit)] = element;
        open[w] &= ~(uint64_t{1} << bit);
        --inWord[w];
        --left;
    }
    _known = wanted;
}

}  // namespace Game
