#include <gtest/gtest.h>

#include <stdexcept>

#include "GameFixture.h"
#include "engine/templates/ComponentRegistry.h"
#include "game/RegisterComponents.h"
#include "game/StaticData.h"

using namespace GameTest;
using Game::Difficulty;
using Game::GameController;
using Game::StaticData;
using GameMode = GameController::GameMode;
using UiState = GameController::UiState;
using UnlockState = GameController::UnlockState;

class GameFlow : public GameTestBase {
protected:
    // Plays level mode from the current level, won each time.
    void WinLevels(GameController& c, int count) {
        c.CurrentGameMode = GameMode::Level;
        for (int i = 0; i < count; ++i) {
            c.StartGame();
            c.EndGame();
        }
    }
};

TEST_F(GameFlow, StartUpLogsTheTimeOfEachStep) {
    Engine::LogCapture log;
    auto c = Started();
    auto at = [&](const char* line) { return log.Text().find(line); };
    ASSERT_NE(at("加载主题花费："), std::string::npos);
    EXPECT_LT(at("加载主题花费："), at("加载关卡花费： "));
    EXPECT_LT(at("加载关卡花费： "), at("加载存档数据花费： "));
    EXPECT_LT(at("加载存档数据花费： "), at("总花费: "));
    EXPECT_NE(log.Text().find("ms", at("总花费: ")), std::string::npos);
}

TEST_F(GameFlow, OnlyAChaptersLastLevelPaysAndOnlyChapterOneMarksTheDay) {
    auto c = Started();
    struct Step {
        int level;
        int diamonds;  // balance after the win
        int todayValid;
        std::vector<StatEvent> events;
    } steps[] = {
        {1, 300, 0, {{"进入关卡", {{"关卡", "1"}}}, {"进入章节", {{"章节", "1"}}}, {"通过关卡", {{"关卡", "1"}}}}},
        {2, 300, 0, {{"进入关卡", {{"关卡", "2"}}}, {"通过关卡", {{"关卡", "2"}}}}},
        {3, 320, 1, {{"进入关卡", {{"关卡", "3"}}}, {"通过关卡", {{"关卡", "3"}}}, {"通过章节", {{"章节", "1"}}}}},
        {4, 320, 1, {{"进入关卡", {{"关卡", "4"}}}, {"进入章节", {{"章节", "2"}}}, {"通过关卡", {{"关卡", "4"}}}}},
        {5, 370, 1, {{"进入关卡", {{"关卡", "5"}}}, {"通过关卡", {{"关卡", "5"}}}, {"通过章节", {{"章节", "2"}}}}},
    };
    c->CurrentGameMode = GameMode::Level;
    for (const auto& step : steps) {
        seen.events.clear();
        ASSERT_EQ(c->CurrentLevel->LevelIndex, step.level);
        c->StartGame();
        EXPECT_EQ(c->CurrentTheme->Name, c->LevelsMap.at(step.level)->Theme);
        EXPECT_EQ(c->GetRewardValue(), step.level <= 3 ? 20 : 50);
        c->EndGame();
        EXPECT_EQ(StaticData::DiamondNum(), step.diamonds) << step.level;
        EXPECT_EQ(seen.todayValid, step.todayValid) << step.level;
        EXPECT_EQ(seen.events, step.events) << step.level;
    }
    EXPECT_EQ(c->CurrentLevel, c->MaxLevel());
    EXPECT_EQ(c->PlayTimes, 5);
}

TEST_F(GameFlow, ThemeGamesPayTheirDifficultyAndAlwaysMarkTheDay) {
    auto c = Started();
    c->CurrentGameMode = GameMode::Theme;
    c->CurrentTheme = c->ThemesMap.at("B");
    struct Case {
        Difficulty difficulty;
        int reward;
        const char* name;
    } cases[] = {{Difficulty::Easy, 10, "Easy"}, {Difficulty::Medium, 20, "Medium"}, {Difficulty::Hard, 30, "Hard"}};
    int balance = StaticData::DiamondNum();
    int day = 0;
    for (const auto& k : cases) {
        seen.events.clear();
        c->CurrentDifficulty = k.difficulty;
        c->StartGame();
        EXPECT_EQ(c->GetRewardValue(), k.reward);
        EXPECT_EQ(c->GetRewardMultiple(), 2);
        c->EndGame();
        balance += k.reward;
        EXPECT_EQ(StaticData::DiamondNum(), balance);
        EXPECT_EQ(seen.todayValid, ++day);
        EXPECT_EQ(seen.events, (std::vector<StatEvent>{{"进入主题", {{"主题", "B"}, {"难度", k.name}}},
                                                      {"完成主题", {{"章节", "B"}, {"难度", k.name}}}}));
    }
    EXPECT_EQ(c->CurrentLevel->LevelIndex, 1);  // theme games leave level progress alone
}

