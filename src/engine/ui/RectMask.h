#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace Engine {

// Clips its own object and everything below it to its rectangle, for drawing and
// for the pointer alike. Under rotation the clip is the rectangle's screen bounds.
class RectMask : public Component {
public:
    // Screen-space bounds of the object's rectangle.
    Rect ScreenRect() const;
};

}  // namespace Engine
