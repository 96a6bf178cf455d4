#include "play/board/BoardFixture.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/BoardsInPlay.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "play/MaxLevelDialog.h"
#include "play/PauseDialog.h"
#include "puzzle/BoardRules.h"
#include "ui/screens/DiamondNotEnoughDialog.h"
#include "ui/widgets/CommonTip.h"

namespace BoardTest {

using Game::GameController;
using Game::StaticData;
using LumoPlugin::Localization::LocalizedUtil;

class GameBoardTest : public BoardTestBase {};

TEST_F(GameBoardTest, ALevelIsWonByDraggingItsWords) {
    StartLevel(1);
    auto board = controller->CurrentBoard;
    ASSERT_NE(Item("SEA LION"), nullptr) << "listed with its space";
    EXPECT_EQ(TextOf(Board()->topBarText), "1");
    EXPECT_FALSE(Shown(Board()->finishedBlock));

    // From the last letter back to the first reads "TAC": nothing is found.
    DragCells(1, 2, 1, 0);
    host->StepSeconds(0.8f);
    EXPECT_EQ(board->FoundWords.Count(), 0u);
    EXPECT_FALSE(Item("CAT")->IsElided());

    DragCells(0, 0, 0, 6);
    host->StepSeconds(0.8f);
    EXPECT_TRUE(Item("SEA LION")->IsElided());
    EXPECT_TRUE(board->FoundWords.Contains("sealion"));

    // The second "dog" down column 6 counts, though the word was placed along row 1.
    DragCells(2, 6, 4, 6);
    host->StepSeconds(0.8f);
    EXPECT_TRUE(Item("DOG")->IsElided());

    DragCells(1, 0, 1, 2);
    host->StepSeconds(0.8f);
    // The last word, then a press while its success animation still plays.
    DragCells(2, 0, 2, 2);
    host->Press(Cell(3, 3));
    host->Release(Cell(3, 3));
    host->Step();

    EXPECT_TRUE(Item("OWL")->IsElided());
    EXPECT_EQ(controller->PlayTimes, 1) << "the game ended once";
    EXPECT_EQ(controller->CurrentLevel->LevelIndex, 2);
    EXPECT_TRUE(Shown(Board()->finishedBlock));
    EXPECT_FALSE(Shown(Board()->wordContainer));
    EXPECT_FALSE(Shown(Board()->tip));
    EXPECT_FALSE(Shown(Board()->fontSizeButton)) << "it would peek out under the panel";
    EXPECT_FALSE(Shown(Board()->rewardButton)) << "no bonus after a level inside a chapter";
    EXPECT_EQ(TextOf(Board()->completedTopText), LocalizedUtil::ToLocalized("LEVEL_COMPLETE", {1}));
    EXPECT_EQ(TextOf(Board()->progressText), LocalizedUtil::ToLocalized("Chapter", {1}) + "-0%");
    EXPECT_FALSE(Clickable(Board()->boardDetection)) << "not before the continue line";

    SettleCompletion();
    EXPECT_EQ(TextOf(Board()->progressText), LocalizedUtil::ToLocalized("Chapter", {1}) + "-33%");
    Engine::Object* fill = Board()->progressBarMask.Get();
    EXPECT_NEAR(fill->RectSize().x, fill->Parent()->RectSize().x / 3, 0.5f);
    EXPECT_EQ(TextOf(Board()->continueText), LocalizedUtil::ToLocalized("Tap_to_continue"));

    TapToContinue();
    EXPECT_NE(controller->CurrentBoard, board);
    EXPECT_FALSE(Shown(Board()->finishedBlock));
    EXPECT_TRUE(Shown(Board()->wordContainer));
    EXPECT_TRUE(Shown(Board()->fontSizeButton));
    EXPECT_EQ(TextOf(Board()->topBarText), "2");
    EXPECT_EQ(Game::WordList::Ins()->Items().size(), controller->CurrentBoard->UsedWords.size());
}

TEST_F(GameBoardTest, TheLastLevelOfAChapterPaysItsRewardOnce) {
    StartLevel(3);
    int before = StaticData::DiamondNum();
    WinBoard();
    host->Step();

    EXPECT_EQ(TextOf(Board()->completedTopText), LocalizedUtil::ToLocalized("CHAPTER_COMPLETE", {1}));
    EXPECT_TRUE(Shown(Board()->rewardButton));
    EXPECT_EQ(TextOf(Board()->rewardText), "60") << "reward 20 times the level multiple 3";
    EXPECT_EQ(TextOf(Board()->passText), "20");
    EXPECT_EQ(TextOf(Board()->progressText), LocalizedUtil::ToLocalized("Chapter", {1}) + "-67%");
    EXPECT_EQ(StaticData::DiamondNum(), before + 20);

    SettleCompletion();
    EXPECT_EQ(TextOf(Board()->progressText), LocalizedUtil::ToLocalized("Chapter", {1}) + "-100%");
    EXPECT_TRUE(host->Logged("章节模式钻石动画"));
    EXPECT_FALSE(Shown(Board()->diamondIcon));
    EXPECT_FALSE(Shown(Board()->passText));
    EXPECT_EQ(StaticData::DiamondNum(), before + 20) << "the flight only shows what was paid";

    TapToContinue();
    EXPECT_EQ(controller->CurrentLevel->LevelIndex, 4);
    EXPECT_EQ(StaticData::DiamondNum(), before + 20);
}

TEST_F(GameBoardTest, TheContinueLineWaitsTwoSecondsAfterAChapter) {
    StartLevel(3);
    auto places = controller->CurrentBoard->Places;
    for (size_t i = 0; i + 1 < places.size(); ++i) DragPlace(places[i]);
    DragCells(places.back().StartPosition.row, places.back().StartPosition.col, places.back().EndPosition.row,
              places.back().EndPosition.col);
    for (int i = 0; i < 120 && !Shown(Board()->finishedBlock); ++i) host->Step();
    ASSERT_TRUE(Shown(Board()->finishedBlock));
    // Letter animation: 5 rows x 0.13 + 0.87 s; the line comes 2 s after it.
    host->StepSeconds(5 * 0.13f + 0.87f + 1.9f);
    EXPECT_EQ(TextOf(Board()->continueText), "");
    host->StepSeconds(0.2f);
    EXPECT_EQ(TextOf(Board()->continueText), LocalizedUtil::ToLocalized("Tap_to_continue"));
}

TEST_F(GameBoardTest, ProgressSurvivesARestart) {
    StartLevel(1);
    WinBoard();
    host->Step();
    ASSERT_EQ(controller->CurrentLevel->LevelIndex, 2);

    controller.reset();
    controller = std::make_unique<GameController>();
    StartController();
    EXPECT_EQ(controller->CurrentLevel->LevelIndex, 2);
}

TEST_F(GameBoardTest, PassingTheLastLevelShowsTheAllLevelsDoneDialog) {
    StartLevel(5);
    WinBoard();
    SettleCompletion();
    TapToContinue();
    auto* dialog = host->GetWorld().FindObjectOfType<Game::MaxLevelDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Board() != nullptr) << "laid over the game screen";

