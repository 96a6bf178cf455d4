#pragma once

#include <cstdint>
#include <span>

#include "puzzle/Random.h"

namespace Game {

// The draws of a placement's start list of `left` entries, as the one-draw-at-a-time walk takes
// them: a pick of an entry and, at an entry where no direction fits, eight more for its
// directions, all rejected. Calls visit(k) with each picked entry until it returns true (the
// entry fits); the draws up to that pick are taken, the direction draws after it are the
// caller's. visit takes a missed entry out of its own list.
template <class Visit>
void DrawStarts(Random& random, int64_t left, Visit visit) {
    for (;;) {
        // The picks come nine draws apart; read them in place and take the draws after.
        const std::span<const int32_t> ahead = random.Ahead();
        size_t at = 0;
        for (; at < ahead.size(); at += 9)
            if (visit(Random::Scale(ahead[at], static_cast<int32_t>(left--)))) {
                random.Skip(static_cast<int64_t>(at) + 1);
                return;
            }
        random.Skip(static_cast<int64_t>(at));
    }
}

}  // namespace Game
