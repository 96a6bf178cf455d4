// Letter grid: set-up of an 11 x 11 board, and a frame of dragging while the letters animate.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/app/TestHost.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "game/GameController.h"
#include "play/Grid.h"
#include "play/GridComponents.h"
#include "puzzle/Board.h"

namespace {

std::shared_ptr<Game::Board> Board11() {
    auto board = std::make_shared<Game::Board>();
    board->Init(11, 11);
    for (int r = 0; r < 11; ++r)
        for (int k = 0; k < 11; ++k) board->BoardCharacters[r][k] = static_cast<char16_t>(u'a' + (r * 11 + k) % 26);
    board->UsedWords = {"abcdefghijk"};
    board->Places = {{"abcdefghijk", {0, 0}, {0, 10}}};
    return board;
}

struct GridScene {
    std::unique_ptr<Engine::TestHost> host;
    std::unique_ptr<Game::GameController> controller;
    Game::Grid* grid = nullptr;

    GridScene() {
        Engine::Log::SetQuiet(true);
        Engine::App::RegisterEngineTypes();
        Engine::UiComponents::Register();
        Game::RegisterGridComponents();
        host = std::make_unique<Engine::TestHost>();
        controller = std::make_unique<Game::GameController>();
        controller->CurrentBoard = Board11();
        Engine::Object* canvas = Engine::Object::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        host->Step();
        grid = Engine::Templates::Instantiate("UI/Grid/Grid", canvas)->GetComponent<Game::Grid>();
        grid->SetUp();
        host->Step();
    }
    ~GridScene() { Engine::Log::SetQuiet(false); }
};

void BM_GridSetUp11(benchmark::State& state) {
    GridScene scene;
    for (auto _ : state) {
        scene.grid->SetUp();
        state.PauseTiming();
        scene.host->Step();  // the old cells go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridSetUp11)->Unit(benchmark::kMicrosecond);

// One headless frame while a drag moves the capsule and the set-up flash runs.
void BM_GridDragFrame(benchmark::State& state) {
    GridScene scene;
    Engine::Vector2 centre{540, 960};
    float side = scene.grid->CellSize();
    Engine::Vector2 first = centre + Engine::Vector2(-5 * side, 5 * side);
    scene.host->Press(first);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (step % 60 == 0) {
            scene.grid->SetUp();  // keep letter animations running
            scene.host->Release(first);
            scene.host->Press(first);
        }
        float t = static_cast<float>(step % 60) / 60.0f;
        Engine::Vector2 to = first + Engine::Vector2(10 * side * t, -10 * side * t * 0.7f);
        ++step;
        state.ResumeTiming();
        scene.host->MoveTo(to);
    }
}
BENCHMARK(BM_GridDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
