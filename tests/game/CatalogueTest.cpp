#include <gtest/gtest.h>

#include <stdexcept>

#include "GameFixture.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "infra/localization/LocalizedDict.h"
#include "puzzle/WordText.h"

using namespace GameTest;
using Game::Difficulty;
using Game::GameController;
using Game::ThemeType;

class Catalogue : public GameTestBase {};

namespace {
std::vector<std::string> Names(const GameController& c) {
    std::vector<std::string> names;
    for (const auto& t : c.Themes) names.push_back(t->Name);
    return names;
}
}  // namespace

TEST_F(Catalogue, WordListsGroupByLetterCountKeepingEntriesAsWritten) {
    auto c = std::make_unique<GameController>();
    Fill(*c);
    c->Themes[0]->WordText = Text("cat\r\n\r\nbig apple\r\njack-o'-lantern\n\rcat\r");
    c->StartUp();
    const auto& words = c->ThemesMap.at("A")->words;
    ASSERT_EQ(words.Groups().size(), 3u);
    EXPECT_EQ(words.Find(3)->Items(), std::vector<std::string>{"cat"});
    EXPECT_EQ(words.Find(8)->Items(), std::vector<std::string>{"big apple"});
    EXPECT_EQ(words.Find(12)->Items(), std::vector<std::string>{"jack-o'-lantern"});
}

TEST_F(Catalogue, ThemeRowsSetPriceAndTabAndMoveNamedThemesToTheEnd) {
    auto c = std::make_unique<GameController>();
    Fill(*c, R"({"themes": {"Values": [["B", 100, "New"], ["A", 0, "Special"]]},
        "levels": {"Columes": [], "Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "A", false, false]]}})");
    c->Themes[2]->UnlockCost = 7;  // as the scene set it
    c->StartUp();
    EXPECT_EQ(Names(*c), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(c->ThemesMap.at("B")->UnlockCost, 100);
    EXPECT_EQ(c->ThemesMap.at("B")->Type, ThemeType::New);
    EXPECT_EQ(c->ThemesMap.at("A")->Type, ThemeType::Special);
    EXPECT_EQ(c->ThemesMap.at("C")->UnlockCost, 7);
    EXPECT_EQ(c->ThemesMap.at("C")->Type, ThemeType::Pop);
}

TEST_F(Catalogue, SectionsChainLevelsAndEndWithTheMarker) {
    auto c = Started();
    EXPECT_EQ(c->MaxLevelIndex, 6);
    ASSERT_EQ(c->Sections().size(), 2u);
    const auto& one = *c->Sections().at(1);
    EXPECT_EQ(one.StartLevelIndex, 1);
    EXPECT_EQ(one.LevelSize, 3);
    EXPECT_EQ(one.Reward, 20);
    EXPECT_EQ(c->Sections().at(2)->Reward, 50);
    EXPECT_EQ(c->LevelsMap.at(3)->NextLevel, c->LevelsMap.at(4).get());
    Game::Level* end = c->LevelsMap.at(5)->NextLevel;
    ASSERT_EQ(end, c->MaxLevel());
    EXPECT_EQ(end->LevelIndex, 6);
    EXPECT_EQ(end->Theme, "");
    EXPECT_EQ(end->OwnSection, nullptr);
    EXPECT_EQ(end->NextLevel, nullptr);
    const auto& two = *c->LevelsMap.at(2);
    EXPECT_EQ(two.Theme, "B");
    EXPECT_TRUE(two.PlayAd);
    EXPECT_FALSE(two.IsConfig);
    EXPECT_EQ(two.Seed, 12);
    EXPECT_EQ(two.OwnSection, &one);
}

TEST_F(Catalogue, PlayOrderIsFirstAppearanceNotNumericOrder) {
    auto c = Started(R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": [
        [10, 2, 5, 5, 3, 3, 4, 5, 1, "A", false, false],
        [1, 1, 5, 5, 3, 3, 4, 9, 1, "A", false, false],
        [11, 2, 5, 5, 3, 3, 4, 5, 1, "A", false, false]]}})");
    EXPECT_EQ(c->LevelsMap.at(10)->NextLevel, c->LevelsMap.at(11).get());
    EXPECT_EQ(c->LevelsMap.at(11)->NextLevel, c->LevelsMap.at(1).get());
    EXPECT_EQ(c->MaxLevelIndex, 2);
    EXPECT_EQ(c->LevelsMap.at(1)->NextLevel, c->MaxLevel());
}

TEST_F(Catalogue, ContentErrorsStopStartUpBeforeTheRecordIsLoaded) {
    const std::string levels = R"("levels": {"Columes": [], "Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "A", false, false]]})";
    struct Case {
        std::string config;
        std::string message;  // empty: a JSON type error
    } cases[] = {
        {R"({"themes": {"Values": [["Z", 0, "Pop"]]}, )" + levels + "}", "Z不存在"},
        {R"({"themes": {"Values": [["A", 0, "pop"]]}, )" + levels + "}", "A不存在"},
        {R"({"themes": {"Values": [["A", 0]]}, )" + levels + "}", "A不存在"},
        {R"({"themes": {"Values": [["A", "free", "Pop"]]}, )" + levels + "}", "A不存在"},
        {R"({"themes": {"Values": ["A"]}, )" + levels + "}", "A不存在"},
        {R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "Q", false, false]]}})",
         "Q不存在"},
        {R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": []}})", "the level configuration has no level rows"},
        {R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "A", false, false],
            [1, 2, 5, 5, 3, 3, 4, 20, 1, "A", false, false]]}})",
         "level 1 is listed twice"},
        {R"({"themes": {"Values": []}, "levels": {"Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "A", false, false]]}})", ""},
        {R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "A", false]]}})", ""},
        {R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": [[1, 1, 5, 5, 3, 3, 4, 20, 1, "A", 0, false]]}})", ""},
        {"not json", ""},
        {"", ""},
    };
    StoreRecord(R"({"current_level": 1, "play_times": 42})");
    for (const auto& c : cases) {
        GameController controller;
        Fill(controller, c.config);
        try {
            controller.StartUp();
            ADD_FAILURE() << "no error for " << c.config;
        } catch (const LumoPlugin::Data::Json::JsonException& e) {
            EXPECT_EQ(c.message, "") << c.config << ": " << e.what();
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message) << c.config;
        }
        EXPECT_FALSE(controller.IsStarted());
        EXPECT_EQ(controller.PlayTimes, 0) << "the record was loaded after " << c.message;
        controller.Save();
        EXPECT_EQ((*StoredRecord())["play_times"]->AsInt(), 42) << "defaults written over the record";
    }
}

