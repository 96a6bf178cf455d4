#include "app/AutoPlay.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "play/GameBoard.h"
#include "play/Grid.h"
#include "play/LetterItem.h"
#include "puzzle/Board.h"
#include "puzzle/WordText.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int FRAMES_PER_STEP_OF_DRAG = 2;
constexpr int PATIENCE_FRAMES = 60 * 30;  // any single wait; more means play is stuck

class Player {
public:
    explicit Player(Engine::App& app) : _app(app) {}

    bool Frame() {
        if (_app.QuitRequested()) return false;
        _app.Step(FRAME);
        // A person is watching a window; headless runs go flat out.
        if (_app.Settings().backend == Engine::AppBackend::Window)
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        return !_app.QuitRequested();
    }
    bool Frames(int count) {
        for (int i = 0; i < count; ++i)
            if (!Frame()) return false;
        return true;
    }
    bool WaitFor(const std::function<bool()>& ready) {
        for (int i = 0; i < PATIENCE_FRAMES; ++i) {
            if (ready()) return true;
            if (!Frame()) return false;
        }
        return ready();
    }

    void Feed(std::function<void()> feed) { _app.QueueInput(std::move(feed)); }

    // Press on the first cell, pass over every cell of the run, release on the last.
    bool DragWord(Game::Grid& grid, const Game::WordPlace& place) {
        Engine::Vector2 from = CellCentre(grid, place.StartPosition.row, place.StartPosition.col);
        Engine::Vector2 to = CellCentre(grid, place.EndPosition.row, place.EndPosition.col);
        Feed([from] { Engine::Input::FeedPointerDown(0, from); });
        if (!Frames(FRAMES_PER_STEP_OF_DRAG)) return false;
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            Engine::Vector2 at = Engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps);
            Feed([at] { Engine::Input::FeedPointerMove(0, at); });
            if (!Frames(FRAMES_PER_STEP_OF_DRAG)) return false;
        }
        Feed([to] { Engine::Input::FeedPointerUp(0, to); });
        return Frame();
    }

    bool Tap(Engine::Vector2 at) {
        Feed([at] { Engine::Input::FeedPointerDown(0, at); });
        if (!Frame()) return false;
        Feed([at] { Engine::Input::FeedPointerUp(0, at); });
        return Frame();
    }

    static Engine::Vector2 CellCentre(Game::Grid& grid, int row, int col) {
        Game::LetterItem* cell = grid.GetLetter(row, col);
        return cell ? cell->GetObject()->Position() : Engine::Vector2{};
    }

private:
    Engine::App& _app;
};

bool CanContinue() {
    auto* board = Game::GameBoard::Ins();
    if (!board || !board->boardDetection || !board->boardDetection->ActiveInHierarchy()) return false;
    auto* button = board->boardDetection->GetComponent<Engine::Button>();
    return button && button->IsInteractable();
}

}  // namespace

int RunAutoPlay(Engine::App& app, int levels) {
    Player player(app);
    using Game::GameController;
    if (!player.WaitFor([] { return GameController::Ins() && GameController::Ins()->IsStarted(); })) {
        std::fprintf(stderr, "autoplay: the game did not start\n");
        return 1;
    }
    GameController& controller = *GameController::Ins();
    // What the hall's level button does.
    player.Frames(30);
    if (!Game::GameBoard::Ins()) {
        controller.CurrentGameMode = GameController::GameMode::Level;
        controller.StartGame();
    }

    int result = 0;
    for (int played = 0; played < levels; ++played) {
        if (controller.CurrentLevel == controller.MaxLevel()) {
            std::printf("every level is won\n");
            break;
        }
        const Game::Level* level = controller.CurrentLevel;
        std::shared_ptr<Game::Board> board = controller.CurrentBoard;
        if (!level || !board || !player.WaitFor([] { return Game::Grid::Ins() && Game::Grid::Ins()->RowCount() > 0; })) {
            result = 1;
            break;
        }
        Game::Grid& grid = *Game::Grid::Ins();
        player.Frames(20);  // the letters fade in
        for (const auto& place : board->Places) {
            if (board->FoundWords.Contains(Game::NormalizeWord(place.Word))) continue;
            if (!player.WaitFor([&grid] { return !grid.IsPlaying() && !grid.IsSelecting(); }) ||
                !player.DragWord(grid, place)) {
                result = 1;
                break;
            }
        }
        if (result != 0 || !player.WaitFor(CanContinue)) {
            std::fprintf(stderr, "autoplay: level %d did not complete\n", level->LevelIndex);
            result = 1;
            break;
        }
        std::printf("won level %d (%zu words)\n", level->LevelIndex, board->UsedWords.size());
        std::fflush(stdout);
        player.Frames(30);
        Engine::Object* target = Game::GameBoard::Ins()->boardDetection.Get();
        Engine::Vector2 corners[4];
        target->GetWorldCorners(corners);
        // Above the panel, over the finished board.
        Engine::Vector2 tapAt{(corners[0].x + corners[2].x) / 2, corners[0].y + (corners[2].y - corners[0].y) * 0.6f};
        if (!player.Tap(tapAt) || !player.WaitFor([&controller, board] { return controller.CurrentBoard != board ||
                                                                            controller.CurrentLevel == controller.MaxLevel(); })) {
            result = 1;
            break;
        }
    }
    player.Frames(10);
    int current = controller.CurrentLevel ? controller.CurrentLevel->LevelIndex : 0;
    std::printf("current level %d, diamonds %d\n", current, Game::StaticData::DiamondNum());
    return result;
}