    dialog->okButton->Press();
    host->Step(2);
    EXPECT_EQ(host->GetWorld().FindObjectOfType<Game::MaxLevelDialog>(), nullptr);
    EXPECT_EQ(Board(), nullptr) << "the game screen closed too";
    EXPECT_EQ(controller->CurrentUiState(), GameController::UiState::Hall);
    EXPECT_TRUE(menu->Pages.empty());
}

TEST_F(GameBoardTest, HintsCostTheirPriceOnlyWhenPlaced) {
    StartLevel(1);
    // With the marker still shown a second tap places and charges nothing, but the ring swells
    // to answer it; a balance short of the price offers diamonds all the same.
    struct Case {
        int balance;
        int afterFirst;
        bool offered;
    } cases[] = {{controller->tipCoast, 0, true}, {controller->tipCoast * 2, controller->tipCoast, false}};
    for (auto c : cases) {
        // Each case on a fresh board: the last one's paid hint would come back with it.
        controller->KeptBoards().Remove(Game::BoardsInPlay::LevelGame(1));
        StartLevel(1);
        StaticData::SetDiamondNum(c.balance);
        Board()->OnTipButtonClicked();
        EXPECT_EQ(StaticData::DiamondNum(), c.afterFirst) << c.balance;
        EXPECT_NE(Grid().Layer()->TipCircle(), nullptr);
        host->StepSeconds(0.3f);
        Engine::Object* ring = Grid().Layer()->TipCircle()->GetObject();
        const float rest = ring->localScale.x;
        Board()->OnTipButtonClicked();
        host->StepSeconds(0.1f);
        EXPECT_EQ(ring->localScale.x > rest * 1.1f, !c.offered) << c.balance;
        host->StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(ring->localScale.x, rest) << c.balance;
        EXPECT_EQ(StaticData::DiamondNum(), c.afterFirst) << c.balance;
        EXPECT_EQ(Engine::World::Current()->FindObjectOfType<UI::DiamondNotEnoughDialog>() != nullptr, c.offered)
            << c.balance;
        if (c.offered) menu->Back(true);
        host->Step();
    }
}