TEST_F(Catalogue, LevelBoardsAreTheSameEveryTime) {
    auto c = Started();
    for (int index : {3, 4}) {
        const auto& level = *c->LevelsMap.at(index);
        auto first = c->GetBoardByLevel(level);
        auto second = c->GetBoardByLevel(level);
        EXPECT_EQ(first.BoardCharacters, second.BoardCharacters) << index;
        EXPECT_EQ(first.UsedWords, second.UsedWords) << index;
        EXPECT_EQ(first.RowSize, level.RowSize);
        EXPECT_EQ(first.ColumnSize, level.ColSize);
        EXPECT_EQ(static_cast<int>(first.UsedWords.size()), level.WordSize) << index;
    }
}

TEST_F(Catalogue, ConfiguredLevelReadsTheLevelFile) {
    auto c = Started();
    auto board = c->GetBoardByLevel(*c->LevelsMap.at(1));
    EXPECT_EQ(board.UsedWords, (std::vector<std::string>{"cat", "dog", "owl"}));
    EXPECT_EQ(board.BoardCharacters[1][1], u'o');
    EXPECT_TRUE(board.FoundWords.Empty());
}

TEST_F(Catalogue, LevelOfAMissingThemeIsAnError) {
    auto c = Started();
    Game::Level level = *c->LevelsMap.at(3);
    level.Theme = "GONE";
    try {
        c->GetBoardByLevel(level);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "该主题不存在: GONE");
    }
}

TEST_F(Catalogue, ThemeBoardsFollowTheDifficultyTable) {
    auto c = Started();
    struct Case {
        Difficulty difficulty;
        int side;
        size_t maxWords;
        int longest;
    } cases[] = {{Difficulty::Easy, 6, 6, 6}, {Difficulty::Medium, 9, 9, 9}, {Difficulty::Hard, 11, 12, 10},
                 {static_cast<Difficulty>(7), 0, 0, 0}};
    for (const auto& k : cases) {
        auto board = c->GetBoardByTheme(*c->ThemesMap.at("A"), k.difficulty);
        EXPECT_EQ(board.RowSize, k.side);
        EXPECT_EQ(board.ColumnSize, k.side);
        EXPECT_LE(board.UsedWords.size(), k.maxWords);
        for (const auto& w : board.UsedWords) EXPECT_LE(Game::LetterCount(w), k.longest) << w;
    }
}

TEST_F(Catalogue, MockBoardIsTheFixedDemonstration) {
    GameController c;
    c.MockBoard();
    ASSERT_TRUE(c.CurrentBoard);
    EXPECT_EQ(c.CurrentBoard->RowSize, 7);
    EXPECT_EQ(c.CurrentBoard->ColumnSize, 5);
    EXPECT_EQ(c.CurrentBoard->BoardCharacters[6], (std::vector<char16_t>{u'e', u'e', u'l', u'b', u'c'}));
    EXPECT_EQ(c.CurrentBoard->UsedWords.size(), 11u);
    EXPECT_EQ(c.CurrentBoard->UsedWords.front(), "aphid");
    ASSERT_EQ(c.CurrentBoard->HighLights.size(), 1u);
    EXPECT_EQ(c.CurrentBoard->HighLights[0].EndLetterPosition, (Game::Vector2Int{0, 4}));
    EXPECT_TRUE(c.CurrentBoard->Places.empty());
}

TEST_F(Catalogue, ShippedContentStartsAndEveryThemeHasItsPictures) {
    Engine::RenderAssets::RegisterLoaders();
    GameController c;
    c.StartUp();
    EXPECT_EQ(c.ThemesMap.size(), GameController::DefaultThemeNames().size());
    EXPECT_GE(c.MaxLevelIndex, 501);
    for (const auto& theme : c.Themes) {
        EXPECT_TRUE(theme->Icon()) << theme->Name;
        EXPECT_TRUE(theme->LockIcon()) << theme->Name;
    }
    Game::Theme unknown;
    unknown.Name = "NOT_A_THEME";
    EXPECT_FALSE(unknown.Icon());
}

TEST_F(Catalogue, DisplayNameIsTheLocalizedTextOrTheName) {
    auto& dict = LumoPlugin::Localization::LocalizedDict::Ins();
    auto saved = dict.Dict;
    dict.Dict = {{"IN_A_CAR", "Im Auto"}};
    Game::Theme car, other;
    car.Name = "IN_A_CAR";
    other.Name = "NEW_ONE";
    EXPECT_EQ(car.DisplayName(), "Im Auto");
    EXPECT_EQ(other.DisplayName(), "NEW_ONE");
    dict.Dict = saved;
}
