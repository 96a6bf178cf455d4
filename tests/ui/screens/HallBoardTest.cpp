#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/Diamond.h"
#include "ui/widgets/DiamondNum.h"

namespace HallTest {

using Game::StaticData;
using UI::HallBoard;

constexpr const char* TODAY = "2026-1-1";  // the test host's clock
constexpr const char* RED_DOT = "Bottom/DailyBtn/RedPoint";
constexpr const char* BADGE = "Bottom/ShareBtn/Reward";
constexpr const char* COUNT = "TopBar/DiamondNum/Count";

class HallBoardTest : public HallTestBase {
protected:
    bool DailyBonusOpened() const {
        for (const auto& path : Stack())
            if (path == HallBoard::DAILY_BONUS_DIALOG) return true;
        return false;
    }
    UI::DiamondNum* Counter() const {
        Engine::Object* node = InHall("TopBar/DiamondNum");
        return node ? node->GetComponent<UI::DiamondNum>() : nullptr;
    }
};

TEST_F(HallBoardTest, TheDailyBonusOpensByItselfOnTheFirstShowingOfADay) {
    struct Case {
        const char* signedIn;   // "last_record_date_forSignIn"
        const char* firstSign;  // "last_save_date_firstSign"
        bool redDot, opened;
        const char* firstSignAfter;
    } cases[] = {
        {"", "", true, true, TODAY},                  // first start ever
        {"", TODAY, true, false, TODAY},              // second start of that day
        {"", "2025-12-31", true, true, TODAY},        // never signed, new day
        {"not a date", "garbage", true, true, TODAY}, // unreadable counts as never
        {"2025-12-31", "", true, true, ""},           // bonus taken yesterday
        {TODAY, "", false, false, ""},                // taken today
        {"2026-1-2", "", false, false, ""},           // clock moved back: nothing changes
    };
    for (const auto& c : cases) {
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        Store(HallBoard::SIGN_IN_DATE_KEY, c.signedIn);
        Store(HallBoard::FIRST_SIGN_DATE_KEY, c.firstSign);
        StaticData::SetIsRedPointShow(false);
        Start();
        SCOPED_TRACE(std::string(c.signedIn) + " / " + c.firstSign);
        EXPECT_EQ(HallShows(RED_DOT), c.redDot);
        EXPECT_EQ(DailyBonusOpened(), c.opened);
        EXPECT_EQ(StaticData::IsRedPointShow(), c.opened);
        EXPECT_EQ(Stored(HallBoard::FIRST_SIGN_DATE_KEY), c.firstSignAfter[0] ? c.firstSignAfter : c.firstSign);
    }
}

TEST_F(HallBoardTest, ABonusTakenYesterdayClearsTheHallFlagOfToday) {
    Store(HallBoard::SIGN_IN_DATE_KEY, "2025-12-31");
    StaticData::SetIsTodayShowDailyBonusOnHallBoard(true);
    Start();
    EXPECT_FALSE(StaticData::IsTodayShowDailyBonusOnHallBoard());
}

TEST_F(HallBoardTest, TheFirstShareOfADayPaysOnceAndTheBadgeComesBackTheNextDay) {
    ShareEnabled(true);
    std::vector<std::string> shareStats;
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    Game::GameServices::Ins().StatEvent = [&](const std::string& id, const Game::GameServices::StatParams& p) {
        if (id == "点击分享") shareStats.push_back(p.at("是否是钻石分享"));
    };
    ASSERT_TRUE(HallShows(BADGE));
    EXPECT_EQ(HallText("Bottom/ShareBtn/Reward/Count"), "+30");

    Tap("Bottom/ShareBtn/Button");
    EXPECT_EQ(StaticData::DiamondNum(), 330) << "paid on the tap";
    EXPECT_FALSE(HallShows(BADGE));
    EXPECT_EQ(Stored(UI::Diamond::SHARE_DATE_KEY), TODAY);
    EXPECT_EQ(host->LastShared(), "This game is awesome, let's play together. https://example.com/wordgrove");
    // The host's clock starts at midnight and has run for a few frames.
    EXPECT_GE(StaticData::RemainingTimeToActive(), 86399);
    EXPECT_LE(StaticData::RemainingTimeToActive(), 86400);
    EXPECT_GE(StaticData::DiamondDisableTime(), Engine::Clock::UnixSeconds() - 1);

    Tap("Bottom/ShareBtn/Button");
    EXPECT_EQ(StaticData::DiamondNum(), 330) << "one reward a day";
    EXPECT_EQ(shareStats, (std::vector<std::string>{"True", "False"}));

    host->GetWorld().LoadScene("Menu");
    host->Step(3);
    EXPECT_FALSE(HallShows(BADGE)) << "a restart the same day";
    Engine::Clock::Advance(24LL * 3600 * 1000);
    host->GetWorld().LoadScene("Menu");
    host->Step(3);
    EXPECT_TRUE(HallShows(BADGE)) << "the next day";
}

TEST_F(HallBoardTest, CoveringTheHallDoesNotSpendTheShareReward) {
    ShareEnabled(true);
    Start();
    ASSERT_TRUE(HallShows(BADGE));
    Menu()->Cover({std::string(UI::ModMenu::ALPHA_BG_BLOCK)});
    host->Step();
    Menu()->Back(true);
    host->Step();
    EXPECT_EQ(Stored(UI::Diamond::SHARE_DATE_KEY), "");
    EXPECT_TRUE(HallShows(BADGE));
}

TEST_F(HallBoardTest, TheShareButtonIsHiddenUnlessTheServerEnablesIt) {
    struct Case {
        bool configured, enabled, shown;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (auto c : cases) {
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        Game::GameServices::Ins().ServerConfig = {};
        if (c.configured) ShareEnabled(c.enabled);
        Start();
        EXPECT_EQ(HallShows("Bottom/ShareBtn"), c.shown) << c.configured << c.enabled;
        // Uncovering asks again.
        ShareEnabled(!c.shown);
        Menu()->Cover({std::string(UI::ModMenu::ALPHA_BG_BLOCK)});
        host->Step();
        Menu()->Back(true);
        host->Step();
        EXPECT_EQ(HallShows("Bottom/ShareBtn"), !c.shown) << c.configured << c.enabled;
    }
}

TEST_F(HallBoardTest, TheCounterRollsTowardsANewBalanceAFewDiamondsAFrame) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    ASSERT_EQ(UI::DiamondNum::Ins(), Counter());
    struct Case {
        int to, step, frames;
    } cases[] = {{330, 2, 15}, {300, 2, 15}, {340, 10, 4}};
    for (auto c : cases) {
        int from = Counter()->currentDiamondNum;
        StaticData::SetDiamondNum(c.to);
        Game::GameServices::Ins().RollDiamondCounter(c.to, c.step);
        host->Step();
        EXPECT_EQ(HallText(COUNT), std::to_string(from + (c.to > from ? c.step : -c.step)));
        host->Step(c.frames - 2);
        EXPECT_NE(HallText(COUNT), std::to_string(c.to)) << "still rolling";
        host->Step();
        EXPECT_EQ(HallText(COUNT), std::to_string(c.to));
        EXPECT_FALSE(Counter()->enableLerp);
    }
}

TEST_F(HallBoardTest, FlightsHeadForTheCounterShownLastAndFallBackWhenItGoes) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    UI::DiamondNum* hall = Counter();
    Engine::Object* dialog = Engine::Object::Create("DialogCounter", host->Find(MENU));
    auto* other = dialog->AddComponent<UI::DiamondNum>();
    EXPECT_EQ(UI::DiamondNum::Ins(), other);
    Engine::Object::Destroy(dialog);
    host->Step();
    EXPECT_EQ(UI::DiamondNum::Ins(), hall);
}

