#pragma once

#include <vector>

#include "puzzle/Random.h"

namespace Game {

// Which palette colour a board's next capsule takes. Every found word uses up its colour;
// the next is drawn from the rest, never the last one left while others remain, so the
// palette's last colour comes only once the others are used. Once all are used, the last
// colour stays.
class ColorPool {
public:
    // A fresh pool of palette indexes 0 .. count - 1, and the first draw.
    void Reset(int count, Random& random);
    // The colour a selection takes now.
    int Current() const { return _current; }
    // The current colour is used by a find; the next is drawn when any is left.
    void Use(Random& random);
    // The palette indexes not yet used, in palette order.
    const std::vector<int>& Left() const { return _left; }

private:
    void Draw(Random& random);

    std::vector<int> _left;
    int _current = 0;
};

}  // namespace Game
