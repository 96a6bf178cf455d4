// The game controller's start-up on the shipped content: themes with their word lists,
// the 510 levels, and a player's record, as a cold start reads them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/GameController.h"

namespace {

void ControllerStartUp(benchmark::State& state, bool cold) {
    Engine::Log::SetQuiet(true);
    Engine::PlayerPrefs::Use(std::make_shared<Engine::MemoryPreferenceStore>());
    {
        // A record with some progress, so Load has something to read.
        Game::GameController first;
        first.StartUp();
        first.CurrentLevel = first.LevelsMap.at(120).get();
        for (int i = 0; i < 6; ++i) first.UnlockThemesSet.Add(first.Themes[i]->Name);
        first.Save();
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            Engine::Resources::ClearCache();
            state.ResumeTiming();
        }
        Game::GameController controller;
        controller.StartUp();
        benchmark::DoNotOptimize(controller.MaxLevelIndex);
    }
}

BENCHMARK_CAPTURE(ControllerStartUp, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ControllerStartUp, warm, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
