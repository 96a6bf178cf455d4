#pragma once

#include <cstdint>

#include "engine/core/Vector2.h"

namespace Engine {

// Nine-way alignment of text and of a layout's block of children.
enum class TextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0, 0.5 or 1 along x (left to right) and y (bottom to top).
inline Vector2 AnchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    if (i < 0 || i > 8) i = 0;
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

// Insets from the four edges of a rectangle.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

}  // namespace Engine
