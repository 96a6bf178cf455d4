#pragma once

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

// The same shuffle read from the front, for a list that may be long of which only the first
// few places are read: the draws are all taken at once, but a long list works out its places
// only as they are asked for.
class ShuffledPlaces {
public:
    ShuffledPlaces(size_t count, Random& random);
    // The element at place, below count.
    size_t operator[](size_t place);

private:
    static constexpr size_t LAZY_ORDER = 2048;   // shorter lists are shuffled whole at once
    static constexpr size_t FRONT_PLACES = 32;   // the places worked out first, then
    static constexpr size_t NEAR_PLACES = 256;   // these, then all of them
    struct Draw {
        uint32_t element;
        uint32_t k;
    };
    void Resolve(size_t places);

    size_t _count;
    std::optional<Random> _before;  // the source before the draws, to draw them again for all places
    std::vector<Draw> _near;         // the draws below NEAR_PLACES, in draw order
    std::vector<size_t> _order;      // the elements of the places worked out so far
};

}  // namespace Game
