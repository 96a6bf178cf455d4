#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/BoardsInPlay.h"
#include "game/StaticData.h"
#include "json/Json.h"

using namespace GameTest;
using Game::Board;
using Game::BoardsInPlay;
using Game::GameController;
using Game::StaticData;
using LumoPlugin::Security::PrefsAES;

namespace {

class BoardsInPlayTest : public GameTestBase {
protected:
    std::unique_ptr<GameController> StartedLevel() {
        auto c = Started();
        c->CurrentGameMode = GameController::GameMode::Level;
        c->StartGame();
        return c;
    }
    static void FindCat(Board& board) {
        board.FoundWords.Add("cat");
        board.HighLights.emplace_back(Game::Vector2Int{0, 0}, Game::Vector2Int{0, 2}, Game::Color{1, 0, 0, 1});
    }
    // Another run of the program would read the store afresh.
    static std::vector<BoardsInPlay::Entry> Stored() { return BoardsInPlay().All(); }
    // Level 1's hand-made board, sound, with nothing found.
    Board LevelOne() { return *StartedLevel()->CurrentBoard; }
};

TEST_F(BoardsInPlayTest, ALeftBoardComesBackWithItsFindsAndItsPaidHintUntilItIsWon) {
    {
        auto c = StartedLevel();
        ASSERT_TRUE(c->FindWord(*c->CurrentBoard, {0, 0}, {0, 2}, Game::Color{1, 0, 0, 1}));
        EXPECT_EQ(c->BuyHint(), GameController::HintResult::Bought);
        EXPECT_EQ(StaticData::DiamondNum(), 300 - c->tipCoast);
    }
    auto c = StartedLevel();
    EXPECT_EQ(c->CurrentBoard->FoundWords.Count(), 1u);
    EXPECT_TRUE(c->CurrentBoard->FoundWords.Contains("cat"));
    EXPECT_EQ(c->CurrentBoard->HighLights.size(), 1u);
    EXPECT_TRUE(c->CurrentBoardHasTip);
    EXPECT_EQ(StaticData::DiamondNum(), 300 - c->tipCoast) << "resuming charges nothing";

    c->EndGame();
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(StartedLevel()->CurrentBoard->FoundWords.Count(), 0u) << "the next level starts empty";
}

// A content update changed the level: its kept finds belong to another board and go, but a
// hint paid for is the player's and stays with the new board.
TEST_F(BoardsInPlayTest, ALevelChangedSinceItWasLeftStartsAfreshKeepingAPaidHint) {
    for (bool hinted : {false, true}) {
        SCOPED_TRACE(hinted ? "a hint paid for" : "no hint");
        Board kept = LevelOne();
        FindCat(kept);
        kept.BoardCharacters[4][4] = u'q';
        BoardsInPlay().Put({BoardsInPlay::LevelGame(1), kept, hinted});

        Engine::LogCapture log;
        auto c = StartedLevel();
        EXPECT_TRUE(c->CurrentBoard->FoundWords.Empty());
        EXPECT_NE(c->CurrentBoard->BoardCharacters[4][4], u'q') << "the level's board as it is now";
        EXPECT_EQ(c->CurrentBoardHasTip, hinted);
        EXPECT_TRUE(log.Contains("level 1 has changed since it was left")) << log.Text();
        auto stored = Stored();
        if (!hinted) {
            EXPECT_TRUE(stored.empty());
            continue;
        }
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_TRUE(stored[0].hinted);
        EXPECT_EQ(stored[0].board.BoardCharacters, c->CurrentBoard->BoardCharacters);
        EXPECT_TRUE(StartedLevel()->CurrentBoardHasTip) << "kept across another start";
        BoardsInPlay().Remove(BoardsInPlay::LevelGame(1));
    }
}

TEST_F(BoardsInPlayTest, ThemeBoardsAreKeptWholeForTheirDifficulty) {
    auto c = Started();
    c->CurrentGameMode = GameController::GameMode::Theme;
    c->CurrentTheme = c->Themes[0];
    c->StartGame();
    Board first = *c->CurrentBoard;
    c->SaveBoardInPlay();

    c->StartGame();
    EXPECT_EQ(c->CurrentBoard->ToJson()->ToString(), first.ToJson()->ToString());
    c->CurrentDifficulty = Game::Difficulty::Hard;
    c->StartGame();
    EXPECT_NE(c->CurrentBoard->RowSize, 0);
    EXPECT_NE(c->CurrentBoard->ToJson()->ToString(), first.ToJson()->ToString());
}

TEST_F(BoardsInPlayTest, DamagedEntriesAreDroppedAndAnUnreadableListIsKeptAside) {
    Board sound = LevelOne(), unsound = LevelOne();
    unsound.Places[0].EndPosition = {4, 4};
    const std::string good = R"({"game":"level:1","board":)" + sound.ToJson()->ToString() + "}";
    PrefsAES::SetString(BoardsInPlay::KEY, "[5," R"({"game":"level:2","board":{"row_size":1}},)" R"({"game":"level:3","board":)" +
                                               unsound.ToJson()->ToString() + "}," + good + "]");
    Engine::LogCapture log;
    auto entries = Stored();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].game, "level:1");
    EXPECT_FALSE(entries[0].hinted);
    EXPECT_TRUE(_store->Read(PrefsAES::StoreKey(BoardsInPlay::KEY) + PrefsAES::UNREADABLE_SUFFIX)) << "the list as it was";
    for (const char* line : {"not an object", "unreadable board level:2", "the board of level:3"})
        EXPECT_TRUE(log.Contains(line)) << line << " in " << log.Text();

    PrefsAES::SetString(BoardsInPlay::KEY, "[{\"game\":");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(PrefsAES::GetString(BoardsInPlay::KEY, "none"), "none");
    EXPECT_TRUE(_store->Read(PrefsAES::StoreKey(BoardsInPlay::KEY) + PrefsAES::UNREADABLE_SUFFIX + "-2"));
}

