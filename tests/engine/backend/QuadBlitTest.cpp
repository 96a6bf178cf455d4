#include <gtest/gtest.h>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

void Quad(DrawList& list, const std::shared_ptr<Texture>& t, Rect r, Rect uv, Color c) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    list.AddQuad(t, corners, uv, c);
}

// An atlas of clear texels around one small white square, as the UI atlas holds its "white".
std::shared_ptr<Texture> AtlasWithWhite(int w, int h, int x0, int y0, int size) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            std::fill_n(pixels.begin() + (static_cast<ptrdiff_t>(y) * w + x) * 4, 4, 255);
    return std::make_shared<Texture>(w, h, std::move(pixels), "atlas");
}

TEST(QuadBlit, SmallSpriteStretchedOverTheScreenIsAUniformDim) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        Rect uv;
    } cases[] = {{"4x4 texture", Texture::Solid(4, 4, Color::White()), {0, 0, 1, 1}},
                 {"8x8 in an atlas",
                  AtlasWithWhite(1024, 1848, 420, 56, 8),
                  {420 / 1024.0f, 56 / 1848.0f, 8 / 1024.0f, 8 / 1848.0f}}};
    // SDL's own triangles draw the atlas case wrong, which is why such quads never go to it.
    for (const auto& [name, texture, uv] : cases) {
        OffscreenRenderer r;
        DrawList list;
        Quad(list, texture, {0, 0, 1080, 1920}, uv, {0, 0, 0, 0.6f});
        r.Clear(Color::White());
        r.Draw(list);
        r.Present();
        int wrong = 0;
        for (int y = 0; y < 1920; y += 7)
            for (int x = 0; x < 1080; x += 7) {
                Color32 p = r.PixelAt(x, y);
                wrong += std::abs(p.r - 102) > 2 || p.g != p.r || p.b != p.r;
            }
        EXPECT_EQ(wrong, 0) << name;
    }
}

}  // namespace
}  // namespace Engine
