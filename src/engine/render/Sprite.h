#pragma once

#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace Engine {

class Texture;

// 9-slice insets in pixels.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of a texture. `rect` is in texture pixels with (x, y) its top-left
// corner, y down, as atlas files write it.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    SpriteBorder border;

    Vector2 Size() const { return {rect.width, rect.height}; }
    // Texture uv of a point given in the sprite's own normalised space:
    // (0, 0) its lower-left corner, (1, 1) its upper-right one.
    Vector2 UvAt(Vector2 normalized) const;
    // The sprite's uv region as DrawList::AddQuad takes it.
    Rect UvRect() const;

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

}  // namespace Engine
