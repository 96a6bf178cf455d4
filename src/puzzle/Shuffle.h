#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/Random.h"

namespace Game {

// The insertion shuffle run on indexes: where each element of a shuffled list of count
// elements comes from. Element i goes in at a drawn index from 0 to i, one draw each, in
// order, so the elements themselves are moved once. A buffer kept per thread, valid until
// the next call.
const std::vector<size_t>& ShuffledOrder(size_t count, Random& random);
// The same into the caller's buffer.
void ShuffleOrder(size_t count, Random& random, std::vector<size_t>& order);

// The same shuffle read from the front, for a list of which only the first few places may be
// read: the draws are all taken at once, but the places are worked out only as far as they are
// asked for (the first 16, then 64, then 256, then all).
class ShuffledPlaces {
public:
    // reads: how many places the caller expects to read at least, worked out together.
    ShuffledPlaces(size_t count, Random& random, size_t reads = 1);
    // The element at place, below count.
    size_t operator[](size_t place) {
        if (place >= _known) [[unlikely]] Resolve(std::max(place + 1, _reads));
        return _order[place];
    }

private:
    static constexpr size_t WHOLE = 16;   // lists this short are shuffled whole at once
    static constexpr size_t NEAR = 256;   // the most places worked out from the draws kept
    struct Draw {
        uint32_t element;
        uint32_t k;
    };
    void Resolve(size_t places);

    size_t _count;
    size_t _reads;
    size_t _known = 0;               // the places worked out so far
    std::optional<Random> _before;  // the source before the draws, to draw them again for all places
    std::vector<Draw> _near;         // the draws below NEAR, in draw order
    std::vector<size_t> _order;      // the elements of the places worked out so far
};

}  // namespace Game
