/*
 * Converts between a sprite's own space, y up, and texture space, y down, and wraps a whole
 * texture as a sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace Engine {

Vector2 Sprite::UvAt(Vector2 normalized) const {
    float tw = texture && texture->Width() > 0 ? static_cast<float>(texture->Width()) : 1.0f;
    float th = texture && texture->Height() > 0 ? static_cast<float>(texture->Height()) : 1.0f;
    if (!texture) return {normalized.x, 1 - normalized.y};
    // For rect (64, 0, 32, 32) in a 128x128 texture, (0, 1) maps to (0.5, 0) and (1, 0) to (0.75,
    // 0.25).
    return {(rect.x + normalized.x * rect.width) / tw, (rect.y + (1 - normalized.y) * rect.height) / th};
}

Rect Sprite::UvRect() const {
    Vector2 topLeft = UvAt({0, 1});
    Vector2 bottomRight = UvAt({1, 0});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name.empty() && texture ? texture->Name() : std::move(name);
    // Sizes are read before the pointer is moved from below.
    if (texture) sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace Engine
