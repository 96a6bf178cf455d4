// The UI per frame: layout and draw-list build of a 1,000-node tree headless, and the
// off-screen render of the toolkit sample at the design size.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/App.h"
#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiLayout.h"

namespace {

using namespace Engine;

// A canvas of 20 masked panels, each a grid of 24 tiles holding an image and a label
// (and every tenth tile a second image): 1,000 nodes, a screenful of a theme list.
void BuildTree(Object* root, const std::shared_ptr<Font>& font) {
    int nodes = 1;
    for (int p = 0; p < 20 && nodes < 1000; ++p) {
        Object* panel = Object::Create("Panel" + std::to_string(p), root);
        panel->anchorMin = panel->anchorMax = {0.5f, 0.5f};
        panel->anchoredPosition = {static_cast<float>((p % 4) * 260 - 390), static_cast<float>((p / 4) * 370 - 740)};
        panel->sizeDelta = {250, 360};
        panel->AddComponent<Image>()->color = Color::FromBytes(0xFF, 0xF1, 0xDC);
        panel->AddComponent<RectMask>();
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->cellSize = {60, 56};
        grid->spacing = {2, 2};
        grid->constraintCount = 4;
        ++nodes;
        for (int t = 0; t < 24 && nodes < 1000; ++t) {
            Object* tile = Object::Create("Tile", panel);
            tile->AddComponent<Image>()->color = Color::FromBytes(0x3F, 0xA6, 0x6B);
            Object* label = Object::Create("Label", tile);
            label->anchorMin = {0, 0};
            label->anchorMax = {1, 1};
            auto* text = label->AddComponent<Text>();
            text->font = font;
            text->fontSize = 24;
            text->text = std::to_string(t + 1);
            text->alignment = TextAnchor::MiddleCenter;
            nodes += 2;
            if (t % 10 == 0 && nodes < 1000) {
                Object* badge = Object::Create("Badge", tile);
                badge->sizeDelta = {16, 16};
                badge->AddComponent<Image>()->color = Color::FromBytes(0xFF, 0x7A, 0x59);
                ++nodes;
            }
        }
    }
}

void BM_UiLayoutAndDrawList1000Nodes(benchmark::State& state) {
    Paths::SetResourcesPath(std::string(WG_SOURCE_DIR) + "/assets/Resources");
    App::RegisterEngineTypes();
    Device::SetScreenSize(1080, 1920);
    World world;
    world.MakeCurrent();
    Object* root = Object::Create("Canvas");
    root->AddComponent<Canvas>();
    BuildTree(root, Resources::Load<Font>("Fonts/NotoSans-Bold"));
    DrawList list;
    UiLayout::Apply(world);
    UiDrawer::Build(world, list);  // glyph runs are made once and cached, as in play
    for (auto _ : state) {
        UiLayout::Apply(world);
        UiDrawer::Build(world, list);
        benchmark::DoNotOptimize(list.Indices().data());
    }
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
}
BENCHMARK(BM_UiLayoutAndDrawList1000Nodes)->Unit(benchmark::kMicrosecond);

void BM_OffscreenRenderSample(benchmark::State& state) {
    Paths::SetResourcesPath(std::string(WG_SOURCE_DIR) + "/assets/Resources");
    AppSettings settings;
    settings.backend = AppBackend::Headless;  // the frame is built headless and rendered here
    settings.fixedStep = 1.0f / 60;
    App app(settings);
    Templates::Instantiate("Samples/Sample", nullptr);
    app.RunUntilSettled();
    OffscreenRenderer renderer;
    // 0: all SDL triangles; 1: only the exact fills of our own; 2: everything we can draw ourselves.
    renderer.SetFillRects(state.range(0) != 0);
    renderer.SetBlitQuads(state.range(0) == 2);
    for (auto _ : state) {
        renderer.Clear(settings.clearColor);
        renderer.Draw(app.LastDrawList());
        renderer.Present();
        benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
    }
    state.counters["triangles"] = static_cast<double>(app.LastDrawList().Indices().size() / 3);
}
BENCHMARK(BM_OffscreenRenderSample)->Arg(0)->Arg(1)->Arg(2)->ArgName("direct")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
