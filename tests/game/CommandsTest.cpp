#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/BoardsInPlay.h"
#include "game/StaticData.h"
#include "puzzle/BoardRules.h"

using namespace GameTest;
using Game::BoardsInPlay;
using Game::GameController;
using Game::StaticData;
using LumoPlugin::Security::PrefsAES;
using HintResult = GameController::HintResult;
using LevelMove = GameController::LevelMove;

namespace {

// The store's writes by key and its transactions, to hold a command to one write of each.
class CountingStore : public Engine::MemoryPreferenceStore {
public:
    void Write(const std::string& key, const Engine::PreferenceValue& value) override {
        ++writes[key];
        MemoryPreferenceStore::Write(key, value);
    }
    void BeginTransaction() override {
        if (depth++ == 0) ++transactions;
    }
    bool EndTransaction(bool commit) override {
        --depth;
        return commit;
    }
    int WritesOf(const std::string& key) const {
        auto it = writes.find(PrefsAES::StoreKey(key));
        return it == writes.end() ? 0 : it->second;
    }
    void Forget() {
        writes.clear();
        transactions = 0;
    }

    std::map<std::string, int> writes;
    int transactions = 0;
    int depth = 0;
};

class Commands : public GameTestBase {
protected:
    void SetUp() override {
        GameTestBase::SetUp();
        store = std::make_shared<CountingStore>();
        Engine::PlayerPrefs::Use(store);
    }
    std::unique_ptr<GameController> OnLevelOne() {
        auto c = Started();
        EXPECT_TRUE(c->StartLevel());
        store->Forget();
        seen.events.clear();
        return c;
    }
    static Game::Color Red() { return {1, 0, 0, 0.8f}; }
    // What another run would find kept of level 1.
    static const BoardsInPlay::Entry* KeptLevelOne(BoardsInPlay& reread) { return reread.Find(BoardsInPlay::LevelGame(1)); }

    std::shared_ptr<CountingStore> store;
};

}  // namespace

TEST_F(Commands, AFindIsRecordedKeptInOneWriteAndThenAnnounced) {
    auto c = OnLevelOne();
    std::vector<std::string> announced;
    c->WordFound.AddListener([&](const std::string& word) {
        BoardsInPlay reread;
        const auto* kept = KeptLevelOne(reread);
        ASSERT_NE(kept, nullptr) << "stored before it is announced";
        EXPECT_TRUE(kept->board.FoundWords.Contains("cat"));
        announced.push_back(word);
    });
    const Game::Board& board = *c->CurrentBoard;

    struct Case {
        const char* why;
        Game::Position start, end;
        bool found;
    } cases[] = {
        {"backwards", {0, 2}, {0, 0}, false},
        {"no word", {0, 0}, {1, 1}, false},
        {"cat", {0, 0}, {0, 2}, true},
        {"cat again", {0, 0}, {0, 2}, false},
    };
    for (const auto& k : cases) EXPECT_EQ(c->FindWord(board, k.start, k.end, Red()), k.found) << k.why;
    EXPECT_EQ(announced, std::vector<std::string>{"CAT"});
    EXPECT_EQ(store->WritesOf(BoardsInPlay::KEY), 1);
    EXPECT_EQ(store->WritesOf(GameController::GAME_DATA_KEY), 0) << "a find changes no record";
    ASSERT_EQ(board.HighLights.size(), 1u);
    EXPECT_EQ(board.HighLights[0].Color.a, 0.8f);

    // A board no longer in play finds nothing.
    Game::Board other = board;
    EXPECT_FALSE(c->FindWord(other, {1, 0}, {1, 2}, Red()));
}

TEST_F(Commands, AHintIsChargedAndKeptBeforeItsRingIsShownAndARefusalSaysWhy) {
    auto c = OnLevelOne();
    StaticData::SetDiamondNum(1000);
    store->Forget();
    int rings = 0;
    c->HintBought.AddListener([&](const Game::WordPlace& place) {
        EXPECT_EQ(place.Word, "cat");
        EXPECT_EQ(StaticData::DiamondNum(), 1000 - c->tipCoast) << "charged before the ring";
        BoardsInPlay reread;
        ASSERT_NE(KeptLevelOne(reread), nullptr);
        EXPECT_TRUE(KeptLevelOne(reread)->hinted);
        ++rings;
    });
    EXPECT_EQ(c->BuyHint(), HintResult::Bought);
    EXPECT_EQ(seen.eventIds(), std::vector<std::string>{"点击提示"});
    EXPECT_EQ(store->transactions, 1);
    EXPECT_EQ(store->WritesOf(BoardsInPlay::KEY), 1);
    EXPECT_EQ(store->WritesOf(StaticData::DIAMOND_NUM_KEY), 1);

    store->Forget();
    EXPECT_EQ(c->BuyHint(), HintResult::AlreadyShown) << "the marker is on the board";
    StaticData::SetDiamondNum(c->tipCoast - 1);
    EXPECT_EQ(c->BuyHint(), HintResult::NotEnoughDiamonds) << "short, with the marker shown as without";
    ASSERT_TRUE(c->FindWord(*c->CurrentBoard, {0, 0}, {0, 2}, Red()));
    EXPECT_FALSE(c->CurrentBoardHasTip) << "a find takes the hint away";
    EXPECT_EQ(c->BuyHint(), HintResult::NotEnoughDiamonds);
    EXPECT_EQ(StaticData::DiamondNum(), c->tipCoast - 1);
    EXPECT_EQ(rings, 1);

    StaticData::SetDiamondNum(1000);
    c->CurrentBoard->FoundWords.Add("dog");
    c->CurrentBoard->FoundWords.Add("owl");
    EXPECT_EQ(c->BuyHint(), HintResult::NoWordLeft);
    EXPECT_EQ(StaticData::DiamondNum(), 1000);
}

