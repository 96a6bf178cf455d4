/*
 * Takes the smallest and largest coordinates of the four corners; starting from a real corner
 * keeps the origin from widening the bounds.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

namespace Engine {

Rect RectMask::ScreenRect() const {
    Vector2 corners[4];
    GetObject()->GetWorldCorners(corners);
    Vector2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace Engine
