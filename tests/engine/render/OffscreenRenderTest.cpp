/*
 * Draws small DrawLists through OffscreenRenderer without a window and checks the picture by
 * reading pixels back. A test fills a list, hands it to Draw, in some cases after Clear and before
 * Present, and then probes with PixelAt, where y grows upward as it does in the list. The earlier
 * tests compare a few chosen pixels against known colours with a small tolerance. The last two
 * draw the same list through two renderers with different drawing paths switched off and demand
 * equal pixels, so they need no expected picture of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

constexpr Color32 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255},
    BLACK{0, 0, 0, 255};

::testing::AssertionResult Near(Color32 got, Color32 want) {
    // The channels widen to int before the subtraction, so 3 against 5 gives 2 and cannot wrap as
    // unsigned bytes would.
    auto off = [](int a, int b) { return a > b ? a - b : b - a; };
    // Up to 2 steps of rounding are forgiven in each colour channel. Alpha is left out of the
    // comparison and of the message below.
    if (off(got.r, want.r) <= 2 && off(got.g, want.g) <= 2 && off(got.b, want.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// One expected pixel, with x and y counted from the lower left corner of the picture.
struct Probe {
    int x, y;
    Color32 want;
};

// A wrong pixel is reported with its position and the rest are still checked, because EXPECT does
// not leave the loop.
void ExpectPixels(OffscreenRenderer& r, std::initializer_list<Probe> probes) {
    for (auto [x, y, want] : probes) EXPECT_TRUE(Near(r.PixelAt(x, y), want)) << "at " << x << "," << y;
}

TEST(OffscreenRender, ColouredQuadsLandWhereTheYUpDrawListPutsThem) {
    OffscreenRenderer r(200, 100);
    DrawList list;
    list.AddRect({0, 0, 50, 50}, {1, 0, 0, 1});     // lower left
    list.AddRect({150, 50, 50, 50}, {0, 0, 1, 1});  // upper right
    list.AddRect({80, 20, 40, 60}, {0, 1, 0, 1});
    // Half of white over pure green gives 255 * 0.5 = 127.5 in red and blue, while green stays at
    // 255. That is the {128, 255, 128} probed at (85, 25).
    list.AddRect({80, 20, 20, 20}, {1, 1, 1, 0.5f});  // half white over green
    r.Clear(Color::Black());
    r.Draw(list);
    r.Present();
    // Probes sit on both sides of an edge: (45, 45) is inside the red square that ends at 50, (55,
    // 5) is past it. A flipped y axis would put red at (5, 55), which must be black.
    ExpectPixels(r, {{5, 5, RED}, {45, 45, RED}, {55, 5, BLACK}, {5, 55, BLACK}, {195, 95, BLUE}, {155, 55, BLUE},
                     {195, 5, BLACK}, {110, 70, GREEN}, {85, 25, {128, 255, 128, 255}}, {125, 50, BLACK}});
}

TEST(OffscreenRender, TexturedQuadShowsTheTopRowOfTheTextureAtTheTop) {
    // Quadrants: red green on the top half, blue white below.
    std::vector<std::uint8_t> pixels;
    const Color32 quadrants[4] = {RED, GREEN, BLUE, WHITE};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Integer division turns a 4 x 4 position into a quadrant number: x = 3, y = 1 gives
            // (1 / 2) * 2 + 3 / 2 = 1, green. Row y = 0 comes first in the pixel data and is the
            // top of the picture.
            Color32 c = quadrants[(y / 2) * 2 + x / 2];
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    auto texture = std::make_shared<Texture>(4, 4, std::move(pixels));
    OffscreenRenderer r(100, 100);
    DrawList list;
    // Corners run lower left, upper left, upper right, lower right, and the uv rectangle is laid
    // over them in that order.
    const Vector2 corners[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    list.AddQuad(texture, corners, {0, 0, 1, 1}, Color::White());
    r.Clear(Color::Black());
    r.Draw(list);
    ExpectPixels(r, {{20, 80, RED}, {80, 80, GREEN}, {20, 20, BLUE}, {80, 20, WHITE}});

    // Vertex colour tints, and a sub-rectangle of uv picks one texel.
    list.Clear();
    // The uv rectangle starts at the middle of both axes, which is the white quadrant at the lower
    // right. White times the red tint is red, whereas green or blue times red would be black, so a
    // wrong quadrant shows up. The quad covers the whole picture, hence no Clear before it.
    list.AddQuad(texture, corners, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 0, 1});
    r.Draw(list);
    ExpectPixels(r, {{50, 50, RED}, {5, 95, RED}});
}

TEST(OffscreenRender, ClipRectanglesNestAndHideWhatLiesOutside) {
    OffscreenRenderer r(100, 100);
    DrawList list;
    list.PushClip({10, 10, 50, 50});
    list.PushClip({30, 0, 100, 100});  // intersected: x 30..60, y 10..60
    list.AddRect({0, 0, 100, 100}, {1, 0, 0, 1});
    list.PopClip();
    list.PopClip();
    // Drawn after both clips are popped. It lies outside either of them, so it appears only if
    // PopClip really restores the unclipped state.
    list.AddRect({90, 90, 10, 10}, {0, 0, 1, 1});
    // The clipped and the unclipped rectangle cannot share a command, since each command needs its
    // own clip.
    ASSERT_EQ(list.Commands().size(), 2u);
    r.Clear(Color::Black());
    r.Draw(list);
    // Each black probe near the clip breaks one side of the intersection. (25, 15) is inside the
    // first clip only and (35, 5) inside the second only, so a clip that replaced its parent
    // instead of narrowing it would fail.
    ExpectPixels(r, {{35, 15, RED}, {55, 55, RED}, {25, 15, BLACK}, {35, 5, BLACK}, {35, 65, BLACK}, {65, 30, BLACK},
                     {95, 95, BLUE}});
}

TEST(OffscreenRender, ChangedTexturePixelsAreDrawnAgain) {
    // One colour (filled) and two colours side by side (sampled, its tint kept between frames).
    auto solid = [](Color c) { return Texture::Solid(4, 4, c)->Pixels(); };
    // Fills 16 texels row by row. i % 4 is the column, so columns 0 and 1 take the left colour and
    // 2 and 3 the right.
    auto halves = [](Color32 left, Color32 right) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 16; ++i) {
            Color32 c = i % 4 < 2 ? left : right;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
        return pixels;
    };
    // The expected colours are those of the left half, where the probe is.
    struct Case {
        std::vector<std::uint8_t> before, after;
        Color32 leftBefore, leftAfter;
    } cases[] = {{solid({1, 0, 0, 1}), solid({0, 1, 0, 1}), RED, GREEN},
                 {halves(RED, BLUE), halves(GREEN, BLUE), RED, GREEN}};
    for (auto& c : cases) {
        auto texture = std::make_shared<Texture>(4, 4, c.before);
        OffscreenRenderer r(10, 10);
        DrawList list;
        const Vector2 corners[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
        list.AddQuad(texture, corners, {0, 0, 1, 1}, Color::White());
        r.Draw(list);
        r.Present();
        // The centre of pixel 2 falls at 2.5 / 10 * 4 = 1.0 texels, between columns 0 and 1. Both
        // have the left colour, so smoothing cannot mix in the right one.
        ExpectPixels(r, {{2, 5, c.leftBefore}});
        // The texture object and the list stay the same and only the pixels change. A renderer
        // that recognised textures by address alone would go on showing the old colour here.
        texture->SetPixels(c.after);
        r.Draw(list);
        r.Present();
        ExpectPixels(r, {{2, 5, c.leftAfter}});
    }
}

TEST(OffscreenRender, SavesAPngThatDecodesToTheSamePixels) {
    OffscreenRenderer r(30, 20);
    DrawList list;
    // Covers y 0 to 10 of 20, the lower half, leaving the red of Clear above it.
    list.AddRect({0, 0, 30, 10}, {0, 0, 1, 1});
    r.Clear({1, 0, 0, 1});
    r.Draw(list);
    auto path = std::filesystem::temp_directory_path() / "wg_offscreen_test.png";
    ASSERT_TRUE(r.SavePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = Texture::Decode(bytes);
    ASSERT_EQ(decoded->Width(), 30);
    // Rows of a decoded picture count downward, unlike the renderer's. Row 2 is therefore the red
    // top and row 17 the blue bottom, which proves that saving flips the picture once.
    EXPECT_TRUE(Near(decoded->PixelAt(5, 2), RED));     // top rows of the file
    EXPECT_TRUE(Near(decoded->PixelAt(5, 17), BLUE));  // the bottom band
    std::filesystem::remove(path);
    // A path that cannot be written is reported by the return value, not by an exception.
    EXPECT_FALSE(r.SavePng("/nonexistent-dir/x.png"));
}

// A gradient texture with a soft alpha edge, so that sampling and blending both show.
std::shared_ptr<Texture> Gradient(int w, int h, bool opaque) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance in texels to the nearest border, 0 on the border itself.
            int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            // The soft version steps through alpha 40, 110 and 180 on its three outer rings and is
            // 255 from the fourth inward.
            auto alpha = static_cast<std::uint8_t>(opaque || edge >= 3 ? 255 : 40 + edge * 70);
            // Red runs from 0 at the left to 255 at the right. The max keeps a texture one texel
            // wide or high from dividing by zero.
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1)),
                                         static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1)), 90, alpha});
        }
    return std::make_shared<Texture>(w, h, std::move(pixels));
}

// Everything a frame holds: opaque and translucent fills on whole and fractional pixels, tints, whole and partial textures at odd sizes and
// fractional positions, clips, and triangles between the rectangles.
void BuildMixedFrame(DrawList& list) {
    auto opaque = Gradient(16, 16, true), soft = Gradient(24, 12, false);
    // Takes an upright rectangle and lists its corners from the lower left by way of the upper
    // left, the order AddQuad is given elsewhere here.
    auto quad = [&](const std::shared_ptr<Texture>& t, Rect r, Rect uv, Color c) {
        const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        list.AddQuad(t, corners, uv, c);
    };
    list.AddRect({0, 0, 300, 200}, {0.9f, 0.95f, 0.85f, 1});
    // An atlas whose left half is flat white beside a gradient: a flat region fills, its edge must not.
    std::vector<std::uint8_t> atlasPixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            atlasPixels.insert(atlasPixels.end(), {255, static_cast<std::uint8_t>(x < 8 ? 255 : x * 10), 255, 255});
    auto atlas = std::make_shared<Texture>(16, 8, std::move(atlasPixels));
    // A uv width of 0.25 on 16 texels covers columns 0 to 3, well inside the flat white half.
    quad(atlas, {230, 100, 60, 40}, {0, 0, 0.25f, 1}, {0.3f, 0.6f, 0.9f, 1});
    // Columns 4 to 7, also white, but this region ends where column 8 begins with green at 80.
    // Smooth sampling at that edge can reach the neighbour, so it may not be treated as one flat
    // colour.
    quad(atlas, {230, 150, 60, 40}, {0.25f, 0, 0.25f, 1}, {0.3f, 0.6f, 0.9f, 1});
    quad(atlas, {240, 100, 13, 7}, {0.125f, 0.25f, 0.125f, 0.5f}, Color::White());
    list.AddRect({10.25f, 10.5f, 40.5f, 20.75f}, {0.2f, 0.6f, 0.4f, 1});
    list.AddRect({30.5f, 20.5f, 50, 30}, {1, 0.4f, 0.3f, 0.5f});
    quad(opaque, {100, 10, 16, 16}, {0, 0, 1, 1}, Color::White());
    quad(opaque, {120.4f, 10.6f, 37.3f, 23.9f}, {0, 0, 1, 1}, Color::White());
    // Takes 8 x 8 texels from the middle of the texture and spreads them over 32 x 32 pixels, with
    // a translucent tint.
    quad(opaque, {160, 10, 32, 32}, {0.25f, 0.25f, 0.5f, 0.5f}, {0.5f, 1, 0.8f, 0.7f});
    quad(soft, {200, 10, 24, 12}, {0, 0, 1, 1}, Color::White());
    quad(soft, {200.5f, 40.25f, 61, 29}, {0, 0, 1, 1}, {0.3f, 0.5f, 1, 0.9f});
    quad(soft, {10, 60, 48, 24}, {1.0f / 3, 0, 0.5f, 1}, Color::White());
    quad(opaque, {70, 60, 20, 20}, {0.1f, 0.1f, 0.33f, 0.4f}, Color::White());  // not whole texels
    const Vector2 slanted[4] = {{100, 60}, {110, 90}, {150, 95}, {140, 62}};
    list.AddQuad(opaque, slanted, {0, 0, 1, 1}, Color::White());
    // Each corner has its own colour and alpha, so both are interpolated across the triangle.
    // There is no texture, hence the equal uv values.
    const Vertex tri[3] = {{{160, 60}, {20, 40, 200, 200}, {0, 0}}, {{190, 100}, {200, 40, 20, 255}, {0, 0}},
                           {{230, 60}, {20, 200, 40, 128}, {0, 0}}};
    const std::uint32_t triIdx[3] = {0, 1, 2};
    list.AddTriangles(nullptr, tri, triIdx);
    list.AddRect({170, 62, 30, 10}, {0, 0, 0, 0.3f});  // over the triangle: order must hold
    list.PushClip({20.5f, 110, 120, 60.5f});
    for (int i = 0; i < 8; ++i) {
        // The quads overlap and march from x = 5 to x = 140.1, crossing both sides of the clip at
        // 20.5 and 140.5. Textures alternate and alpha falls from 1 to 0.44, so each result
        // depends on drawing order.
        quad(i % 2 ? soft : opaque, {5.0f + i * 19.3f, 100.0f + i * 3.1f, 30, 30}, {0, 0, 1, 1},
             {1, 1 - i * 0.1f, 1, 1 - i * 0.08f});
    }
    list.AddRect({0, 140, 60, 40}, {0.9f, 0.2f, 0.2f, 1});  // cut by the clip
    list.PopClip();
    list.AddRect({250, 150, 60, 60}, {0.1f, 0.1f, 0.8f, 1});  // off the edge, after clipped triangles
}

TEST(OffscreenRender, DirectFillsDrawExactlyWhatTheTrianglesDraw) {
    DrawList list;
    BuildMixedFrame(list);
    OffscreenRenderer fast(300, 200), plain(300, 200);
    // Each renderer has a different shortcut turned off, so a shortcut that strays from plain
    // triangles by one step in one channel shows as a difference.
    fast.SetBlitQuads(false);
    plain.SetFillRects(false);
    for (auto* r : {&fast, &plain}) {
        r->Clear({0.1f, 0.1f, 0.1f, 1});
        r->Draw(list);
        r->Present();
    }
    int differing = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            Color32 a = fast.PixelAt(x, y), b = plain.PixelAt(x, y);
            // The largest gap over all four channels, alpha included, with no tolerance.
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (d == 0) continue;
            // The old value of the counter is tested, so the position is noted for the first
            // differing pixel only.
            if (differing++ == 0) firstX = x, firstY = y;
            worst = std::max(worst, d);
        }
    EXPECT_EQ(differing, 0) << "worst channel difference " << worst << ", first at " << firstX << "," << firstY;
}

// Six indices that are no quad's two halves: a radial fill at its start repeats a corner, and
// its later pieces are triangles that share no edge. Drawn as the triangles they are.
TEST(OffscreenRender, TrianglePairsThatAreNoRectangleAreDrawnAsTriangles) {
    const Color32 teal{30, 160, 160, 255};
    const Vertex corners[6] = {{{20, 20}, teal, {0, 0}}, {{60, 20}, teal, {1, 0}}, {{60, 60}, teal, {1, 1}},
                               {{20, 60}, teal, {0, 1}}, {{70, 10}, teal, {0, 0}}, {{75, 30}, teal, {0, 0}}};
    // Both lists mention corners 0 to 3, which form a full 40 x 40 square. In the first, triangle
    // 0, 0, 1 has no area and 0, 2, 3 covers just the upper left half. A shortcut that looked at
    // the corners without checking the halves would fill the whole square.
    const std::vector<std::uint32_t> cases[] = {{0, 0, 1, 0, 2, 3}, {0, 1, 2, 3, 4, 5}};
    for (const auto& indices : cases) {
        DrawList list;
        list.AddTriangles(nullptr, corners, indices);
        OffscreenRenderer fast(80, 80), plain(80, 80);
        plain.SetFillRects(false);
        for (auto* r : {&fast, &plain}) {
            r->Clear(Color::Black());
            r->Draw(list);
            r->Present();
        }
        // Every fourth pixel in both directions gives 400 probes. The message ends with the second
        // index, 0 for the first list and 1 for the second, to tell them apart.
        for (int y = 0; y < 80; y += 4)
            for (int x = 0; x < 80; x += 4)
                EXPECT_EQ(fast.PixelAt(x, y), plain.PixelAt(x, y)) << x << "," << y << " of " << indices[1];
    }
}

}  // namespace
}  // namespace Engine
