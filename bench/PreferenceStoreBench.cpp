#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/SqlitePreferenceStore.h"

namespace {
std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wg-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
}

// One write as the game makes it: a single key, committed at once.
void BM_SqlitePreferenceWrite(benchmark::State& state) {
    std::string folder = TempFolder();
    {
        Engine::SqlitePreferenceStore store(folder + "/prefs.sqlite");
        int value = 0;
        for (auto _ : state) store.SetInt("diamondNum", ++value);
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SqlitePreferenceWrite)->Unit(benchmark::kMicrosecond);

void BM_SqlitePreferenceRead(benchmark::State& state) {
    std::string folder = TempFolder();
    {
        Engine::SqlitePreferenceStore store(folder + "/prefs.sqlite");
        store.SetString("game_data", std::string(2000, 'x'));
        for (auto _ : state) benchmark::DoNotOptimize(store.GetString("game_data"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SqlitePreferenceRead)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
