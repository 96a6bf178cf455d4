#pragma once

#include "engine/core/Vector2.h"

namespace Engine {

class Object;

// Screen points against object rectangles. World space is screen pixels, so no camera is needed.
class RectTransformUtility {
public:
    // The point in the object's local space (pivot at the origin). False, and the
    // output untouched, when there is no object or its map to the screen is degenerate.
    static bool ScreenPointToLocalPointInRectangle(const Object* rect, Vector2 screenPoint, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const Object* rect, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector2 world) { return world; }
};

}  // namespace Engine
