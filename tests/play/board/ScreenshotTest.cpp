/*
 * Plays level 1 through its opening, a live selection, a found word and completion, then wins
 * level 3, saving a picture at each stage. It checks that each picture is saved, not what it
 * shows.
 */
#include "play/board/BoardFixture.h"

#include <filesystem>

namespace BoardTest {

// Pictures of the game screen for a person to look at: WG_SHOTS=<folder> writes them.
class GameBoardScreenshots : public BoardTestBase {};

TEST_F(GameBoardScreenshots, PlayingSelectingFoundAndComplete) {
    const char* folder = getenv("WG_SHOTS");
    if (!folder) GTEST_SKIP() << "set WG_SHOTS to a folder to write the pictures";
    std::filesystem::create_directories(folder);
    auto shot = [&](const char* name) { EXPECT_TRUE(host->Screenshot(std::string(folder) + "/" + name + ".png")); };

    StartLevel(1);
    host->StepSeconds(1.5f);
    shot("board_playing");

    host->Press(Cell(0, 0));
    // One move for each cell with the finger still down, so the picture catches the run before
    // release.
    for (int k = 1; k <= 4; ++k) host->MoveTo(Cell(0, k));
    shot("board_selecting");
    host->Release(Cell(0, 4));
    host->StepSeconds(0.8f);

    DragCells(0, 0, 0, 6);
    host->StepSeconds(0.3f);
    shot("board_found");

    WinBoard();
    host->StepSeconds(6);
    shot("board_complete");

    StartLevel(3);
    WinBoard();
    host->StepSeconds(1);
    shot("board_chapter_complete");
}

}  // namespace BoardTest
