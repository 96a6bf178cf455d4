#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

TEST(SurfaceRaster, SmallSpriteStretchedOverTheScreenIsAUniformDim) {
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

// Each texel a different opaque colour, so that any pixel tells which texel it shows.
std::shared_ptr<Texture> Numbered(int w, int h) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 77, 255});
    return std::make_shared<Texture>(w, h, std::move(pixels));
}

TEST(SurfaceRaster, TexelsLandOnThePixelsTheyCover) {
    // A w x h texture drawn from (left, top) in target pixels, y down, `scale` pixels per texel;
    // the last one is a big texture drawn small.
    struct Case {
        float left, top, scale;
        int w, h;
    } cases[] = {{10, 20, 1, 12, 9},
                 {10.25f, 20.4f, 1, 12, 9},
                 {10, 20, 2, 12, 9},
                 {9.5f, 20, 3, 12, 9},
                 {10, 20, 1.0f / 16, 128, 96}};
    for (auto [left, top, scale, tw, th] : cases) {
        auto texture = Numbered(tw, th);
        OffscreenRenderer r(80, 60);
        DrawList list;
        Quad(list, texture, {left, 60 - top - th * scale, tw * scale, th * scale}, {0, 0, 1, 1},
             Color::White());
        r.Clear(Color::Black());
        r.Draw(list);
        int wrong = 0;
        for (int py = 0; py < 60; ++py)
            for (int px = 0; px < 80; ++px) {
                // The texel under the pixel's centre, if any.
                float tx = (px + 0.5f - left) / scale, ty = (py + 0.5f - top) / scale;
                Color32 want{0, 0, 0, 255};
                if (tx >= 0 && ty >= 0 && tx < tw && ty < th)
                    want = texture->PixelAt(static_cast<int>(tx), static_cast<int>(ty));
                wrong += !(r.PixelAt(px, 59 - py) == want);
            }
        EXPECT_EQ(wrong, 0) << "at " << left << "," << top << " scale " << scale;
    }
}

// Shapes that share edges, filled with half-transparent white over black: every pixel
// whose centre lies inside must be blended exactly once (128), every other one not at all.
TEST(SurfaceRaster, ShapesSharingEdgesCoverEachPixelOnce) {
    auto half = Texture::Solid(2, 2, {1, 1, 1, 0.5f});
    const float x0 = 10.3f, x1 = 90.6f, y0 = 10.7f, y1 = 80.2f, cx = 50.3f, cy = 50.2f, radius = 30.1f;
    auto inRect = [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    auto inDiamond = [&](float x, float y) { return std::abs(x - cx) + std::abs(y - cy) < radius; };
    auto vertex = [](float x, float y, float u, float v) {
        return Vertex{{x, y}, {255, 255, 255, 255}, {u, v}};
    };
    struct Case {
        const char* name;
        std::function<void(DrawList&)> draw;
        std::function<bool(float, float)> inside;  // y up
    } cases[] = {
        {"nine slices",
         [&](DrawList& list) {
             const float xs[4] = {x0, 20.45f, 70.55f, x1}, ys[4] = {y0, 25.5f, 60.05f, y1};
             for (int j = 0; j < 3; ++j)
                 for (int i = 0; i < 3; ++i)
                     Quad(list, half, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {0, 0, 1, 1},
                          Color::White());
         },
         inRect},
        {"fan of four triangles",
         [&](DrawList& list) {
             const Vertex v[5] = {vertex(cx, cy, 0.5f, 0.5f), vertex(x0, y0, 0, 1), vertex(x0, y1, 0, 0),
                                  vertex(x1, y1, 1, 0), vertex(x1, y0, 1, 1)};
             const std::uint32_t idx[12] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
             list.AddTriangles(half, v, idx);
         },
         inRect},
        {"diamond of two triangles",
         [&](DrawList& list) {
             const Vertex v[4] = {vertex(cx - radius, cy, 0, 0.5f), vertex(cx, cy + radius, 0.5f, 0),
                                  vertex(cx + radius, cy, 1, 0.5f), vertex(cx, cy - radius, 0.5f, 1)};
             const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
             list.AddTriangles(half, v, idx);
         },
         inDiamond},
        {"diamond cut by a clip",
         [&](DrawList& list) {
             list.PushClip({0, 0, 50, 100});
             const Vertex v[4] = {vertex(cx - radius, cy, 0, 0.5f), vertex(cx, cy + radius, 0.5f, 0),
                                  vertex(cx + radius, cy, 1, 0.5f), vertex(cx, cy - radius, 0.5f, 1)};
             const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
             list.AddTriangles(half, v, idx);
             list.PopClip();
         },
         [&](float x, float y) { return inDiamond(x, y) && x < 50; }},
    };
    for (const auto& c : cases) {
        OffscreenRenderer r(100, 100);
        DrawList list;
        c.draw(list);
        r.Clear(Color::Black());
        r.Draw(list);
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                int want = c.inside(x + 0.5f, y + 0.5f) ? 128 : 0;
                if (std::abs(r.PixelAt(x, y).r - want) <= 1) continue;
                if (wrong++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(wrong, 0) << c.name << ", first at " << firstX << "," << firstY;
    }
}

}  // namespace
}  // namespace Engine
