// A found word, from the release of the drag to the board kept in the store: the game screen
// on the shipped level 1, headless, over a real SQLite store that holds seven other boards left
// unfinished, as a player who walked away from a few leaves it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameScreenScene.h"
#include "engine/assets/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "infra/security/PrefsAES.h"
#include "json/Json.h"
#include "play/GameBoard.h"

namespace {

using LumoPlugin::Data::Json::JArray;
using LumoPlugin::Data::Json::JObject;

constexpr const char* KEPT_BOARDS_KEY = "boards_in_play";

// Levels 2 to 8 left without a word found, in the stored form.
void KeepOtherBoards(Game::GameController& controller) {
    auto list = std::make_shared<JArray>();
    for (int level = 2; level <= 8; ++level) {
        auto entry = std::make_shared<JObject>();
        entry->Add("game", "level:" + std::to_string(level));
        entry->Add("hinted", false);
        entry->Add("board", controller.GetBoardByLevel(*controller.LevelsMap.at(level)).ToJson());
        list->Add(entry);
    }
    LumoPlugin::Security::PrefsAES::SetString(KEPT_BOARDS_KEY, list->ToString());
}

struct FoundWordScene : Bench::GameScreenScene {
    FoundWordScene()
        : GameScreenScene(
              [] {
                  Engine::PlayerPrefs::Use(std::make_shared<Engine::SqlitePreferenceStore>(
                      Engine::Paths::PersistentDataPath() + "/prefs.sqlite"));
              },
              [](Game::GameController& controller) {
                  controller.IsNewUser = false;  // no how-to-play over the board
                  KeepOtherBoards(controller);
              }) {}

    Engine::Vector2 Cell(Game::Position cell) const { return GameScreenScene::Cell(cell.row, cell.col); }
};

// The timed part is the release that finds the board's first word: the match, the record, the
// save and that frame's feedback. The press and the drag before it, and putting the board back
// to unfound afterwards, are not timed.
void BM_FoundWord(benchmark::State& state) {
    FoundWordScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        auto& board = *scene.controller->CurrentBoard;
        board.FoundWords.Clear();
        board.HighLights.clear();
        Game::GameBoard::Ins()->Refresh();
        scene.host->Step();
        const Game::WordPlace& place = board.Places.front();
        Engine::Vector2 end = scene.Cell(place.EndPosition);
        scene.host->Press(scene.Cell(place.StartPosition));
        scene.host->MoveTo(end);
        state.ResumeTiming();
        scene.host->Release(end);
        state.PauseTiming();
        if (board.FoundWords.Count() != 1) state.SkipWithError("the drag found no word");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FoundWord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
