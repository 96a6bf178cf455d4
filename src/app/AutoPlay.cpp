#include "app/AutoPlay.h"

#include <cstdio>

#include "app/ScriptDriver.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "play/GameBoard.h"
#include "play/Grid.h"
#include "puzzle/Board.h"
#include "services/ads/LumoAds.h"
#include "ui/screens/ModMenu.h"

namespace Wordgrove {

namespace {

constexpr double PATIENCE = 30;  // seconds of game time for any one wait; more means play is stuck

bool CanContinue() {
    auto* board = Game::GameBoard::Ins();
    if (!board || !board->boardDetection || !board->boardDetection->ActiveInHierarchy()) return false;
    auto* button = board->boardDetection->GetComponent<Engine::Button>();
    return button && button->IsInteractable();
}

// An advert on screen or still to answer covers the board and holds the game's clock.
bool NoAdvertPending() { return !LumoPlugin::LumoAds::Ins().HasPending(); }

bool GridReady() { return Game::Grid::Ins() && Game::Grid::Ins()->RowCount() > 0; }

// Dialogs over the hall (the daily bonus on a new day) or over the game screen (how to play
// on the first board, the rating on the scheduled wins): the back key closes them.
void CloseDialogs(ScriptDriver& driver) {
    for (int tries = 0; tries < 5; ++tries) {
        UI::ModMenu* menu = UI::ModMenu::Ins();
        auto page = menu ? menu->TopPage() : nullptr;
        if (!page || page->Groups.size() < 2) return;
        driver.Back();
        driver.Frames(10);
    }
    throw ScriptFailure("a dialog does not close");
}

// One level from its board on screen to the tap that goes on; false when it did not complete.
bool PlayLevel(ScriptDriver& driver, Game::GameController& controller) {
    const Game::Level* level = controller.CurrentLevel;
    std::shared_ptr<Game::Board> board = controller.CurrentBoard;
    if (!board || !driver.WaitUntil(NoAdvertPending, PATIENCE) || !driver.WaitUntil(GridReady, PATIENCE)) return false;
    driver.Frames(20);  // the letters fade in
    CloseDialogs(driver);
    driver.Solve();
    if (!driver.WaitUntil(CanContinue, PATIENCE)) return false;
    CloseDialogs(driver);
    std::printf("won level %d (%zu words)\n", level->LevelIndex, board->UsedWords.size());
    std::fflush(stdout);
    driver.Frames(30);
    driver.Tap("GameBoard/BoardDetection");
    return driver.WaitUntil([&] { return controller.CurrentBoard != board || controller.CurrentLevel == controller.MaxLevel(); },
                            PATIENCE);
}

}  // namespace

int RunAutoPlay(ScriptDriver& driver, int levels) {
    using Game::GameController;
    int result = 0;
    try {
        driver.WaitForFirstScreen();
        GameController* controller = GameController::Ins();
        if (!controller || !controller->IsStarted()) throw ScriptFailure("the game did not start");
        if (!Game::GameBoard::Ins()) {
            CloseDialogs(driver);
            driver.Tap("HallBoard/LevelBtn");
        }
        for (int played = 0; played < levels; ++played) {
            if (controller->CurrentLevel == controller->MaxLevel()) {
                std::printf("every level is won\n");
                break;
            }
            int index = controller->CurrentLevel ? controller->CurrentLevel->LevelIndex : 0;
            if (!PlayLevel(driver, *controller)) throw ScriptFailure("level " + std::to_string(index) + " did not complete");
        }
        driver.Frames(10);
    } catch (const ScriptFailure& failure) {
        std::fprintf(stderr, "autoplay: %s\n", failure.what());
        result = 1;
    }
    GameController* controller = GameController::Ins();
    int current = controller && controller->CurrentLevel ? controller->CurrentLevel->LevelIndex : 0;
    std::printf("current level %d, diamonds %d\n", current, Game::StaticData::DiamondNum());
    return result;
}

}  // namespace Wordgrove