TEST_F(GameFlow, RewardAndMultipleByMode) {
    auto c = Started();
    EXPECT_EQ(c->GetRewardValue(), 0);
    EXPECT_EQ(c->GetRewardMultiple(), 0);
    c->CurrentGameMode = GameMode::Level;
    EXPECT_EQ(c->GetRewardMultiple(), 3);
    c->CurrentLevel = c->MaxLevel();
    EXPECT_EQ(c->GetRewardValue(), 0);
    c->CurrentGameMode = GameMode::Theme;
    c->CurrentDifficulty = static_cast<Difficulty>(5);
    EXPECT_EQ(c->GetRewardValue(), 0);
}

TEST_F(GameFlow, RatingDialogOpensOnTheScheduleUntilThePlayerRates) {
    for (int64_t n : {6, 16, 36, 66, 106, 156, 5 * 1000 * 1001 + 6}) EXPECT_TRUE(GameController::IsRatingPlayTimes(n)) << n;
    for (int64_t n : {0, 1, 5, 7, 11, 15, 17, 26, 46, 65, 67}) EXPECT_FALSE(GameController::IsRatingPlayTimes(n)) << n;

    auto c = Started();
    c->CurrentGameMode = GameMode::Theme;
    c->CurrentTheme = c->ThemesMap.at("A");
    std::vector<int> openedAt;
    for (int win = 1; win <= 36; ++win) {
        int before = seen.ratings;
        c->EndGame();
        if (seen.ratings != before) openedAt.push_back(win);
    }
    EXPECT_EQ(openedAt, (std::vector<int>{6, 16, 36}));
    c->IsRate = true;
    c->PlayTimes = 65;
    c->EndGame();
    EXPECT_EQ(seen.ratings, 3);
}

TEST_F(GameFlow, EveryThirdStartOfAThemeShowsTheInterstitial) {
    std::vector<std::string> phases;
    Game::GameServices::Ins().MuteMusic = [&](bool muted) { phases.push_back(muted ? "mute" : "unmute"); };
    Game::GameServices::Ins().ShowInterstitial = [&](const std::string& placement, auto onStart, auto onFinish) {
        seen.interstitials.push_back(placement);
        onStart();
        phases.push_back("scale " + std::to_string(static_cast<int>(Engine::Time::TimeScale())));
        onFinish();
        phases.push_back("scale " + std::to_string(static_cast<int>(Engine::Time::TimeScale())));
    };
    auto c = Started();
    c->CurrentGameMode = GameMode::Theme;
    std::vector<int> shownAt;
    for (int start = 1; start <= 9; ++start) {
        c->CurrentTheme = c->ThemesMap.at("A");
        c->StartGame();
        c->CurrentTheme = c->ThemesMap.at("C");  // another theme's starts count apart
        c->StartGame();
        shownAt.push_back(static_cast<int>(seen.interstitials.size()));
    }
    EXPECT_EQ(shownAt, (std::vector<int>{0, 0, 2, 2, 2, 4, 4, 4, 6}));
    EXPECT_EQ(seen.interstitials[0], "classic_three_times");
    EXPECT_EQ(c->GetPlayedTimes(*c->ThemesMap.at("A")), 9);
    EXPECT_EQ((std::vector<std::string>(phases.begin(), phases.begin() + 4)),
              (std::vector<std::string>{"mute", "scale 0", "unmute", "scale 1"}));
}

TEST_F(GameFlow, LevelAskingForAnAdvertShowsItBeforeItsBoard) {
    auto c = Started();
    c->CurrentGameMode = GameMode::Level;
    c->StartGame();
    EXPECT_TRUE(seen.interstitials.empty());
    c->CurrentLevel = c->LevelsMap.at(2).get();
    c->StartGame();
    EXPECT_EQ(seen.interstitials, std::vector<std::string>{"last_level"});
}

TEST_F(GameFlow, EndMarkerOnlyShowsTheAllLevelsDoneDialog) {
    auto c = Started();
    c->CurrentGameMode = GameMode::Level;
    c->CurrentLevel = c->MaxLevel();
    c->StartGame();
    EXPECT_EQ(seen.overlays, (std::vector<std::vector<std::string>>{{"UI/AlphaBGBlock", "UI/MaxLevelDialog"}}));
    EXPECT_FALSE(c->CurrentBoard);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_TRUE(seen.interstitials.empty());
    EXPECT_TRUE(seen.covers.empty());
    EXPECT_EQ(seen.refreshes, 0);
    EXPECT_EQ(c->CurrentUiState(), UiState::Hall);
}

TEST_F(GameFlow, StartingWithoutAModeIsAnError) {
    auto c = Started();
    try {
        c->StartGame();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "开始游戏了但是没有选择模式，逻辑有错");
    }
    EXPECT_FALSE(c->CurrentBoard);
}

TEST_F(GameFlow, ScreensFollowTheUiState) {
    auto c = Started();
    c->CurrentGameMode = GameMode::Level;
    Engine::LogCapture log;
    c->StartGame();  // from the hall: cover, then refresh
    EXPECT_EQ(seen.covers, std::vector<std::string>{"UI/GameBoard"});
    EXPECT_EQ(c->CurrentUiState(), UiState::Game);
    EXPECT_EQ(seen.bannerShown, 1);
    EXPECT_EQ(seen.refreshes, 1);
    EXPECT_TRUE(log.Contains(R"("row_size":5)"));
    EXPECT_TRUE(log.Contains("创建棋盘花费时间： "));
    c->StartGame();  // already in the game: refresh only
    EXPECT_EQ(seen.covers.size(), 1u);
    EXPECT_EQ(seen.refreshes, 2);
    c->SetCurrentUiState(UiState::Theme);
    EXPECT_EQ(seen.bannerHidden, 1);
    c->StartGame();  // nothing is done to the screens
    EXPECT_EQ(seen.covers.size(), 1u);
    EXPECT_EQ(seen.refreshes, 2);
}

