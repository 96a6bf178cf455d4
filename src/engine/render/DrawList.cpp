/*
 * Gathers a frame's quads, rectangles and loose triangles into one vertex array and one index
 * array, cut into batches by texture and clip. AddRect goes through AddQuad, and AddQuad through
 * AddTriangles, so the latter is the one place where geometry is stored. It asks CommandFor for
 * the batch to extend, which reads the top of the clip stack; a clip therefore affects only what
 * is added while it is pushed. SameAs compares two finished lists.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>

#include "engine/render/Texture.h"

namespace Engine {

void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clips.clear();
}

void DrawList::PushClip(Rect clip) {
    // The stack holds rectangles already intersected, so the top alone is the effective clip and
    // popping restores the outer one without recomputing.
    _clips.push_back(_clips.empty() ? clip : Rect::Intersect(_clips.back(), clip));
}

void DrawList::PopClip() {
    assert(!_clips.empty() && "PopClip without PushClip");
    if (!_clips.empty()) _clips.pop_back();
}

std::optional<Rect> DrawList::CurrentClip() const {
    if (_clips.empty()) return std::nullopt;
    return _clips.back();
}

DrawCommand& DrawList::CommandFor(const std::shared_ptr<Texture>& texture) {
    auto clip = CurrentClip();
    if (!_commands.empty()) {
        DrawCommand& last = _commands.back();
        // Only the last command may grow: joining an earlier one would change the draw order and
        // break its contiguous index range.
        if (last.texture == texture && last.clip == clip) return last;
    }
    DrawCommand& command = _commands.emplace_back();
    command.texture = texture;
    command.textureVersion = texture ? texture->Version() : 0;
    command.clip = clip;
    // Must be read before the caller appends indices, as the batch starts at the current end of
    // the array.
    command.firstIndex = static_cast<std::uint32_t>(_indices.size());
    return command;
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 corners[4], Rect uv, Color color) {
    Color32 c = Color32::From(color);
    // Tested after rounding to 8 bits, so an alpha of 0.001 (0.755, cut to 0) is dropped too.
    if (c.a == 0) return;
    // uv.y is the top edge, so the lower corners take the larger v.
    const Vertex quad[4] = {
        {corners[0], c, {uv.x, uv.y + uv.height}},
        {corners[1], c, {uv.x, uv.y}},
        {corners[2], c, {uv.x + uv.width, uv.y}},
        {corners[3], c, {uv.x + uv.width, uv.y + uv.height}},
    };
    static constexpr std::uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, quad, INDICES);
}

void DrawList::AddRect(Rect rect, Color color) {
    const Vector2 corners[4] = {
        {rect.x, rect.y}, {rect.x, rect.y + rect.height}, {rect.x + rect.width, rect.y + rect.height},
        {rect.x + rect.width, rect.y}};
    AddQuad(nullptr, corners, {0, 0, 1, 1}, color);
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> vertices,
                            std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3) return;
    // A fully clipped-away batch costs nothing to drop here.
    if (auto clip = CurrentClip(); clip && (clip->width <= 0 || clip->height <= 0)) return;
    DrawCommand& command = CommandFor(texture);
    // Incoming indices count from the batch's own first vertex; with 8 vertices stored, index 2
    // becomes 10.
    auto base = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    // A trailing incomplete triangle is left out: 7 indices give 6.
    size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; ++i) {
        assert(indices[i] < vertices.size());
        // With asserts off, an index out of range falls back to the batch's first vertex instead
        // of reaching into another batch.
        _indices.push_back(base + (indices[i] < vertices.size() ? indices[i] : 0));
    }
    command.indexCount += static_cast<std::uint32_t>(whole);
}

}  // namespace Engine

namespace Engine {

bool DrawList::SameAs(const DrawList& other) const {
    auto sameCommand = [](const DrawCommand& a, const DrawCommand& b) {
        return a.texture == b.texture && a.textureVersion == b.textureVersion && a.clip == b.clip &&
               a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
    };
    // The four-iterator form also compares lengths, so a list that is merely a prefix of the other
    // does not match.
    return std::equal(_commands.begin(), _commands.end(), other._commands.begin(), other._commands.end(), sameCommand) &&
           _indices == other._indices && _vertices == other._vertices;
}

}  // namespace Engine
