#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/backend/sdl/WindowRenderer.h"
#include "engine/render/DrawList.h"

namespace Engine {
namespace {

// Sets an environment variable for one scope.
struct Env {
    std::string name;
    std::optional<std::string> before;
    Env(const char* n, const char* value) : name(n) {
        if (const char* old = std::getenv(n)) before = old;
        setenv(n, value, 1);
    }
    ~Env() {
        if (before) setenv(name.c_str(), before->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

TEST(WindowRenderer, ChoosesSoftwareWhereOpenGlWouldBeSoftware) {
    std::string why;
    Env unset("WORDGROVE_RENDERER", "");
    EXPECT_EQ(WindowRenderer::Choose(WindowDrawing::Gpu, why), WindowDrawing::Gpu);
    EXPECT_EQ(WindowRenderer::Choose(WindowDrawing::Software, why), WindowDrawing::Software);
    {
        Env soft("LIBGL_ALWAYS_SOFTWARE", "1");
        EXPECT_EQ(WindowRenderer::Choose(WindowDrawing::Auto, why), WindowDrawing::Software);
        EXPECT_NE(why.find("LIBGL_ALWAYS_SOFTWARE"), std::string::npos) << why;
        Env forced("WORDGROVE_RENDERER", "gpu");
        EXPECT_EQ(WindowRenderer::Choose(WindowDrawing::Auto, why), WindowDrawing::Gpu) << "the player's word goes";
    }
    {
        Env off("LIBGL_ALWAYS_SOFTWARE", "0");
        Env forced("WORDGROVE_RENDERER", "software");
        EXPECT_EQ(WindowRenderer::Choose(WindowDrawing::Auto, why), WindowDrawing::Software);
    }
}

Color32 WindowPixel(SDL_Window* window, int x, int yUp) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int row = surface->h - 1 - yUp;
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(row) * surface->pitch +
                    static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel;
    Uint32 value = 0;
    SDL_memcpy(&value, p, surface->format->BytesPerPixel);
    Color32 c;
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
}

// The software window shows exactly the pixels a screenshot of the same frame holds.
TEST(WindowRenderer, SoftwareWindowShowsWhatTheScreenshotShows) {
    std::unique_ptr<WindowRenderer> window;
    try {
        window = std::make_unique<WindowRenderer>("test", 120, 80, false, WindowDrawing::Software);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window here: " << e.what();
    }
    ASSERT_TRUE(window->DrawsInSoftware());
    EXPECT_EQ(window->ScreenSize(), Vector2(120, 80));
    DrawList list;
    list.AddRect({0, 0, 60, 40}, Color{1, 0, 0, 1});
    list.AddRect({30, 20, 60, 40}, Color{0, 0, 1, 0.5f});
    OffscreenRenderer reference(120, 80);
    for (Renderer* r : std::initializer_list<Renderer*>{window.get(), &reference}) {
        r->Clear(Color{1, 1, 1, 1});
        r->Draw(list);
        r->Present();
    }
    for (auto [x, y] : {std::pair{5, 5}, {40, 30}, {80, 50}, {110, 70}}) {
        Color32 want = reference.PixelAt(x, y), got = WindowPixel(window->Window(), x, y);
        EXPECT_EQ(got.r, want.r) << x << "," << y;
        EXPECT_EQ(got.g, want.g) << x << "," << y;
        EXPECT_EQ(got.b, want.b) << x << "," << y;
    }
    EXPECT_FALSE(window->Damaged()) << "presented";
    window->Damage();
    EXPECT_TRUE(window->Damaged()) << "uncovered or resized: the next frame draws";
}

}  // namespace
}  // namespace Engine
