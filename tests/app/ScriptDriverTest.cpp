/*
 * Drives a whole headless session with script lines and compares what they print. Each test starts
 * from the hall of a new player, set up by the fixture, and goes on through Run, which parses the
 * lines, runs them on the driver and returns the new output together with any failure. Data path,
 * clock and log setting are global, so the fixture puts them back afterwards. The expected strings
 * depend on the fixed start date and the empty data folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/support/TempDir.h"
#include "engine/time/Clock.h"
#include "game/GameController.h"
#include "puzzle/Board.h"
#include "ui/screens/ModMenu.h"

namespace Wordgrove {
namespace {

// The real program's session on an empty data folder, headless, its clock at a set
// date, with a driver whose printed lines are kept.
class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set DRIVER_LOG in the environment to see the log while a test runs.
        Engine::Log::SetQuiet(std::getenv("DRIVER_LOG") == nullptr);
        // The path has to point at the empty folder before the session is made and started, or
        // progress saved elsewhere could leak in.
        _previousData = Engine::Paths::PersistentDataPath();
        Engine::Paths::SetPersistentDataPath(data.Path());
        Options options;
        options.headless = true;
        options.script = "-";
        options.now = "2026-12-24T10:00:00";
        session = std::make_unique<Session>(options);
        // The stream keeps the addresses of these two members and updates them on each flush, so
        // they must outlive it.
        out = open_memstream(&_printed, &_printedSize);
        driver = std::make_unique<ScriptDriver>(*session, out);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(session->Start());
        driver->WaitForFirstScreen();
        // A first start opens the daily bonus over the hall; the player closes it.
        ASSERT_EQ(Run("state\nback"), "state: level 1, diamonds 300, screens UI/HallBoard > UI/AlphaBGBlock > UI/DailyBonusDialog\n");
    }
    void TearDown() override {
        // The driver goes first, as it was built on the session and prints to the stream.
        driver.reset();
        session.reset();
        std::fclose(out);
        // The buffer belongs to the caller and may be freed only after the stream is closed.
        std::free(_printed);
        Engine::Clock::UseSystem();
        Engine::Paths::SetPersistentDataPath(_previousData);
        Engine::Log::SetQuiet(false);
    }

    // Runs script lines; what they printed, or "failed: <reason>" at the first failing one.
    std::string Run(const std::string& lines) {
        // Buffer and size are up to date only after a flush; without this one, earlier output
        // could count as new.
        std::fflush(out);
        size_t from = _printedSize;
        std::string failure;
        try {
            // A failing command throws, so the lines after it do not run.
            for (const ScriptLine& line : ParseScript(lines)) line.command->run(*driver, line.argument);
        } catch (const ScriptFailure& e) {
            failure = std::string("failed: ") + e.what();
        }
        std::fflush(out);
        // The buffer may have moved as it grew, so its start is read only now. Output printed
        // before a failure stays in front of the failure text.
        return std::string(_printed + from, _printedSize - from) + failure;
    }

    // Returns a shared owner, so a test can still inspect a board after the game has moved on to
    // the next.
    static std::shared_ptr<Game::Board> BoardInPlay() { return Game::GameController::Ins()->CurrentBoard; }

    TestSupport::TempDir data;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptDriver> driver;
    std::FILE* out = nullptr;

private:
    std::string _previousData;
    char* _printed = nullptr;
    size_t _printedSize = 0;
};

TEST_F(ScriptDriverTest, PlaysTheFirstLevelFromTheHallAndSaysWhatIsWrongWithABadLine) {
    EXPECT_EQ(Run("state"), "state: level 1, diamonds 300, screens UI/HallBoard\n");
    // The list is searched rather than compared whole, so other buttons in the hall do not matter
    // here.
    std::string buttons = Run("buttons");
    EXPECT_NE(buttons.find("button HallBoard/LevelBtn\n"), std::string::npos) << buttons;
    EXPECT_NE(buttons.find("button HallBoard/Bottom/RankBtn/Button\n"), std::string::npos) << buttons;
    EXPECT_EQ(Run("text LevelBtn/Number"), "text LevelBtn/Number: 1\n");
    EXPECT_EQ(Run("tap PlayButton"), "failed: no object PlayButton");

    // The wait gives the game screen and its tutorial time to open.
    Run("tap HallBoard/LevelBtn\nwait 1");
    EXPECT_EQ(Run("state"),
              "state: level 1, diamonds 300, screens UI/HallBoard > UI/GameBoard > UI/AlphaBGBlock > UI/TutorialDialog\n")
        << "a new player's first board comes with how to play";
    EXPECT_EQ(Run("find cat"), "failed: the drag across \"cat\" found nothing") << "the tutorial lies over the board";
    EXPECT_EQ(Run("back\nstate"), "state: level 1, diamonds 300, screens UI/HallBoard > UI/GameBoard\n");
    EXPECT_EQ(Run("text HallBoard/LevelBtn/Number"), "failed: HallBoard/LevelBtn/Number is not active")
        << "the hall is hidden under the game screen";
    // Asking whether a hidden object is shown is answered with no, while reading its text fails.
    // An object that does not exist fails both.
    EXPECT_EQ(Run("shown HallBoard/LevelBtn\nshown GameBoard"), "shown HallBoard/LevelBtn: no\nshown GameBoard: yes\n");
    EXPECT_EQ(Run("shown PlayButton"), "failed: no object PlayButton");
    // The failure lists the board's words, which helps whoever writes the script.
    EXPECT_EQ(Run("find owl"), "failed: \"owl\" is not a word of this board (cat, dog, lion)");

    auto board = BoardInPlay();
    // Case does not matter, and a successful find prints nothing.
    EXPECT_EQ(Run("find CAT"), "");
    EXPECT_EQ(Run("find cat"), "failed: \"cat\" is already found");
    EXPECT_EQ(Run("fail"), "");
    EXPECT_EQ(board->FoundWords.Count(), 1u) << "a failing drag finds nothing";
    EXPECT_EQ(Run("solve"), "");
    EXPECT_TRUE(board->IsComplete());
    // Solving a finished board is no failure, so a script may repeat it.
    EXPECT_EQ(Run("solve"), "") << "nothing is left to find";

    // The first wait lets the end of the level play out until the prompt is there; the tap on the
    // board then leads to level 2.
    EXPECT_EQ(Run("wait 4\ntext ContinueText\ntap BoardDetection\nwait 1\nstate"),
              "text ContinueText: Tap to continue\n"
              "state: level 2, diamonds 300, screens UI/HallBoard > UI/GameBoard\n");
    // The old board is still held here, so a new one cannot have taken over its address.
    EXPECT_NE(BoardInPlay(), board);
    EXPECT_EQ(Run("shot hall.png"), "failed: a --headless run draws nothing to save; use --offscreen");
}

TEST_F(ScriptDriverTest, ADialogCoversTheHallAndTheBackKeyClosesIt) {
    // The first tap signs in to the game services and opens their leaderboard.
    Run("tap RankBtn\nwait 0.5");
    EXPECT_EQ(Run("state"), "state: level 1, diamonds 300, screens UI/HallBoard > UI/AlphaBGBlock > UI/LeaderboardPanel\n");
    // The failure names the screen that lies over the button: the panel itself for one, the dimmed
    // background around it for the other.
    EXPECT_EQ(Run("tap LevelBtn"), "failed: LevelBtn is covered by UI/LeaderboardPanel");
    EXPECT_EQ(Run("tap SettingBtn"), "failed: SettingBtn is covered by UI/AlphaBGBlock");
    // Only buttons that can be reached are listed, so those of the covered hall are missing.
    EXPECT_EQ(Run("buttons"), "button LeaderboardPanel/Panel/CloseBtn\n");
    EXPECT_EQ(Run("back\nstate"), "state: level 1, diamonds 300, screens UI/HallBoard\n");
    EXPECT_EQ(Run("back\nstate"), "state: level 1, diamonds 300, screens UI/HallBoard\n") << "back on the hall does nothing";
}

TEST_F(ScriptDriverTest, SwitchesSayWhetherTheyAreOnSoundsListWhatPlayedSinceTheLastAskingAndSwipesTurnPages) {
    // The music, and the daily bonus's close button under the back key at start.
    EXPECT_EQ(Run("sounds"), "sounds: Audio/music_1 (loop), Audio/back_click\n");
    // Asking empties the list, so each later check sees only what played in between.
    EXPECT_EQ(Run("sounds"), "sounds: (none)\n");
    // Turning the sound off must leave the music switch on, as the two are separate settings.
    Run("tap SettingBtn\nwait 1\ntap SoundRow/Switch\nwait 0.5");
    std::string buttons = Run("buttons");
    EXPECT_NE(buttons.find("toggle SettingDialog/Panel/MusicRow/Switch on\n"), std::string::npos) << buttons;
    EXPECT_NE(buttons.find("toggle SettingDialog/Panel/SoundRow/Switch off\n"), std::string::npos) << buttons;
    // The settings button's click; the sound switch is silent once it has turned the sound off.
    EXPECT_EQ(Run("sounds"), "sounds: Audio/click\n");

    // A swipe to the left brings in the page on the right, so the right dot lights up.
    Run("tap HowToPlayBtn\nwait 1\nswipe Pages left\nwait 1");
    buttons = Run("buttons");
    EXPECT_NE(buttons.find("toggle TutorialDialog/Panel/Dots/Right on\n"), std::string::npos) << buttons;
    EXPECT_EQ(Run("swipe Pages down"), "") << "a swipe across the pages moves nothing";
    EXPECT_EQ(Run("swipe Nowhere left"), "failed: no object Nowhere");
}

TEST_F(ScriptDriverTest, TheWallClockRunsWithTheFramesAndMovesByCommand) {
    auto now = [] { return Engine::Clock::Format(Engine::Clock::LocalNow()); };
    // The remainder keeps the minus sign: at 350 ms past the second it is -350, which moves the
    // clock back to the full second.
    Engine::Clock::Advance(-Engine::Clock::UnixMilliseconds() % 1000);  // to the second, after the first screen's frames
    std::string start = now();
    // Only the minute is compared, because the frames up to the first screen have already used
    // some seconds.
    EXPECT_EQ(start.rfind("2026/12/24 10:00:", 0), 0u) << start;
    auto seconds = [] { return Engine::Clock::UnixSeconds(); };
    std::int64_t before = seconds();
    Run("wait 60");
    EXPECT_EQ(seconds() - before, 60);
    Run("clock +1d\nclock -2h\nclock +90m\nclock +30s");
    // The moves add up across units: one day less two hours, plus 90 minutes and 30 seconds, on
    // top of the 60 seconds waited, is 84,690.
    EXPECT_EQ(seconds() - before, 60 + 86400 - 7200 + 5400 + 30);
    Run("clock 2026-12-31T23:59:30");
    EXPECT_EQ(now(), "2026/12/31 23:59:30");
    // Thirty seconds on from 23:59:30 crosses the day, month and year at once. Format does not pad
    // month, day or hour.
    Run("wait 30");
    EXPECT_EQ(now(), "2027/1/1 0:00:00");
}

TEST_F(ScriptDriverTest, RestartComesBackOnTheSavedProgressWithAFreshApp) {
    // Finishes level 1, moves on to level 2 and finds one of its words, so that the restart has
    // both a saved level and a half-played board to bring back.
    Run("tap LevelBtn\nwait 1\nback\nwait 0.5\nsolve\nwait 4\ntap BoardDetection\nwait 1\nfind jam");
    UI::ModMenu* before = UI::ModMenu::Ins();
    // A log check uses up what it has searched. The first one takes the line from the start of the
    // session, so the check after the restart can succeed only on a new one.
    EXPECT_EQ(Run("log 加载存档数据花费"), "");
    EXPECT_EQ(Run("log 加载存档数据花费"), "failed: no log line since the last log check contains \"加载存档数据花费\"");

    // The daily bonus that opened on the first start does not come up again.
    EXPECT_EQ(Run("restart\nstate"), "state: level 2, diamonds 300, screens UI/HallBoard\n");
    EXPECT_NE(UI::ModMenu::Ins(), before);
    EXPECT_EQ(Run("log 加载存档数据花费"), "") << "the record was read again";
    // The level left mid-board comes back with its word found.
    EXPECT_EQ(Run("tap LevelBtn\nwait 1\nlog resumed level:2 with 1 word(s) found\nstate"),
              "state: level 2, diamonds 300, screens UI/HallBoard > UI/GameBoard\n");
}

}  // namespace
}  // namespace Wordgrove
