#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "puzzle/BoardRules.h"
#include "puzzle/ColorPool.h"
#include "puzzle/WordText.h"

using namespace Game;

namespace {

using Cells = std::vector<Position>;

// 5 x 5. "cat" also runs along row 4; "sea ox" fills row 2.
Board SmallBoard() {
    Board board;
    board.Init(5, 5);
    const char* rows[] = {"catmn", "dogpk", "seaox", "hjlmv", "qwcat"};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k) board.BoardCharacters[r][k] = static_cast<char16_t>(rows[r][k]);
    board.UsedWords = {"cat", "dog", "sea ox"};
    board.Places = {{"cat", {0, 0}, {0, 2}}, {"dog", {1, 0}, {1, 2}}, {"sea ox", {2, 0}, {2, 4}}};
    return board;
}

void FindCat(Board& board) {
    board.FoundWords.Add("cat");
    board.HighLights.emplace_back(Vector2Int{0, 0}, Vector2Int{0, 2}, Color{1, 0, 0, 1});
}

}  // namespace

TEST(BoardRules, LegalLinesAndTheirCells) {
    struct Case { Position start, end; Cells cells; } cases[] = {
        {{2, 2}, {2, 2}, {{2, 2}}},                          // a cell with itself
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},  // along a row
        {{3, 1}, {0, 1}, {{3, 1}, {2, 1}, {1, 1}, {0, 1}}},  // up a column
        {{0, 4}, {3, 1}, {{0, 4}, {1, 3}, {2, 2}, {3, 1}}},  // the other diagonal
        {{4, 4}, {2, 2}, {{4, 4}, {3, 3}, {2, 2}}},          // backwards
        {{0, 0}, {1, 2}, {}},                                // a knight's move
        {{0, 0}, {2, 3}, {}},
        {{-1, -1}, {1, 1}, {{-1, -1}, {0, 0}, {1, 1}}},      // geometry only: the board is not asked
    };
    for (const auto& c : cases) {
        const auto where = ::testing::Message() << "(" << c.start.row << "," << c.start.col << ") to (" << c.end.row
                                                << "," << c.end.col << ")";
        EXPECT_EQ(IsLegalLine(c.start, c.end), !c.cells.empty()) << where;
        EXPECT_EQ(LineCells(c.start, c.end), c.cells) << where;
    }
}

TEST(BoardRules, ADragSnapsToTheNearestCellOnTheEightLines) {
    struct Case { const char* why; Position start; float row, col; int rows, cols; Position end; } cases[] = {
        {"on a cell", {0, 0}, 0, 3, 5, 5, {0, 3}},
        {"on the diagonal", {0, 0}, 2, 2, 5, 5, {2, 2}},
        {"off the lines: (1,1), (2,0), (2,2) tie, row-major first", {0, 0}, 2, 1, 5, 5, {1, 1}},
        {"a little off the diagonal keeps it", {0, 0}, 3.075f, 3.1f, 5, 5, {3, 3}},
        {"past the right edge: the border cell", {0, 0}, 0, 9, 5, 5, {0, 4}},
        {"far below the board", {0, 0}, 9.3f, 0, 5, 5, {4, 0}},
        {"near the start", {0, 0}, -0.15f, 0.15f, 5, 5, {0, 0}},
        {"from the middle, up and left", {2, 2}, -3, -3, 5, 5, {0, 0}},
        {"a single row", {0, 3}, 4, 0.4f, 1, 8, {0, 0}},
        {"below a short board: the diagonal ends at the last row", {0, 0}, 3, 1.8f, 2, 9, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapToLine(c.start, c.row, c.col, c.rows, c.cols), c.end) << c.why;
        EXPECT_TRUE(IsLegalLine(c.start, SnapToLine(c.start, c.row, c.col, c.rows, c.cols))) << c.why;
    }
}