TEST_F(HallBoardTest, ComingBackToTheHallShowsTheBalanceAndRedDotAndHandsOverTheCounter) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    GameClient::LocalGameCenter::Ins().SignIn({});
    host->Step();
    Tap("Bottom/RankBtn/Button");
    ASSERT_EQ(Stack().back(), Game::GameServices::LEADERBOARD_PANEL);
    Game::GameController::Ins()->DiamondNum = nullptr;
    StaticData::SetDiamondNum(420);
    StaticData::SetIsRedPointShow(true);

    Engine::Object* close = Instance(Game::GameServices::LEADERBOARD_PANEL)->Find("Panel/CloseBtn");
    ASSERT_NE(close, nullptr);
    Engine::Vector2 corners[4];
    close->GetWorldCorners(corners);
    host->Click((corners[0] + corners[2]) * 0.5f);
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
    EXPECT_EQ(HallText(COUNT), "420");
    EXPECT_TRUE(HallShows(RED_DOT));
    EXPECT_EQ(Game::GameController::Ins()->DiamondNum.Get(), Counter());
}

TEST_F(HallBoardTest, TheRankButtonSignsInAndShowsTheScoresOfThisMachineWithTheLevelInPlay) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    auto& center = GameClient::LocalGameCenter::Ins();
    // Two levels won before the first sign-in: the leaderboard opens with the next one, 3.
    Start();
    Game::GameController::Ins()->CurrentLevel = Game::GameController::Ins()->LevelsMap.at(3).get();
    Tap("Bottom/RankBtn/Button");
    host->Step();
    EXPECT_TRUE(host->Logged("isLoggedIn: False"));
    EXPECT_TRUE(host->Logged("Login Success"));
    host->Step();
    ASSERT_EQ(Stack().back(), Game::GameServices::LEADERBOARD_PANEL);
    host->PressKey(static_cast<int>(Engine::Key::Escape));

    center.SubmitScore(Game::GameController::LEADERBOARD, 12, {});
    center.SubmitScore(Game::GameController::LEADERBOARD, 31, {});
    host->Step();
    Tap("Bottom/RankBtn/Button");
    EXPECT_TRUE(host->Logged("isLoggedIn: True"));
    ASSERT_EQ(Stack().back(), Game::GameServices::LEADERBOARD_PANEL);
    Engine::Object* list = Instance(Game::GameServices::LEADERBOARD_PANEL)->Find("Panel/List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ChildCount(), 3u);
    auto text = [&](size_t row, const char* path) {
        return list->GetChild(row)->Find(path)->GetComponent<Engine::Text>()->text;
    };
    EXPECT_EQ(text(0, "Score"), "Level 31");
    EXPECT_EQ(text(0, "Rank/Text"), "1");
    EXPECT_EQ(text(1, "Score"), "Level 12");
    EXPECT_EQ(text(2, "Score"), "Level 3");
}

