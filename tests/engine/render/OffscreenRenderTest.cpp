#include <gtest/gtest.h>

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
    auto off = [](int a, int b) { return a > b ? a - b : b - a; };
    if (off(got.r, want.r) <= 2 && off(got.g, want.g) <= 2 && off(got.b, want.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

struct Probe {
    int x, y;
    Color32 want;
};

void ExpectPixels(OffscreenRenderer& r, std::initializer_list<Probe> probes) {
    for (auto [x, y, want] : probes) EXPECT_TRUE(Near(r.PixelAt(x, y), want)) << "at " << x << "," << y;
}

TEST(OffscreenRender, ColouredQuadsLandWhereTheYUpDrawListPutsThem) {
    OffscreenRenderer r(200, 100);
    DrawList list;
    list.AddRect({0, 0, 50, 50}, {1, 0, 0, 1});     // lower left
    list.AddRect({150, 50, 50, 50}, {0, 0, 1, 1});  // upper right
    list.AddRect({80, 20, 40, 60}, {0, 1, 0, 1});
    list.AddRect({80, 20, 20, 20}, {1, 1, 1, 0.5f});  // half white over green
    r.Clear(Color::Black());
    r.Draw(list);
    r.Present();
    ExpectPixels(r, {{5, 5, RED}, {45, 45, RED}, {55, 5, BLACK}, {5, 55, BLACK}, {195, 95, BLUE}, {155, 55, BLUE},
                     {195, 5, BLACK}, {110, 70, GREEN}, {85, 25, {128, 255, 128, 255}}, {125, 50, BLACK}});
}

TEST(OffscreenRender, TexturedQuadShowsTheTopRowOfTheTextureAtTheTop) {
    // Quadrants: red green on the top half, blue white below.
    std::vector<std::uint8_t> pixels;
    const Color32 quadrants[4] = {RED, GREEN, BLUE, WHITE};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            Color32 c = quadrants[(y / 2) * 2 + x / 2];
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    auto texture = std::make_shared<Texture>(4, 4, std::move(pixels));
    OffscreenRenderer r(100, 100);
    DrawList list;
    const Vector2 corners[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    list.AddQuad(texture, corners, {0, 0, 1, 1}, Color::White());
    r.Clear(Color::Black());
    r.Draw(list);
    ExpectPixels(r, {{20, 80, RED}, {80, 80, GREEN}, {20, 20, BLUE}, {80, 20, WHITE}});

    // Vertex colour tints, and a sub-rectangle of uv picks one texel.
    list.Clear();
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
    list.AddRect({90, 90, 10, 10}, {0, 0, 1, 1});
    ASSERT_EQ(list.Commands().size(), 2u);
    r.Clear(Color::Black());
    r.Draw(list);
    ExpectPixels(r, {{35, 15, RED}, {55, 55, RED}, {25, 15, BLACK}, {35, 5, BLACK}, {35, 65, BLACK}, {65, 30, BLACK},
                     {95, 95, BLUE}});
}

TEST(OffscreenRender, ChangedTexturePixelsAreUploadedAgain) {
    auto texture = Texture::Solid(4, 4, {1, 0, 0, 1});
    OffscreenRenderer r(10, 10);
    DrawList list;
    const Vector2 corners[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    list.AddQuad(texture, corners, {0, 0, 1, 1}, Color::White());
    r.Draw(list);
    ExpectPixels(r, {{5, 5, RED}});
    texture->SetPixels(Texture::Solid(4, 4, {0, 1, 0, 1})->Pixels());
    r.Draw(list);
    ExpectPixels(r, {{5, 5, GREEN}});
}

TEST(OffscreenRender, SavesAPngThatDecodesToTheSamePixels) {
    OffscreenRenderer r(30, 20);
    DrawList list;
    list.AddRect({0, 0, 30, 10}, {0, 0, 1, 1});
    r.Clear({1, 0, 0, 1});
    r.Draw(list);
    auto path = std::filesystem::temp_directory_path() / "wg_offscreen_test.png";
    ASSERT_TRUE(r.SavePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = Texture::Decode(bytes);
    ASSERT_EQ(decoded->Width(), 30);
    EXPECT_TRUE(Near(decoded->PixelAt(5, 2), RED));     // top rows of the file
    EXPECT_TRUE(Near(decoded->PixelAt(5, 17), BLUE));  // the bottom band
    std::filesystem::remove(path);
    EXPECT_FALSE(r.SavePng("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace Engine
