#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace Engine {

class DrawList;

// Where a frame's draw list goes: a window, an off-screen surface, or nowhere.
// Draw lists are in screen pixels, origin lower left, y up.
class Renderer {
public:
    virtual ~Renderer() = default;

    // The size of the screen the draw list is laid out for.
    virtual Vector2 ScreenSize() const = 0;
    virtual void Clear(Color color) = 0;
    virtual void Draw(const DrawList& list) = 0;
    virtual void Present() = 0;
    // The screen lost what was presented last (uncovered, resized): the next frame must
    // draw even when nothing changed. Present clears it.
    virtual bool Damaged() const { return false; }
};

}  // namespace Engine
