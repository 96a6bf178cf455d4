// Off-screen rendering of a full 1080 x 1920 UI frame: ~1,000 sprite quads and text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace {

using namespace Engine;

std::shared_ptr<Texture> Panel() {
    // A soft rounded-looking panel: opaque centre, fading edge.
    const int size = 64;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            pixels.insert(pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(edge >= 4 ? 255 : edge * 60)});
        }
    return std::make_shared<Texture>(size, size, std::move(pixels), "panel");
}

std::shared_ptr<Font> LoadFont() {
    std::ifstream in(std::string(WG_SOURCE_DIR) + "/assets/Resources/Fonts/NotoSans-Bold.ttf", std::ios::binary);
    return Font::FromBytes({std::istreambuf_iterator<char>(in), {}}, "NotoSans-Bold");
}

// 25 x 40 cells of 40 x 45 pixels over the screen, inside a scrolled clip for half of them,
// then 60 text runs.
void BuildFrame(DrawList& list, const std::shared_ptr<Texture>& panel, Font& font) {
    list.Clear();
    list.AddRect({0, 0, 1080, 1920}, Color::FromBytes(0xFF, 0xF8, 0xEC));
    const Color colors[3] = {Color::FromBytes(0x3F, 0xA6, 0x6B), Color::FromBytes(0xFF, 0x7A, 0x59),
                             Color::FromBytes(0x4A, 0x9F, 0xE0)};
    for (int row = 0; row < 40; ++row) {
        if (row == 20) list.PushClip({40, 100, 1000, 800});
        for (int col = 0; col < 25; ++col) {
            float x = 10 + col * 42.5f, y = 10 + row * 47.5f;
            const Vector2 corners[4] = {{x, y}, {x, y + 40}, {x + 38, y + 40}, {x + 38, y}};
            list.AddQuad(panel, corners, {0, 0, 1, 1}, colors[(row + col) % 3]);
        }
    }
    list.PopClip();
    for (int i = 0; i < 60; ++i) {
        auto run = font.Render("WORD " + std::to_string(i % 20), 40);
        float x = 60 + (i % 4) * 250.0f, y = 100 + (i / 4) * 110.0f;
        const Vector2 corners[4] = {{x, y},
                                    {x, y + static_cast<float>(run->Height())},
                                    {x + static_cast<float>(run->Width()), y + static_cast<float>(run->Height())},
                                    {x + static_cast<float>(run->Width()), y}};
        list.AddQuad(run, corners, {0, 0, 1, 1}, Color::FromBytes(0x2B, 0x2D, 0x42));
    }
}

void BM_OffscreenRenderFrame(benchmark::State& state) {
    OffscreenRenderer renderer;
    // 0: all SDL triangles; 1: only the exact fills of our own; 2: everything we can draw ourselves.
    renderer.SetFillRects(state.range(0) != 0);
    renderer.SetBlitQuads(state.range(0) == 2);
    auto panel = Panel();
    auto font = LoadFont();
    DrawList list;
    BuildFrame(list, panel, *font);
    for (auto _ : state) {
        renderer.Clear(Color::White());
        renderer.Draw(list);
        renderer.Present();
        benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
    }
    state.counters["quads"] = static_cast<double>(list.Indices().size() / 6);
    state.counters["batches"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_OffscreenRenderFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("direct")->Unit(benchmark::kMillisecond);

void BM_DrawListBuild(benchmark::State& state) {
    auto panel = Panel();
    auto font = LoadFont();
    DrawList list;
    for (auto _ : state) {
        BuildFrame(list, panel, *font);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