// A board left and started again: the words found before are white, as a live find leaves
// them, and stay white through the win's sweep, which greys only the letters of no word.
TEST_F(GameBoardTest, AResumedBoardShowsItsFindsAsTheyWereFound) {
    StartLevel(1);
    const Game::WordPlace first = controller->CurrentBoard->Places.front();
    DragPlace(first);
    StartLevel(1);
    ASSERT_EQ(controller->CurrentBoard->FoundWords.Count(), 1u);
    auto found = Game::LineCells(first.StartPosition, first.EndPosition);
    auto colourOfFound = [&] {
        std::vector<Engine::Color> colours;
        for (Game::Position p : found) colours.push_back(Grid().GetLetter(p.row, p.col)->characterText->color);
        return colours;
    };
    host->StepSeconds(1);
    EXPECT_EQ(colourOfFound(), std::vector<Engine::Color>(found.size(), Engine::Color::White()));
    WinBoard();
    SettleCompletion();
    EXPECT_EQ(colourOfFound(), std::vector<Engine::Color>(found.size(), Engine::Color::White()));
}

TEST_F(GameBoardTest, TooFewDiamondsForAHintChargeNothingAndOfferTheVideo) {
    StartLevel(1);
    StaticData::SetDiamondNum(controller->tipCoast - 1);
    Board()->OnTipButtonClicked();
    host->Step();
    EXPECT_EQ(StaticData::DiamondNum(), controller->tipCoast - 1);
    EXPECT_EQ(Grid().Layer()->TipCircle(), nullptr);
    ASSERT_EQ(menu->Pages.size(), 1u);
    EXPECT_NE(Engine::World::Current()->FindObjectOfType<UI::DiamondNotEnoughDialog>(), nullptr);
}

TEST_F(GameBoardTest, ANextLevelThatCannotBeBuiltShowsATipAndKeepsThePanel) {
    Game::GameServices::Ins().ShowTip = [](const std::string& text) { UI::CommonTip::Show(text); };
    // Marked hand-made, but the level file has no board for it.
    controller->LevelsMap.at(2)->IsConfig = true;
    StartLevel(1);
    WinBoard();
    SettleCompletion();
    auto won = controller->CurrentBoard;
    TapToContinue();
    host->Step();
    EXPECT_TRUE(host->Logged("[GameController] the game could not start: "));
    ASSERT_NE(UI::CommonTip::Ins(), nullptr);
    EXPECT_EQ(UI::CommonTip::Ins()->Content->text, LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Game_not_ready));
    EXPECT_EQ(controller->CurrentLevel->LevelIndex, 2) << "the won level stays won";
    EXPECT_EQ(controller->CurrentBoard, won);
    EXPECT_TRUE(Shown(Board()->finishedBlock));
    EXPECT_TRUE(Clickable(Board()->boardDetection)) << "a tap tries again";
}

TEST_F(GameBoardTest, FontSizeCyclesThroughThree) {
    StartLevel(1);
    using Game::FontSize;
    controller->CurrentFontSize = FontSize::Default;
    for (FontSize expected : {FontSize::Second, FontSize::Third, FontSize::Default}) {
        Board()->OnChangeFontSizeButtonClicker();
        EXPECT_EQ(controller->CurrentFontSize, expected);
    }
}