TEST_F(HallBoardTest, TheBackKeyClosesTheLeaderboardOnlyWhileItsCloseButtonCanBeTapped) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    Tap("Bottom/RankBtn/Button");
    host->Step(2);
    ASSERT_EQ(Stack().back(), Game::GameServices::LEADERBOARD_PANEL);
    auto* close = Instance(Game::GameServices::LEADERBOARD_PANEL)->Find("Panel/CloseBtn")->GetComponent<Engine::Button>();
    const int back = static_cast<int>(Engine::Key::Escape);

    close->SetInteractable(false);
    host->PressKey(back);
    EXPECT_EQ(Stack().back(), Game::GameServices::LEADERBOARD_PANEL);
    close->SetInteractable(true);
    host->PressKey(back);
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
    host->PressKey(back);
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD}) << "back on the hall does nothing";
}

TEST_F(HallBoardTest, AFailedSignInIsLoggedAndTold) {
    GameClient::LocalGameCenter::Ins().SetSignInOutcome(false);
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    Tap("Bottom/RankBtn/Button");
    host->Step(2);
    EXPECT_TRUE(host->Logged("Login failed"));
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
    ASSERT_NE(UI::CommonTip::Ins(), nullptr);
    EXPECT_EQ(UI::CommonTip::Ins()->Content->text, "Couldn't sign in to Leaderboard");
}

TEST_F(HallBoardTest, ClassicOpensTheThemeListAndDailyBonusTheCalendar) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    Tap("ClassicBtn");
    EXPECT_EQ(Game::GameController::Ins()->CurrentGameMode, Game::GameController::GameMode::Theme);
    EXPECT_EQ(Stack(), (std::vector<std::string>{UI::ModMenu::HALL_BOARD, "UI/ThemeBoard"}));
    host->PressKey(static_cast<int>(Engine::Key::Escape));
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD}) << "back leaves the list";

    Tap("Bottom/DailyBtn/Button");
    EXPECT_EQ(Stack(), (std::vector<std::string>{UI::ModMenu::HALL_BOARD, UI::ModMenu::ALPHA_BG_BLOCK,
                                                 HallBoard::DAILY_BONUS_DIALOG}));
    host->PressKey(static_cast<int>(Engine::Key::Escape));
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
}

TEST_F(HallBoardTest, TheLevelButtonStartsTheCurrentLevel) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    Tap("LevelBtn");
    auto* controller = Game::GameController::Ins();
    EXPECT_EQ(controller->CurrentGameMode, Game::GameController::GameMode::Level);
    ASSERT_NE(controller->CurrentBoard, nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{UI::ModMenu::HALL_BOARD, "UI/GameBoard", "UI/AlphaBGBlock",
                                                 "UI/TutorialDialog"}))
        << "a new player's first board comes with how to play";
}

TEST_F(HallBoardTest, ALevelThatCannotBeBuiltShowsATipAndTheHallStays) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    auto* controller = Game::GameController::Ins();
    controller->CurrentLevel->Theme = "NO_SUCH_THEME";  // content changed under the catalogue
    Tap("LevelBtn");
    host->Step();
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
    EXPECT_TRUE(host->Logged("[GameController] the game could not start: 该主题不存在: NO_SUCH_THEME"));
    ASSERT_NE(UI::CommonTip::Ins(), nullptr);
    EXPECT_EQ(UI::CommonTip::Ins()->Content->text,
              LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Game_not_ready));
}

TEST_F(HallBoardTest, TheLevelButtonPulsesAfterTenIdleSeconds) {
    Store(HallBoard::SIGN_IN_DATE_KEY, TODAY);
    Start();
    auto* pulse = InHall("LevelBtn")->GetComponent<Engine::Animation>();
    ASSERT_NE(pulse, nullptr);
    host->StepSeconds(6);
    host->Press({20, 20});
    host->StepSeconds(6);
    host->Release({20, 20});
    host->StepSeconds(5);
    EXPECT_FALSE(pulse->IsPlaying()) << "the hold counts as input";
    host->StepSeconds(5.2f);
    EXPECT_TRUE(pulse->IsPlaying());
}

}  // namespace HallTest
