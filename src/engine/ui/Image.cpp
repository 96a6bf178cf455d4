/*
 * Turns an image into triangles for the draw list. Populate fits the rectangle with DrawRect,
 * drops empty or transparent results and picks a builder by type. The builders work in local
 * space, map their points through context.toScreen, and take the colour from FinalColor and the
 * texture from DrawTexture, which swaps in the grey variant. Without a sprite the texture is null
 * and the coordinates are plain; only the sliced builder needs a sprite. The names that select
 * grey live in one set shared by all images.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/templates/Fields.h"

namespace Engine {

namespace {

constexpr float PI = 3.14159265358979f;

// A function-local static is built on first use, so names can be added even during static
// initialisation. The transparent comparator lets find take a string_view without making a string.
std::set<std::string, std::less<>>& GreyMaterials() {
    static std::set<std::string, std::less<>> names{"grey"};
    return names;
}

// The point of the unit square's edge seen from its centre at this angle (radians).
Vector2 EdgePoint(float angle) {
    Vector2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the circle point out to the square: at 45 degrees
    // both are about 0.707, giving (1, 1). A unit vector has one component of at least that size,
    // so m is never zero.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * 0.5f / m, 0.5f + d.y * 0.5f / m};
}

}  // namespace

void Image::AddGreyscaleMaterial(std::string name) { GreyMaterials().insert(std::move(name)); }

bool Image::IsGreyscaleMaterial(std::string_view name) {
    return !name.empty() && GreyMaterials().find(name) != GreyMaterials().end();
}

void Image::SetNativeSize() {
    if (sprite) GetObject()->SetSize(sprite->Size());
}

std::shared_ptr<Texture> Image::DrawTexture() const {
    if (!sprite || !sprite->texture) return nullptr;
    return IsGreyscale() ? sprite->texture->Greyscale() : sprite->texture;
}

Rect Image::DrawRect(const Rect& rect) const {
    // Empty sides would break the ratios below, and a sliced panel is meant to fill its whole
    // rectangle.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || rect.width <= 0 ||
        rect.height <= 0 || type == Type::Sliced)
        return rect;
    // Shrink one side to the sprite's aspect; the pivot stays where it was.
    Vector2 pivot = GetObject()->pivot;
    float spriteRatio = sprite->rect.width / sprite->rect.height;
    float rectRatio = rect.width / rect.height;
    Rect r = rect;
    // A 200 by 100 sprite in a 100 by 100 rectangle has ratio 2 against 1: the height becomes 50,
    // and a pivot.y of 0.5 moves y up by 25.
    if (spriteRatio > rectRatio) {
        r.height = rect.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

void Image::Populate(DrawList& list, const GraphicContext& context) {
    Rect r = DrawRect(context.rect);
    if (r.width <= 0 || r.height <= 0) return;
    if (FinalColor(context).a <= 0) return;
    switch (type) {
        case Type::Simple: PopulateSimple(list, context, r); break;
        case Type::Sliced:
            // This test also guarantees PopulateSliced its sprite, which it dereferences
            // unchecked.
            if (sprite && !sprite->border.IsZero())
                PopulateSliced(list, context, r);
            else
                PopulateSimple(list, context, r);
            break;
        case Type::Filled:
            if (fillMethod == FillMethod::Radial360)
                PopulateRadial(list, context, r);
            else
                PopulateBar(list, context, r);
            break;
    }
}

void Image::PopulateSimple(DrawList& list, const GraphicContext& context, const Rect& r) {
    const Vector2 corners[4] = {context.toScreen.Apply({r.x, r.y}), context.toScreen.Apply({r.x, r.y + r.height}),
                                context.toScreen.Apply({r.x + r.width, r.y + r.height}),
                                context.toScreen.Apply({r.x + r.width, r.y})};
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    list.AddQuad(DrawTexture(), corners, uv, FinalColor(context));
}

void Image::PopulateSliced(DrawList& list, const GraphicContext& context, const Rect& r) {
    SpriteBorder b = sprite->border;
    float w = std::max(sprite->rect.width, 1.0f), h = std::max(sprite->rect.height, 1.0f);
    // Borders wider than the rectangle shrink in proportion instead of overlapping.
    float sx = b.left + b.right > r.width ? r.width / (b.left + b.right) : 1.0f;
    float sy = b.bottom + b.top > r.height ? r.height / (b.bottom + b.top) : 1.0f;
    // Borders of 30 and 30 in a width of 40 scale by 40 / 60 to 20 each, so both inner lines meet
    // at 20 and the middle column is empty.
    const float xs[4] = {r.x, r.x + b.left * sx, r.x + r.width - b.right * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.bottom * sy, r.y + r.height - b.top * sy, r.y + r.height};
    // Texture fractions use the unscaled borders, so a shrunken corner still shows its whole
    // border.
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[4] = {0, b.bottom / h, 1 - b.top / h, 1};
    Color32 c = Color32::From(FinalColor(context));
    Vertex vertices[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vertices[j * 4 + i] = {context.toScreen.Apply({xs[i], ys[j]}), c, sprite->UvAt({us[i], vs[j]})};
    // Nine patches of two triangles take 54 indices; without the centre only 48 are used, and n
    // carries the real count.
    std::uint32_t indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // The patch's lower-left vertex in a grid four wide; k + 4 is the one above it.
            auto k = static_cast<std::uint32_t>(j * 4 + i);
            for (std::uint32_t idx : {k, k + 4, k + 5, k, k + 5, k + 1}) indices[n++] = idx;
        }
    list.AddTriangles(DrawTexture(), std::span(vertices), std::span(indices, static_cast<size_t>(n)));
}

void Image::PopulateBar(DrawList& list, const GraphicContext& context, const Rect& r) {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // Corners of the filled part in unit coordinates. They drive both position and texture, so the
    // bar uncovers the sprite instead of squeezing it: 0.3 from the right covers x from 0.7 to 1.
    Vector2 lo{0, 0}, hi{1, 1};
    bool fromFar = fillOrigin == 1;  // right, or top
    if (fillMethod == FillMethod::Horizontal) {
        if (fromFar) lo.x = 1 - amount; else hi.x = amount;
    } else {
        if (fromFar) lo.y = 1 - amount; else hi.y = amount;
    }
    Color32 c = Color32::From(FinalColor(context));
    auto at = [&](Vector2 n) {
        return Vertex{context.toScreen.Apply({r.x + n.x * r.width, r.y + n.y * r.height}), c,
                      sprite ? sprite->UvAt(n) : Vector2{n.x, 1 - n.y}};
    };
    const Vertex quad[4] = {at(lo), at({lo.x, hi.y}), at(hi), at({hi.x, lo.y})};
    static constexpr std::uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(DrawTexture(), quad, INDICES);
}

void Image::PopulateRadial(DrawList& list, const GraphicContext& context, const Rect& r) {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    static constexpr float START_DEGREES[4] = {270, 0, 90, 180};  // bottom, right, top, left
    float start = START_DEGREES[std::clamp(fillOrigin, 0, 3)] * PI / 180;
    // Angles grow anticlockwise, so a clockwise sweep is negative: a quarter from the top runs
    // from 90 degrees to 0.
    float sweep = amount * 2 * PI * (fillClockwise ? -1.0f : 1.0f);

    // A fan from the centre through the swept edge points, with the corners passed on the way.
    std::vector<Vector2> edge{EdgePoint(start)};
    std::vector<float> cornerOffsets;
    for (int k = 0; k < 4; ++k) {
        float corner = (45.0f + 90.0f * static_cast<float>(k)) * PI / 180;
        float offset = fillClockwise ? start - corner : corner - start;
        // fmod keeps the sign of its input, so two full turns are added first: clockwise from 90
        // to the corner at 315 is -225, which becomes 135.
        offset = std::fmod(offset + 4 * PI, 2 * PI);
        // A corner lying on either end of the sweep is skipped, as it would repeat an edge point
        // and add an empty triangle.
        if (offset > 1e-5f && offset < std::fabs(sweep) - 1e-5f) cornerOffsets.push_back(offset);
    }
    // Corners were collected by angle, but the fan needs them in the order the sweep meets them.
    std::sort(cornerOffsets.begin(), cornerOffsets.end());
    for (float offset : cornerOffsets) edge.push_back(EdgePoint(start + (fillClockwise ? -offset : offset)));
    edge.push_back(EdgePoint(start + sweep));

    Color32 c = Color32::From(FinalColor(context));
    auto at = [&](Vector2 n) {
        return Vertex{context.toScreen.Apply({r.x + n.x * r.width, r.y + n.y * r.height}), c,
                      sprite ? sprite->UvAt(n) : Vector2{n.x, 1 - n.y}};
    };
    std::vector<Vertex> vertices{at({0.5f, 0.5f})};
    for (auto& p : edge) vertices.push_back(at(p));
    std::vector<std::uint32_t> indices;
    // Vertex 0 is the centre, and each neighbouring pair of edge points closes a triangle. A
    // quarter from the top has three edge points, so two triangles.
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    list.AddTriangles(DrawTexture(), vertices, indices);
}

void Image::Bind(Fields& f) {
    Graphic::Bind(f);
    f("sprite", sprite);
    f("type", type);
    f("preserveAspect", preserveAspect);
    f("fillCenter", fillCenter);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("fillAmount", fillAmount);
    f("material", material);
}

}  // namespace Engine