TEST_F(GameBoardTest, ProgressPercentagesRoundHalfToEven) {
    std::string chapter = LocalizedUtil::ToLocalized("Chapter", {2});
    struct Case {
        double fraction;
        const char* percent;
    } cases[] = {{0, "-0%"}, {0.125, "-12%"}, {0.135, "-14%"}, {1.0 / 3, "-33%"}, {1, "-100%"}};
    for (auto c : cases) EXPECT_EQ(Game::GameBoard::ProgressLabel(2, c.fraction), chapter + c.percent) << c.fraction;
}

TEST_F(GameBoardTest, AThemeBoardOffersItsBonusAndReturnsBeneath) {
    menu->Cover(std::vector<std::string>{"UI/MaxLevelDialog"});  // any screen to return to
    controller->CurrentGameMode = GameController::GameMode::Theme;
    controller->CurrentTheme = controller->ThemesMap.at("A");
    controller->CurrentDifficulty = Game::Difficulty::Easy;
    controller->StartGame();
    host->StepSeconds(0.5f);
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(TextOf(Board()->topBarText), "");

    WinBoard();
    host->Step();
    EXPECT_EQ(TextOf(Board()->completedTopText), LocalizedUtil::ToLocalized("COMPLETE", {"A"}));
    EXPECT_TRUE(Shown(Board()->rewardButton));
    EXPECT_EQ(TextOf(Board()->rewardText), std::to_string(controller->easyReward * controller->themeMultiple));
    EXPECT_FALSE(Shown(Board()->progressBar));

    SettleCompletion();
    EXPECT_TRUE(host->Logged("主题模式钻石动画."));
    EXPECT_EQ(TextOf(Board()->continueText), LocalizedUtil::ToLocalized("Tap_to_choose_difficulty"));
    TapToContinue();
    EXPECT_EQ(Board(), nullptr);
    EXPECT_EQ(menu->Pages.size(), 1u);
    EXPECT_EQ(controller->CurrentUiState(), GameController::UiState::Hall);
}

TEST_F(GameBoardTest, TheBackKeyPausesAndHomeLeavesForTheScreenTheGameWasStartedFromWithTheLevelKept) {
    using Mode = GameController::GameMode;
    // The hall (level mode), or the theme list with its difficulty dialog (theme mode).
    struct Case {
        Mode mode;
        std::vector<std::vector<std::string>> beneath;
    } cases[] = {
        {Mode::Level, {{"UI/AlphaBGBlock"}}},
        {Mode::Theme, {{"UI/AlphaBGBlock"}, {"UI/MaxLevelDialog"}}},
    };
    for (const auto& c : cases) {
        menu->Cover(c.beneath.front());
        for (size_t i = 1; i < c.beneath.size(); ++i) menu->Overlay(c.beneath[i]);
        controller->CurrentLevel = controller->LevelsMap.at(2).get();
        controller->CurrentGameMode = c.mode;
        controller->CurrentTheme = controller->ThemesMap.at("A");
        controller->StartGame();
        host->StepSeconds(0.5f);
        ASSERT_NE(Board(), nullptr);
        DragPlace(controller->CurrentBoard->Places.front());

        EXPECT_TRUE(menu->HandleBackKey());  // what the root module does on the key
        host->Step();
        auto pause = menu->TopGroup();
        ASSERT_EQ(pause->Items.back().Template->path, Game::GameBoard::PAUSE_DIALOG);
        auto* dialog = pause->Items.back().Instance->GetComponent<Game::PauseDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->OnHomeBtnClick();
        host->Step();
        EXPECT_EQ(Board(), nullptr) << static_cast<int>(c.mode);
        ASSERT_EQ(menu->Pages.size(), 1u);
        EXPECT_EQ(menu->Pages.back()->Groups.size(), 1u) << "the difficulty dialog closes with the game";
        EXPECT_EQ(controller->CurrentUiState(), GameController::UiState::Hall);
        EXPECT_EQ(controller->CurrentLevel->LevelIndex, 2);
        EXPECT_EQ(controller->PlayTimes, 0);
        menu->Back(true);
    }
}

