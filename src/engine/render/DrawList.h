#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Color32.h"

namespace Engine {

class Texture;

// Screen pixels (origin lower left, y up); uv 0..1 with v = 0 at the top row of the texture.
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
    bool operator==(const Vertex&) const = default;
};

// One batch: triangles that share a texture and a clip rectangle.
struct DrawCommand {
    std::shared_ptr<Texture> texture;  // null: vertex colour only
    std::uint32_t textureVersion = 0;  // the texture's pixels as they were when the list was built
    std::optional<Rect> clip;          // screen pixels, y up; none: the whole screen
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The UI flattened into coloured, textured triangles, built once a frame in draw order.
// Consecutive triangles with the same texture and clip go into one command.
class DrawList {
public:
    void Clear();

    // Clips nest: a pushed rectangle is intersected with the current one.
    void PushClip(Rect clip);
    void PopClip();
    std::optional<Rect> CurrentClip() const;

    // Corners in the order lower left, upper left, upper right, lower right (as
    // Object::GetWorldCorners gives them); uv is the texture's region for the quad
    // with (x, y) its top-left corner in 0..1 texture space.
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 corners[4], Rect uv, Color color);
    // An axis-aligned untextured rectangle.
    void AddRect(Rect rect, Color color);
    // Arbitrary triangles (sliced images, radial fills, glyph runs); indices are
    // relative to the first of `vertices`.
    void AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> vertices,
                      std::span<const std::uint32_t> indices);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    bool Empty() const { return _indices.empty(); }
    // Draws the same pixels as `other`: the same triangles, textures (and their pixels) and clips.
    bool SameAs(const DrawList& other) const;

private:
    DrawCommand& CommandFor(const std::shared_ptr<Texture>& texture);

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<DrawCommand> _commands;
    std::vector<Rect> _clips;
};

}  // namespace Engine