TEST_F(BoardsInPlayTest, PastTheLimitTheOldestBoardsWithoutAPaidHintGoFirst) {
    Board board = LevelOne();
    BoardsInPlay boards;
    // Two hinted boards among the oldest; the rest plain.
    for (int i = 0; i < static_cast<int>(BoardsInPlay::MAX_BOARDS) + 3; ++i)
        boards.Put({BoardsInPlay::LevelGame(100 + i), board, i == 0 || i == 2});
    auto entries = Stored();
    ASSERT_EQ(entries.size(), BoardsInPlay::MAX_BOARDS);
    EXPECT_EQ(entries.front().game, "level:110") << "the most recent first";
    EXPECT_EQ(entries[BoardsInPlay::MAX_BOARDS - 2].game, "level:102");
    EXPECT_EQ(entries.back().game, "level:100");

    // Putting one again moves it to the front without a second copy.
    boards.Put({"level:100", board, true});
    entries = Stored();
    EXPECT_EQ(entries.size(), BoardsInPlay::MAX_BOARDS);
    EXPECT_EQ(entries.front().game, "level:100");
    EXPECT_EQ(boards.All().size(), entries.size());

    // The list is stored as the JSON writer makes it of the entries, whichever entries were re-encoded.
    auto list = std::make_shared<LumoPlugin::Data::Json::JArray>();
    for (const auto& entry : entries) {
        auto json = std::make_shared<LumoPlugin::Data::Json::JObject>();
        json->Add("game", entry.game);
        json->Add("hinted", entry.hinted);
        json->Add("board", entry.board.ToJson());
        list->Add(json);
    }
    EXPECT_EQ(PrefsAES::GetString(BoardsInPlay::KEY), list->ToString());
}

// A store that counts the reads of one key.
class CountingStore : public Engine::MemoryPreferenceStore {
public:
    explicit CountingStore(std::string key) : _key(std::move(key)) {}
    std::optional<Engine::PreferenceValue> Read(const std::string& key) const override {
        if (key == _key) ++reads;
        return MemoryPreferenceStore::Read(key);
    }
    mutable int reads = 0;

private:
    std::string _key;
};

TEST_F(BoardsInPlayTest, TheKeptBoardsAreReadOnceARunAndEachFindIsOneWrite) {
    auto store = std::make_shared<CountingStore>(PrefsAES::StoreKey(BoardsInPlay::KEY));
    Engine::PlayerPrefs::Use(store);
    auto c = StartedLevel();
    const int readsAtStart = store->reads;
    EXPECT_EQ(readsAtStart, 1);
    const Board& board = *c->CurrentBoard;
    for (const auto& place : board.Places) {
        if (board.FoundWords.Count() + 1 == board.UsedWords.size()) break;
        ASSERT_TRUE(c->FindWord(board, place.StartPosition, place.EndPosition, Game::Color{1, 0, 0, 1})) << place.Word;
    }
    EXPECT_EQ(store->reads, readsAtStart) << "finds write the held boards, they do not read them again";
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].board.FoundWords.Count(), board.FoundWords.Count());
}

}  // namespace