TEST_F(GameBoardTest, WithoutAReadyVideoTheBonusButtonOnlySaysSo) {
    ads->videoReady = false;
    StartLevel(3);
    WinBoard();
    SettleCompletion();
    int balance = StaticData::DiamondNum();
    Board()->OnCompleteAndClickedAd();
    host->Step();
    EXPECT_EQ(UI::CommonTip::Ins()->Content->text, LocalizedUtil::ToLocalized("Ad_not_ready"));
    EXPECT_EQ(StaticData::DiamondNum(), balance);
    EXPECT_TRUE(Clickable(Board()->rewardButton));
    EXPECT_EQ(ads->calls.back(), "isVideoReady") << "no video asked for";
}

TEST_F(GameBoardTest, AVideoNotWatchedToTheEndPaysNothing) {
    StartLevel(3);
    WinBoard();
    SettleCompletion();
    int balance = StaticData::DiamondNum();
    for (const char* finish : {R"({"Status": false})", "{}", "[true]"}) {
        Board()->OnCompleteAndClickedAd();
        EXPECT_EQ(ads->calls.back().rfind("showVideo gameBoard_freeDiamond ", 0), 0u) << ads->calls.back();
        AnswerStart();
        EXPECT_TRUE(StaticData::IsShowVideo());
        EXPECT_TRUE(UI::AudioManager::Ins()->MusicPlayer->GetComponent<Engine::AudioSource>()->mute);
        AnswerFinish(finish);
        EXPECT_EQ(StaticData::DiamondNum(), balance) << finish;
        EXPECT_FALSE(StaticData::IsShowVideo()) << "the video is over either way";
        EXPECT_FALSE(UI::AudioManager::Ins()->MusicPlayer->GetComponent<Engine::AudioSource>()->mute);
        EXPECT_TRUE(Clickable(Board()->rewardButton)) << finish;
    }
}

TEST_F(GameBoardTest, AWatchedVideoPaysTheBonusAndGoesOnByItself) {
    StartLevel(3);
    WinBoard();
    SettleCompletion();
    int balance = StaticData::DiamondNum();
    Engine::LogCapture log;

    Board()->OnCompleteAndClickedAd();
    AnswerStart();
    AnswerFinish(R"({"Status": true})");
    EXPECT_EQ(StaticData::DiamondNum(), balance + 60) << "credited at once";
    EXPECT_FALSE(StaticData::IsShowVideo());
    EXPECT_FALSE(Clickable(Board()->rewardButton));
    EXPECT_TRUE(log.Contains("领取三倍奖励"));
    host->StepSeconds(2);
    EXPECT_EQ(controller->CurrentLevel->LevelIndex, 4);
    EXPECT_FALSE(Shown(Board()->finishedBlock)) << "the next level started without a tap";
}

// The panel's picture draws its white body inside its rectangle, clear of a soft shadow below:
// 16 pixels in at the sides, 12 at the top and 28 at the bottom. A long list's rows keep inside
// that body with the same margin above as below.
TEST_F(GameBoardTest, ALongWordListSitsInsideThePanelsBodyWithEvenMargins) {
    StartLevel(1);
    for (int count : {4, 8, 12, 15}) {
        auto& words = controller->CurrentBoard->UsedWords;
        words.clear();
        for (int i = 0; i < count; ++i) words.push_back("word" + std::to_string(i));
        Game::WordList::Ins()->SetUp();
        host->Step();
        Engine::Vector2 corners[4];
        Engine::Object* panel = Board()->GetObject()->Find("WordContainer");
        panel->GetWorldCorners(corners);
        const float bodyTop = corners[1].y - 12, bodyBottom = corners[0].y + 28;
        const float bodyLeft = corners[0].x + 16, bodyRight = corners[2].x - 16;
        float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
        for (Game::WordItem* item : Game::WordList::Ins()->Items()) {
            item->GetObject()->GetWorldCorners(corners);
            top = std::max(top, corners[1].y);
            bottom = std::min(bottom, corners[0].y);
            left = std::min(left, corners[0].x);
            right = std::max(right, corners[2].x);
        }
        SCOPED_TRACE(count);
        EXPECT_GE(bodyTop - top, 12);
        EXPECT_GE(bottom - bodyBottom, 12);
        EXPECT_NEAR(bodyTop - top, bottom - bodyBottom, 4) << "even above and below";
        EXPECT_GE(left - bodyLeft, 12);
        EXPECT_GE(bodyRight - right, 12);
    }
}

}  // namespace BoardTest
