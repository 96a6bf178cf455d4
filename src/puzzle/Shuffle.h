#pragma once

#include <cstddef>
#include <vector>

#include "puzzle/Random.h"

namespace Game {

// The insertion shuffle run on indexes: where each element of a shuffled list of count
// elements comes from. Element i goes in at a drawn index from 0 to i, one draw each, in
// order, so the elements themselves are moved once. A buffer kept per thread, valid until
// the next call.
const std::vector<size_t>& ShuffledOrder(size_t count, Random& random);

}  // namespace Game