TEST_F(Commands, EachCommandWritesTheRecordOnceInOneTransaction) {
    auto c = Started();
    auto& b = *c->ThemesMap.at("B");   // 100 diamonds
    auto& cTheme = *c->ThemesMap.at("C");  // the video price
    std::vector<std::string> unlocked;
    c->ThemeUnlocked.AddListener([&](const Game::Theme& theme) { unlocked.push_back(theme.Name); });
    struct Step {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"a level won", [&] { c->StartLevel(); c->EndGame(); }},
        {"a theme started", [&] { c->StartTheme(c->ThemesMap.at("A"), Game::Difficulty::Easy); }},
        {"a theme bought", [&] { EXPECT_EQ(c->BuyTheme(b), GameController::UnlockState::Succeed); }},
        {"its unlock shown", [&] { c->UnlockEffectShown(b); }},
        {"a first video", [&] { EXPECT_FALSE(c->WatchedThemeVideo(cTheme)); }},
        {"a second video", [&] { EXPECT_FALSE(c->WatchedThemeVideo(cTheme)); }},
        {"the third video", [&] { EXPECT_TRUE(c->WatchedThemeVideo(cTheme)); }},
        {"a letter size", [&] { c->ChangeFontSize(); }},
        {"how to play shown", [&] { c->TutorialShown(); }},
        {"the rate button", [&] { c->RateUsed(); }},
    };
    for (const auto& step : steps) {
        store->Forget();
        step.run();
        EXPECT_EQ(store->WritesOf(GameController::GAME_DATA_KEY), 1) << step.what;
        EXPECT_EQ(store->transactions, step.what == std::string("a level won") ? 2 : 1) << step.what;
    }
    EXPECT_EQ(unlocked, (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(c->CutUnLockedThemes.Contains("C")) << "the theme list shows it next";
    EXPECT_FALSE(c->CutUnLockedThemes.Contains("B"));
    EXPECT_EQ(c->GetPlayedTimes(*c->ThemesMap.at("A")), 1);
    EXPECT_EQ((*StoredRecord())["played_times"]->ToString(), R"([{"name":"A","times":1}])") << "kept at the start";
}

TEST_F(Commands, TheLetterSizeCyclesAndIsAnnounced) {
    auto c = Started();
    std::vector<Game::FontSize> sizes;
    c->FontSizeChanged.AddListener([&](Game::FontSize size) { sizes.push_back(size); });
    for (int i = 0; i < 3; ++i) c->ChangeFontSize();
    EXPECT_EQ(sizes, (std::vector<Game::FontSize>{Game::FontSize::Third, Game::FontSize::Default, Game::FontSize::Second}));
    c->CurrentFontSize = static_cast<Game::FontSize>(7);
    store->Forget();
    EXPECT_EQ(c->ChangeFontSize(), static_cast<Game::FontSize>(7)) << "a value outside the cycle stays";
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(store->WritesOf(GameController::GAME_DATA_KEY), 0);
}

TEST_F(Commands, StartsSetTheModeAndARefusedStartSaysSo) {
    auto c = Started();
    std::vector<std::string> tips;
    Game::GameServices::Ins().ShowTip = [&](const std::string& text) { tips.push_back(text); };
    EXPECT_TRUE(c->StartTheme(c->ThemesMap.at("B"), Game::Difficulty::Hard));
    EXPECT_EQ(c->CurrentGameMode, Game::GameMode::Theme);
    EXPECT_EQ(c->CurrentBoard->RowSize, 11);
    EXPECT_TRUE(c->StartLevel());
    EXPECT_EQ(c->CurrentGameMode, Game::GameMode::Level);
    EXPECT_EQ(c->CurrentTheme->Name, "A");
    c->ChooseThemes();
    EXPECT_EQ(c->CurrentGameMode, Game::GameMode::Theme);
    EXPECT_EQ(seen.refreshes, 2);

    EXPECT_FALSE(c->StartTheme(nullptr, Game::Difficulty::Easy));
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(seen.refreshes, 2);
}

TEST_F(Commands, TheDeveloperConsoleMovesTheLevelOnlyInTheHallAndWithinTheLevels) {
    auto c = Started();
    struct Case {
        GameController::UiState state;
        int level;  // 0: back to level 1
        LevelMove move;
        int current;
    } cases[] = {
        {GameController::UiState::Hall, 3, LevelMove::Moved, 3},
        {GameController::UiState::Hall, 0, LevelMove::Moved, 1},
        {GameController::UiState::Hall, -1, LevelMove::AtFirst, 1},
        {GameController::UiState::Hall, 6, LevelMove::AtLast, 1},  // the end marker's index
        {GameController::UiState::Hall, 5, LevelMove::Moved, 5},
        {GameController::UiState::Game, 2, LevelMove::NotInHall, 5},
        {GameController::UiState::Game, 0, LevelMove::NotInHall, 5},
    };
    for (auto k : cases) {
        c->SetCurrentUiState(k.state);
        EXPECT_EQ(k.level ? c->MoveLevel(k.level) : c->ClearLevel(), k.move) << k.level;
        EXPECT_EQ(c->CurrentLevel->LevelIndex, k.current) << k.level;
    }
    EXPECT_EQ((*StoredRecord())["current_level"]->AsInt(), 5) << "written at once";
}
