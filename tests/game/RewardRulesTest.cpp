#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/RewardRules.h"
#include "game/Section.h"
#include "game/Theme.h"

using namespace Game;

namespace {

// Chapter 1: levels 1-3 paying 20; chapter 2: levels 4-5 paying 50; then the end marker.
struct Chapters {
    Section one{1, 1, 3, 20, {}}, two{2, 4, 2, 50, {}};
    std::vector<std::unique_ptr<Level>> levels;
    Level end;

    Chapters() {
        for (int index = 1; index <= 5; ++index) {
            auto level = std::make_unique<Level>();
            level->LevelIndex = index;
            level->OwnSection = index <= 3 ? &one : &two;
            levels.push_back(std::move(level));
        }
        for (size_t i = 0; i + 1 < levels.size(); ++i) levels[i]->NextLevel = levels[i + 1].get();
        end.LevelIndex = 6;
        levels.back()->NextLevel = &end;
    }
    Level* At(int index) { return index == 6 ? &end : levels[static_cast<size_t>(index - 1)].get(); }
};

}  // namespace

TEST(RewardRules, AWinPaysTheLastLevelOfAChapterOrATheme) {
    Chapters chapters;
    Theme animals;
    animals.Name = "ANIMAL";
    const RewardSettings settings;  // 10, 20, 30; x3 for chapters, x2 for themes
    struct Case {
        const char* why;
        GameMode mode;
        int level;  // 0: none
        Difficulty difficulty;
        bool pays;
        int reward, base, multiple;
        bool dayValid;
        int next;  // 0: none
        std::vector<StatReport> stats;
    } cases[] = {
        {"a level inside chapter 1", GameMode::Level, 2, Difficulty::Easy, false, 0, 20, 3, false, 3,
         {{"通过关卡", {{"关卡", "2"}}}}},
        {"the last of chapter 1", GameMode::Level, 3, Difficulty::Easy, true, 20, 20, 3, true, 4,
         {{"通过关卡", {{"关卡", "3"}}}, {"通过章节", {{"章节", "1"}}}}},
        {"the last of chapter 2 marks no day", GameMode::Level, 5, Difficulty::Easy, true, 50, 50, 3, false, 6,
         {{"通过关卡", {{"关卡", "5"}}}, {"通过章节", {{"章节", "2"}}}}},
        {"the end marker has no chapter", GameMode::Level, 6, Difficulty::Easy, false, 0, 0, 3, false, 6, {}},
        {"a hard theme board", GameMode::Theme, 0, Difficulty::Hard, true, 30, 30, 2, true, 0,
         {{"完成主题", {{"章节", "ANIMAL"}, {"难度", "Hard"}}}}},
        {"no mode pays nothing and still counts as a theme", GameMode::Blank, 0, Difficulty::Medium, true, 0, 0, 0, true, 0,
         {{"完成主题", {{"章节", "ANIMAL"}, {"难度", "Medium"}}}}},
    };
    for (const auto& c : cases) {
        GameWin win = WinOf(c.mode, c.level ? chapters.At(c.level) : nullptr, &animals, c.difficulty, settings);
        EXPECT_EQ(win.paysReward, c.pays) << c.why;
        EXPECT_EQ(win.reward, c.reward) << c.why;
        EXPECT_EQ(win.baseReward, c.base) << c.why;
        EXPECT_EQ(win.multiple, c.multiple) << c.why;
        EXPECT_EQ(win.dayValid, c.dayValid) << c.why;
        EXPECT_EQ(win.nextLevel, c.next ? chapters.At(c.next) : nullptr) << c.why;
        EXPECT_EQ(win.stats, c.stats) << c.why;
    }
}

TEST(RewardRules, TheVideoBonusIsTheBaseRewardTimesTheMultiple) {
    Chapters chapters;
    const RewardSettings settings{10, 20, 30, 3, 2};
    GameWin chapter = WinOf(GameMode::Level, chapters.At(3), nullptr, Difficulty::Easy, settings);
    VideoBonus bonus = VideoBonusOf(chapter);
    EXPECT_EQ(bonus.diamonds, 60);
    EXPECT_EQ(bonus.stats, (std::vector<StatReport>{{"领取三倍奖励", {{"章节", "1"}}}}));

    GameWin theme = WinOf(GameMode::Theme, nullptr, nullptr, Difficulty::Medium, settings);
    bonus = VideoBonusOf(theme);
    EXPECT_EQ(bonus.diamonds, 40);
    EXPECT_TRUE(bonus.stats.empty());
    EXPECT_EQ(VideoBonusOf(GameWin{}).diamonds, 0) << "no game won";
}

TEST(RewardRules, AThemeIsBoughtWithNoLessThanItsPrice) {
    struct Case {
        bool unlocked;
        int balance, cost;
        UnlockState state;
    } cases[] = {
        {false, 100, 100, UnlockState::Succeed},  // exactly the price, leaving 0
        {false, 99, 100, UnlockState::NeedMoney},
        {true, 0, 100, UnlockState::AlreadyUnlock},
        {false, 0, 0, UnlockState::Succeed},
    };
    for (auto c : cases)
        EXPECT_EQ(UnlockRule(c.unlocked, c.balance, c.cost), c.state) << c.unlocked << " " << c.balance << " " << c.cost;
}
