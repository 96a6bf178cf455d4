// The game screen: a frame of dragging over a board of the shipped level 1 while
// the letters fade in and the word list fades up, headless and drawn off-screen.
#include <benchmark/benchmark.h>

#include "GameScreenScene.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "play/GameBoard.h"

namespace {

using BoardScene = Bench::GameScreenScene;

// A press on the first cell, then moves across the board; every 60 frames the board
// starts again so the set-up animations keep running.
template <class Extra>
void DragFrames(benchmark::State& state, Extra extra) {
    BoardScene scene;
    int rows = Game::Grid::Ins()->RowCount();
    Engine::Vector2 first = scene.Cell(0, 0);
    Engine::Vector2 last = scene.Cell(rows - 1, rows - 1);
    scene.host->Press(first);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (step % 60 == 0) {
            scene.host->Release(first);
            Game::GameBoard::Ins()->Refresh();
            scene.host->Press(first);
        }
        float t = static_cast<float>(step % 60) / 60.0f;
        ++step;
        state.ResumeTiming();
        scene.host->MoveTo(first + (last - first) * t);
        extra(scene);
    }
}

void BM_BoardScreenDragFrame(benchmark::State& state) {
    DragFrames(state, [](BoardScene&) {});
}
BENCHMARK(BM_BoardScreenDragFrame)->Unit(benchmark::kMicrosecond);

void BM_BoardScreenDragFrameOffscreen(benchmark::State& state) {
    Engine::OffscreenRenderer renderer;
    DragFrames(state, [&renderer](BoardScene& scene) {
        renderer.Clear(Engine::Color::FromBytes(0xFF, 0xF8, 0xEC));
        renderer.Draw(scene.host->LastDrawList());
        renderer.Present();
    });
}
BENCHMARK(BM_BoardScreenDragFrameOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
