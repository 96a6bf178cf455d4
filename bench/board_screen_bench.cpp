// The game screen: a frame of dragging over a board of the shipped level 1 while
// the letters fade in and the word list fades up, headless and drawn off-screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Components.h"
#include "engine/app/App.h"
#include "engine/app/TestHost.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/GameController.h"
#include "game/GameServices.h"
#include "infra/localization/LanguageStartup.h"
#include "play/GameBoard.h"
#include "play/Grid.h"
#include "play/LetterItem.h"
#include "ui/framework/UIMod.h"
#include "ui/widgets/DiamondPool.h"

namespace {

struct BoardScene {
    std::unique_ptr<Engine::TestHost> host;
    std::unique_ptr<Game::GameController> controller;
    LumoUI::UIMod<>* menu = nullptr;

    BoardScene() {
        Engine::Log::SetQuiet(true);
        Engine::App::RegisterEngineTypes();
        Wordgrove::RegisterComponents();  // the game's own list, as the program registers it
        host = std::make_unique<Engine::TestHost>();
        LumoPlugin::Localization::LanguageStartup::Run();
        Engine::Object* root = Engine::Object::Create("Menu");
        root->AddComponent<Engine::Canvas>();
        menu = root->AddComponent<LumoUI::UIMod<>>();
        controller = std::make_unique<Game::GameController>();
        controller->StartUp();
        Game::GameServices::Ins().Cover = [this](const std::string& p) { menu->Cover(std::vector<std::string>{p}); };
        controller->CurrentGameMode = Game::GameController::GameMode::Level;
        controller->StartGame();
        host->StepSeconds(2);
    }
    ~BoardScene() {
        host.reset();
        Game::GameServices::Reset();
        Engine::Log::SetQuiet(false);
    }

    Engine::Vector2 Cell(int row, int col) const {
        Game::LetterItem* cell = Game::Grid::Ins()->GetLetter(row, col);
        return cell ? cell->GetObject()->Position() : Engine::Vector2{540, 960};
    }
};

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