TEST_F(GameFlow, LeaderboardGetsTheLevelWhenSignedIn) {
    std::vector<std::pair<std::string, int64_t>> scores;
    auto& s = Game::GameServices::Ins();
    bool signedIn = false;
    s.IsSignedIn = [&] { return signedIn; };
    s.SubmitScore = [&](const std::string& board, int64_t score, auto done) {
        scores.emplace_back(board, score);
        done(false, "offline");
    };
    auto c = Started();
    WinLevels(*c, 1);
    signedIn = true;
    Engine::LogCapture log;
    WinLevels(*c, 1);
    EXPECT_EQ(scores, (std::vector<std::pair<std::string, int64_t>>{{"MaxLevel", 2}}));
    EXPECT_TRUE(log.Contains("submit failed: offline"));

    // A theme win names the level waiting to be played: levels 1 and 2 are won, 3 is next.
    c->CurrentGameMode = GameMode::Theme;
    c->CurrentTheme = c->ThemesMap.at("A");
    c->EndGame();
    EXPECT_EQ(scores.back(), (std::pair<std::string, int64_t>{"MaxLevel", 3}));
}

TEST_F(GameFlow, UnlockingForDiamonds) {
    auto c = Started();
    auto& b = *c->ThemesMap.at("B");  // 100
    auto& theC = *c->ThemesMap.at("C");  // 380
    std::vector<std::pair<int, int>> rolls;
    Game::GameServices::Ins().RollDiamondCounter = [&](int balance, int step) { rolls.emplace_back(balance, step); };

    StaticData::SetDiamondNum(99);
    EXPECT_EQ(c->UnlockTheme(b), UnlockState::NeedMoney);
    EXPECT_EQ(StaticData::DiamondNum(), 99);
    StaticData::SetDiamondNum(100);
    EXPECT_EQ(c->UnlockTheme(b), UnlockState::Succeed);
    EXPECT_EQ(StaticData::DiamondNum(), 0);
    EXPECT_EQ(rolls, (std::vector<std::pair<int, int>>{{0, 10}}));
    EXPECT_TRUE(c->IsUnlock(b));
    EXPECT_EQ(c->UnlockTheme(b), UnlockState::AlreadyUnlock);
    EXPECT_EQ(c->UnlockTheme(*c->ThemesMap.at("A")), UnlockState::AlreadyUnlock);  // free

    for (int i = 0; i < 3; ++i) c->LookAd(theC);
    EXPECT_EQ(c->GetLookedTimes(theC), 3);
    EXPECT_EQ(c->FreeUnlockTheme(theC), UnlockState::Succeed);
    EXPECT_EQ(c->FreeUnlockTheme(theC), UnlockState::AlreadyUnlock);
    EXPECT_EQ(StaticData::DiamondNum(), 0);
    EXPECT_EQ(seen.events, (std::vector<StatEvent>{{"解锁主题", {{"主题", "B"}, {"方式", "钻石"}}},
                                                  {"解锁主题", {{"主题", "C"}, {"方式", "广告"}}}}));
    // Each unlock reached the store at once.
    auto unlocked = (*StoredRecord())["unlock_themes"]->ToString();
    EXPECT_EQ(unlocked, R"(["A","B","C"])");
}

TEST_F(GameFlow, AnimatedGainAddsAtOnceAndRunsTheActionAfterTheFlight) {
    int done = 0;
    StaticData::AddDiamonWithAnim(40, 0.5f, {1, 2}, {3, 4}, true, [&] { ++done; });
    EXPECT_EQ(StaticData::DiamondNum(), 340);
    EXPECT_EQ(done, 1);  // no flight shown
    std::function<void()> pending;
    Game::GameServices::Ins().DiamondFlight = [&](int value, float, auto, auto, bool, auto action) {
        EXPECT_EQ(value, 10);
        pending = action;
    };
    StaticData::AddDiamonWithAnim(10, 0, {}, {}, false, [&] { ++done; });
    EXPECT_EQ(StaticData::DiamondNum(), 350);
    EXPECT_EQ(done, 1);
    pending();
    EXPECT_EQ(done, 2);
}

TEST(GameComponents, ControllerIsKnownToTemplatesByName) {
    Game::RegisterComponents();
    auto component = Engine::ComponentRegistry::Create("GameController");
    ASSERT_TRUE(component);
    EXPECT_NE(dynamic_cast<GameController*>(component.get()), nullptr);
    EXPECT_EQ(GameController::Ins(), component.get());
    component.reset();
    EXPECT_EQ(GameController::Ins(), nullptr);
}