TEST(BoardRules, ARunReadsTheBoardInUpperCase) {
    Board board = SmallBoard();
    board.BoardCharacters[3] = {u'é', u'ÿ', u'σ', u'ж', u'ß'};
    board.BoardCharacters[4].resize(2);  // shorter than the board: blanks, not a failure
    struct Case { Position start, end; const char* run; } cases[] = {
        {{0, 0}, {0, 2}, "CAT"},
        {{0, 2}, {0, 0}, "TAC"},
        {{0, 0}, {2, 2}, "COA"},
        {{1, 1}, {1, 1}, "O"},
        {{3, 0}, {3, 4}, "ÉŸΣЖß"},
        {{4, 0}, {4, 4}, "QW   "},
        {{0, 0}, {1, 2}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadRun(board, c.start, c.end), c.run) << c.run;

    // A letter outside the 16-bit range takes two cells and reads as itself.
    const std::u16string cat = ToUtf16("\xF0\x9F\x90\xB1");
    board.BoardCharacters[0][3] = cat[0];
    board.BoardCharacters[0][4] = cat[1];
    EXPECT_EQ(ReadRun(board, {0, 2}, {0, 4}), "T\xF0\x9F\x90\xB1");
}

TEST(BoardRules, WordsMatchInNormalisedFormOnce) {
    Board board = SmallBoard();
    board.FoundWords.Add("dog");
    struct Case { const char* word; bool unfound; } cases[] = {
        {"CAT", true}, {"seaox", true}, {"Sea-Ox", true}, {"sea'ox", true}, {"SEA OX", true},
        {"DOG", false}, {"tac", false}, {"ca", false}, {"", false},
    };
    for (auto [word, unfound] : cases) EXPECT_EQ(IsUnfoundWord(board, word), unfound) << word;
}

TEST(BoardRules, AFindIsRecordedOnceWhereverItsRunLies) {
    Board board = SmallBoard();
    const Color red{1, 0, 0, 0.8f};
    struct Case { const char* why; Position start, end; const char* read; size_t found; } cases[] = {
        {"backwards", {0, 2}, {0, 0}, "", 0},
        {"no word", {0, 0}, {1, 1}, "", 0},
        {"off the board", {4, 3}, {4, 5}, "", 0},
        {"cat along row 4, not its place", {4, 2}, {4, 4}, "CAT", 1},
        {"cat again, at its place", {0, 0}, {0, 2}, "", 1},
        {"a word with a space, by its letters", {2, 0}, {2, 4}, "SEAOX", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordFind(board, c.start, c.end, red), c.read) << c.why;
        EXPECT_EQ(board.FoundWords.Count(), c.found) << c.why;
        EXPECT_EQ(board.HighLights.size(), c.found) << c.why;
    }
    EXPECT_TRUE(board.FoundWords.Contains("seaox")) << "normalised";
    EXPECT_EQ(board.HighLights[0].StartLetterPosition, (Vector2Int{4, 2}));
    EXPECT_EQ(board.HighLights[0].EndLetterPosition, (Vector2Int{4, 4}));
    EXPECT_EQ(board.HighLights[0].Color.a, 0.8f) << "the capsule's colour as drawn";
    EXPECT_EQ(BoardProblem(board), "") << "a board with its finds recorded is sound to keep";
}

TEST(BoardRules, AHintPointsAtTheFirstUnfoundPlaceOnTheBoard) {
    Board board = SmallBoard();
    EXPECT_EQ(HintedPlace(board), &board.Places[0]);
    board.FoundWords.Add("cat");
    EXPECT_EQ(HintedPlace(board), &board.Places[1]);
    board.Places[1].StartPosition = {7, 0};  // a damaged record is passed over
    EXPECT_EQ(HintedPlace(board), &board.Places[2]);
    board.FoundWords.Add("seaox");
    EXPECT_EQ(HintedPlace(board), nullptr);
}

TEST(BoardRules, AKeptBoardIsPlayedOnOnlyWhenSound) {
    struct Case { const char* why; void (*damage)(Board&); bool sound; } cases[] = {
        {"as made", [](Board&) {}, true},
        {"a word found, its capsule on", [](Board& b) { FindCat(b); }, true},
        {"no rows", [](Board& b) { b.BoardCharacters.clear(); }, false},
        {"a short row", [](Board& b) { b.BoardCharacters[3].pop_back(); }, false},
        {"a place for a word not listed", [](Board& b) { b.Places[1].Word = "pig"; }, false},
        {"a place off the board", [](Board& b) { b.Places[0].EndPosition = {0, 7}; }, false},
        {"a place that spells another word", [](Board& b) { b.Places[0] = {"cat", {1, 0}, {1, 2}}; }, false},
        {"a place on no line", [](Board& b) { b.Places[0].EndPosition = {1, 2}; }, false},
        {"a word without a place", [](Board& b) { b.Places.pop_back(); }, false},
        {"a found word not listed", [](Board& b) { b.FoundWords.Add("owl"); b.HighLights.emplace_back(Vector2Int{0, 0}, Vector2Int{0, 2}, Color{}); }, false},
        {"a found word not normalised", [](Board& b) { b.FoundWords.Add("CAT"); b.HighLights.emplace_back(Vector2Int{0, 0}, Vector2Int{0, 2}, Color{}); }, false},
        {"a find without its capsule", [](Board& b) { FindCat(b); b.HighLights.clear(); }, false},
        {"a capsule off the board", [](Board& b) { FindCat(b); b.HighLights[0].EndLetterPosition = {0, 9}; }, false},
        {"every word found", [](Board& b) {
             for (const char* w : {"cat", "dog", "seaox"}) {
                 b.FoundWords.Add(w);
                 b.HighLights.emplace_back(Vector2Int{0, 0}, Vector2Int{0, 2}, Color{});
             }
         }, false},
    };
    for (const auto& c : cases) {
        Board board = SmallBoard();
        c.damage(board);
        EXPECT_EQ(BoardProblem(board).empty(), c.sound) << c.why << ": " << BoardProblem(board);
    }
}

TEST(ColorPool, UsesEveryColourOnceAndTheLastOneLast) {
    // Two colours: the first find always takes 0, every later one 1.
    for (int32_t seed : {0, 1, 99}) {
        Random random(seed);
        ColorPool pool;
        pool.Reset(2, random);
        EXPECT_EQ(pool.Current(), 0);
        pool.Use(random);
        EXPECT_EQ(pool.Current(), 1);
        pool.Use(random);
        EXPECT_TRUE(pool.Left().empty());
        EXPECT_EQ(pool.Current(), 1);
    }
    // Eight colours: each taken once, and the last only when it is the only one left.
    for (int32_t seed = 0; seed < 50; ++seed) {
        Random random(seed);
        ColorPool pool;
        pool.Reset(8, random);
        std::set<int> taken;
        for (int find = 0; find < 8; ++find) {
            if (find < 7) {
                EXPECT_NE(pool.Current(), 7) << "seed " << seed;
            }
            EXPECT_TRUE(taken.insert(pool.Current()).second) << "seed " << seed;
            pool.Use(random);
        }
        EXPECT_EQ(taken.size(), 8u);
    }
    // One colour, over and over.
    Random random(3);
    ColorPool single;
    single.Reset(1, random);
    single.Use(random);
    EXPECT_EQ(single.Current(), 0);
}

TEST(ColorPool, TheSameSeedGivesTheSameColours) {
    auto sequence = [](int32_t seed) {
        Random random(seed);
        ColorPool pool;
        pool.Reset(6, random);
        std::vector<int> colours;
        for (int find = 0; find < 6; ++find, pool.Use(random)) colours.push_back(pool.Current());
        return colours;
    };
    EXPECT_EQ(sequence(12), sequence(12));
    std::set<std::vector<int>> seen;
    for (int32_t seed = 0; seed < 20; ++seed) seen.insert(sequence(seed));
    EXPECT_GT(seen.size(), 5u) << "the seed must matter";
}
