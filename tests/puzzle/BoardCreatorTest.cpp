#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "puzzle/BoardCreator.h"
#include "puzzle/WordText.h"

using namespace Game;

namespace {

using Cells = std::vector<std::vector<char16_t>>;

Cells MakeCells(std::initializer_list<const char16_t*> rows) {
    Cells cells;
    for (const char16_t* row : rows) cells.emplace_back(row, row + std::char_traits<char16_t>::length(row));
    return cells;
}

Board MakeBoard(std::initializer_list<const char16_t*> rows) {
    Board board;
    board.BoardCharacters = MakeCells(rows);
    board.RowSize = static_cast<int32_t>(board.BoardCharacters.size());
    board.ColumnSize = static_cast<int32_t>(board.BoardCharacters[0].size());
    return board;
}

// True when `used` has drawn exactly `draws` samples since it was seeded with `seed`.
::testing::AssertionResult Consumed(Random& used, int32_t seed, int draws) {
    Random expected(seed);
    for (int i = 0; i < draws; ++i) expected.InternalSample();
    if (used.InternalSample() == expected.InternalSample()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "did not consume exactly " << draws << " draws";
}

std::u16string Stripped(const std::string& word) { return ToUtf16(StripWord(word)); }

// The stripped letters read along a place, start to end.
std::u16string ReadPlace(const Board& board, const WordPlace& place) {
    int dr = (place.EndPosition.row > place.StartPosition.row) - (place.EndPosition.row < place.StartPosition.row);
    int dc = (place.EndPosition.col > place.StartPosition.col) - (place.EndPosition.col < place.StartPosition.col);
    std::u16string letters;
    Position p = place.StartPosition;
    for (;;) {
        letters += board.BoardCharacters.at(p.row).at(p.col);
        if (p == place.EndPosition) break;
        p = Position(p.row + dr, p.col + dc);
        if (letters.size() > 10000) break;
    }
    return letters;
}

const char* const ANIMALS[] = {
    "cat", "dog", "owl", "yak", "eel", "ant", "bee", "fox", "emu", "gnu",
    "bear", "deer", "frog", "goat", "hare", "lion", "mole", "newt", "seal", "swan",
    "toad", "wolf", "zebra", "camel", "eagle", "horse", "koala", "llama", "moose", "otter",
    "panda", "shark", "sheep", "snake", "tiger", "whale", "badger", "beaver", "donkey", "falcon",
    "ferret", "gerbil", "iguana", "jaguar", "monkey", "parrot", "rabbit", "salmon", "turtle", "walrus",
    "sea lion", "polar bear", "guinea-pig", "o'possum", "buffalo", "cheetah", "dolphin", "giraffe",
    "hamster", "leopard"};

WordSource Animals() {
    WordSource source;
    for (const char* w : ANIMALS) source.Add(w);
    return source;
}

}  // namespace

TEST(BoardCreator, IsOneSharedInstance) { EXPECT_EQ(&BoardCreator::Ins(), &BoardCreator::Ins()); }

TEST(BoardCreator, PossibleIndicesWalkRowByRow) {
    using P = std::vector<Position>;
    const BoardCreator& creator = BoardCreator::Ins();
    const Cells cells = MakeCells({u"a b", u"ba "});
    struct Case {
        const char* name;
        std::vector<Position> (BoardCreator::*list)(const BoardCreator::Cells&, char16_t) const;
        const Cells& cells;
        char16_t startingChar;
        P expected;
    } cases[] = {
        {"blank or the letter", &BoardCreator::GetPossibleBoardIndices, cells, u'a', {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
        {"blank or an absent letter", &BoardCreator::GetPossibleBoardIndices, cells, u'z', {{0, 1}, {1, 2}}},
        {"blank, the letter unused", &BoardCreator::GetPossibleBoardIndicesByBlank, cells, u'a', {{0, 1}, {1, 2}}},
        {"the letter", &BoardCreator::GetPossibleBoardIndicesByWord, cells, u'a', {{0, 0}, {1, 1}}},
        {"the other letter", &BoardCreator::GetPossibleBoardIndicesByWord, cells, u'b', {{0, 2}, {1, 0}}},
        {"an absent letter", &BoardCreator::GetPossibleBoardIndicesByWord, cells, u'z', {}},
        {"the blank as the letter", &BoardCreator::GetPossibleBoardIndicesByWord, cells, u' ', {{0, 1}, {1, 2}}},
        {"no rows", &BoardCreator::GetPossibleBoardIndices, Cells{}, u'a', {}},
    };
    for (const auto& c : cases) EXPECT_EQ((creator.*c.list)(c.cells, c.startingChar), c.expected) << c.name;
}

TEST(BoardCreator, PlaceWordConsumesOneDrawPerStartAndPerDirectionTried) {
    struct Case {
        const char* name;
        PlaceMode mode;
        std::string word;
        bool placed;
        int draws;
    } cases[] = {
        {"one letter, blank: the first direction fits", PlaceMode::Blank, "x", true, 2},
        {"one letter, overlap on an empty board: never crosses", PlaceMode::OverLap, "x", false, 9 * 9},
        {"longer than rows and columns", PlaceMode::Blank, "four", false, 9 * 9},
        {"first-letter mode on an empty board: no start", PlaceMode::OverLapFirstLetter, "x", false, 0},
        {"empty stripped word", PlaceMode::Blank, " -' ", false, 0},
    };
    for (const auto& c : cases) {
        for (int32_t seed : {1, 2, 3}) {
            Board board;
            board.Init(3, 3);
            Random random(seed);
            BoardCreator::Ins().PlaceWordOnBoard(c.mode, random, board, c.word, Stripped(c.word));
            EXPECT_EQ(board.UsedWords.size(), c.placed ? 1u : 0u) << c.name;
            EXPECT_TRUE(Consumed(random, seed, c.draws)) << c.name << " seed " << seed;
            if (!c.placed) {
                Board blank;
                blank.Init(3, 3);
                EXPECT_EQ(board.BoardCharacters, blank.BoardCharacters) << c.name;
                EXPECT_TRUE(board.Places.empty()) << c.name;
            } else {
                EXPECT_EQ(board.Places[0].StartPosition, board.Places[0].EndPosition) << c.name;
            }
        }
    }
}

TEST(BoardCreator, PlaceWordStartsWhereItsModeAllows) {
    // Each board leaves one place for the word, whatever the seed.
    struct Case {
        const char* name;
        PlaceMode mode;
        std::initializer_list<const char16_t*> rows;
        std::string word;
        WordPlace expected;
        std::initializer_list<const char16_t*> after;
    } cases[] = {
        {"overlap: only the lettered cell gives a one-letter word a crossing", PlaceMode::OverLap,
         {u"   ", u" x ", u"   "}, "x", {"x", {1, 1}, {1, 1}}, {u"   ", u" x ", u"   "}},
        {"overlap: a crossing at the start cell alone is enough", PlaceMode::OverLap, {u"c  "}, "cat",
         {"cat", {0, 0}, {0, 2}}, {u"cat"}},
        {"overlap: a mismatch rejects the line", PlaceMode::OverLap, {u"c  ", u"  x"}, "cat",
         {"cat", {0, 0}, {0, 2}}, {u"cat", u"  x"}},
        {"first letter: starts on the letter, crossing nothing else", PlaceMode::OverLapFirstLetter,
         {u"z  ", u"zz ", u"d  "}, "dog", {"dog", {2, 0}, {2, 2}}, {u"z  ", u"zz ", u"dog"}},
        {"first letter: reads through the letters it matches", PlaceMode::OverLapFirstLetter,
         {u"g  ", u"oz ", u"dzz"}, "dog", {"dog", {2, 0}, {0, 0}}, {u"g  ", u"oz ", u"dzz"}},
        {"blank: starts on a blank cell, may cross, keeps the space in the word", PlaceMode::Blank,
         {u"########", u"       m"}, "Ice cream", {"Ice cream", {1, 0}, {1, 7}}, {u"########", u"Icecream"}},
    };
    for (const auto& c : cases) {
        for (int32_t seed = 0; seed < 12; ++seed) {
            Board board = MakeBoard(c.rows);
            Random random(seed);
            BoardCreator::Ins().PlaceWordOnBoard(c.mode, random, board, c.word, Stripped(c.word));
            ASSERT_EQ(board.Places, std::vector<WordPlace>{c.expected}) << c.name << " seed " << seed;
            EXPECT_EQ(board.UsedWords, std::vector<std::string>{c.word}) << c.name;
            EXPECT_EQ(board.BoardCharacters, MakeCells(c.after)) << c.name << " seed " << seed;
        }
    }
}

TEST(BoardCreator, PlaceWordRejectsABoardWhoseSizeDisagreesWithItsCells) {
    Board board;
    board.Init(2, 2);
    board.RowSize = 3;
    Random random(1);
    EXPECT_THROW(BoardCreator::Ins().PlaceWordOnBoard(PlaceMode::Blank, random, board, "ab", u"ab"), std::invalid_argument);
    Board empty;
    empty.Init(-1, 4);  // as Init makes it: no rows, nothing to place on
    EXPECT_NO_THROW(BoardCreator::Ins().PlaceWordOnBoard(PlaceMode::Blank, random, empty, "ab", u"ab"));
    EXPECT_TRUE(empty.Places.empty());
}

TEST(BoardCreator, RandomSortListInsertsAtEachDrawnIndex) {
    // Seed 0 draws 0, 1, 2, 2, 1, 3 for sizes 1..6.
    const std::vector<std::string> input = {"a", "b", "c", "d", "e", "f"};
    Random random(0);
    EXPECT_EQ(BoardCreator::Ins().RandomSortList(input, random), (std::vector<std::string>{"a", "e", "b", "f", "d", "c"}));
    EXPECT_TRUE(Consumed(random, 0, 6));
    EXPECT_EQ(input.front(), "a");
    Random untouched(9);
    EXPECT_TRUE(BoardCreator::Ins().RandomSortList(std::vector<WordPlace>{}, untouched).empty());
    EXPECT_TRUE(Consumed(untouched, 9, 0));
}

TEST(BoardCreator, RandomSortListMatchesPlainInsertionAtEverySize) {
    // Lists of different lengths are shuffled in different ways; each must be the plain
    // insertion shuffle: element i goes in at a drawn index from 0 to i.
    for (size_t size : {1, 2, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 255, 256, 257, 300, 2048, 2049, 5000}) {
        std::vector<int> input(size);
        for (size_t i = 0; i < size; ++i) input[i] = static_cast<int>(i);
        for (int32_t seed : {3, 77}) {
            Random reference(seed), random(seed);
            std::vector<int> expected;
            for (int value : input) expected.insert(expected.begin() + reference.Next(static_cast<int32_t>(expected.size() + 1)), value);
            EXPECT_EQ(BoardCreator::Ins().RandomSortList(input, random), expected) << size;
            EXPECT_EQ(random.InternalSample(), reference.InternalSample()) << size;
        }
    }
}

TEST(BoardCreator, ShuffledPlacesReadFromTheFrontMatchTheWholeShuffle) {
    // Long lists work out only the places read; each read must give the whole shuffle's element,
    // however far it reaches, and the draws taken are the whole shuffle's.
    struct Case { size_t count; size_t read; } cases[] = {
        {60, 60}, {2049, 5}, {2049, 2049}, {5000, 31}, {5000, 33}, {5000, 256}, {5000, 257}, {40000, 200}, {40000, 40000},
    };
    for (const auto& [count, read] : cases) {
        for (int32_t seed : {1, -99}) {
            Random whole(seed), lazy(seed);
            const std::vector<size_t> expected = ShuffledOrder(count, whole);
            ShuffledPlaces places(count, lazy);
            EXPECT_EQ(lazy.InternalSample(), whole.InternalSample()) << count;
            for (size_t p = 0; p < read; ++p) ASSERT_EQ(places[p], expected[p]) << count << " place " << p;
        }
    }
}

TEST(BoardCreator, SingleCellBoard) {
    WordSource source;
    source.Add("a");
    Random random(11);
    Board board = BoardCreator::Ins().CreateBoard(source, {1, 1, 1, 1, 1}, random);
    EXPECT_EQ(board.UsedWords, std::vector<std::string>{"a"});
    EXPECT_EQ(board.Places, (std::vector<WordPlace>{{"a", {0, 0}, {0, 0}}}));
    EXPECT_EQ(board.BoardCharacters, MakeCells({u"a"}));
    // Shuffle 1, place 2 (start, direction), no filler, two reorders of one element.
    EXPECT_TRUE(Consumed(random, 11, 5));
}

TEST(BoardCreator, NoAdmittedLengthGivesOnlyFillerLetters) {
    struct Case { const char* name; BoardCreateConfig config; } cases[] = {
        {"max below min", {4, 5, 6, 3, 6}},
        {"no word of that length", {4, 5, 6, 20, 15}},
        {"no words wanted", {4, 5, 0, 10, 1}},
    };
    for (const auto& c : cases) {
        Random random(3);
        Board board = BoardCreator::Ins().CreateBoard(Animals(), c.config, random);
        EXPECT_TRUE(board.UsedWords.empty()) << c.name;
        EXPECT_TRUE(board.Places.empty()) << c.name;
        ASSERT_EQ(board.BoardCharacters.size(), 4u) << c.name;
        for (const auto& row : board.BoardCharacters) {
            ASSERT_EQ(row.size(), 5u) << c.name;
            for (char16_t ch : row) EXPECT_TRUE(ch >= u'a' && ch <= u'z') << c.name;
        }
    }
}

TEST(BoardCreator, WordsThatCannotCrossGetASecondPassInShuffledOrder) {
    // No two words share a letter, so the first pass places only the first word.
    WordSource source;
    for (const char* w : {"abc", "def", "ghi", "jkl", "mno", "pqr", "stu", "vwx"}) source.Add(w);
    for (int32_t seed = 0; seed < 10; ++seed) {
        Random shuffle(seed);
        std::vector<std::string> order = BoardCreator::Ins().RandomSortList(source.Groups()[0].second.Items(), shuffle);

        Random random(seed);
        Board board = BoardCreator::Ins().CreateBoard(source, {5, 5, 3, 3, 3}, random);
        ASSERT_EQ(board.UsedWords.size(), 3u) << seed;
        ASSERT_EQ(board.Places.size(), 3u) << seed;
        std::vector<std::string> placed;
        for (const auto& p : board.Places) placed.push_back(p.Word);
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> firstThree(order.begin(), order.begin() + 3);
        std::sort(firstThree.begin(), firstThree.end());
        EXPECT_EQ(placed, firstThree) << seed;
    }
}

TEST(BoardCreator, GeneratedBoardsHoldTheirInvariants) {
    struct Case { BoardCreateConfig config; } cases[] = {
        {{6, 6, 6, 6, 3}}, {{9, 9, 9, 9, 3}}, {{11, 11, 12, 10, 3}}, {{4, 12, 20, 12, 1}}, {{3, 3, 5, 3, 3}},
    };
    const WordSource source = Animals();
    for (const auto& [config] : cases) {
        for (int32_t seed : {0, 1, 42, -7, 123456, INT32_MAX}) {
            Random random(seed);
            Board board = BoardCreator::Ins().CreateBoard(source, config, random);
            const auto where = ::testing::Message() << config.BoardRowSize << "x" << config.BoardColSize << " seed " << seed;
            ASSERT_EQ(board.RowSize, config.BoardRowSize) << where;
            ASSERT_EQ(board.BoardCharacters.size(), static_cast<size_t>(config.BoardRowSize)) << where;
            for (const auto& row : board.BoardCharacters) {
                ASSERT_EQ(row.size(), static_cast<size_t>(config.BoardColSize)) << where;
                for (char16_t ch : row) EXPECT_NE(ch, BoardCreator::BlankChar) << where;
            }
            EXPECT_LE(board.UsedWords.size(), static_cast<size_t>(config.WordCount)) << where;
            EXPECT_GT(board.UsedWords.size(), 0u) << where;
            std::vector<std::string> used = board.UsedWords, placed;
            for (const auto& place : board.Places) {
                placed.push_back(place.Word);
                int len = LetterCount(place.Word);
                EXPECT_GE(len, config.WordLengthMin) << where;
                EXPECT_LE(len, config.WordLengthMax) << where;
                int dr = place.EndPosition.row - place.StartPosition.row;
                int dc = place.EndPosition.col - place.StartPosition.col;
                EXPECT_TRUE(dr == 0 || dc == 0 || std::abs(dr) == std::abs(dc)) << where << " " << place.Word;
                EXPECT_EQ(std::max(std::abs(dr), std::abs(dc)) + 1, len) << where << " " << place.Word;
                EXPECT_EQ(ReadPlace(board, place), Stripped(place.Word)) << where << " " << place.Word;
            }
            std::sort(used.begin(), used.end());
            std::sort(placed.begin(), placed.end());
            EXPECT_EQ(used, placed) << where;
            EXPECT_TRUE(std::adjacent_find(used.begin(), used.end()) == used.end()) << where;
        }
    }
}

TEST(BoardCreator, SameSeedSameBoard) {
    const WordSource source = Animals();
    for (int32_t seed : {0, 77, -77}) {
        Random a(seed), b(seed);
        Board first = BoardCreator::Ins().CreateBoard(source, {11, 11, 12, 10, 3}, a);
        Board second = BoardCreator::Ins().CreateBoard(source, {11, 11, 12, 10, 3}, b);
        EXPECT_EQ(first.BoardCharacters, second.BoardCharacters) << seed;
        EXPECT_EQ(first.UsedWords, second.UsedWords) << seed;
        EXPECT_EQ(first.Places, second.Places) << seed;
    }
    Random five(5), minusFive(-5);
    EXPECT_EQ(BoardCreator::Ins().CreateBoard(source, {6, 6, 6, 6, 3}, five).BoardCharacters,
              BoardCreator::Ins().CreateBoard(source, {6, 6, 6, 6, 3}, minusFive).BoardCharacters);
}

TEST(BoardCreator, SeededBoardIsStable) {
    // Level boards are stored as seeds: this board must never change.
    Random random(42);
    Board board = BoardCreator::Ins().CreateBoard(Animals(), {6, 6, 6, 6, 3}, random);
    EXPECT_EQ(board.BoardCharacters,
              MakeCells({u"bxwusj", u"eelnaa", u"agagle", u"vkuamo", u"eaorox", u"rkbxnd"}));
    EXPECT_EQ(board.UsedWords, (std::vector<std::string>{"snake", "beaver", "salmon", "eel", "koala", "jaguar"}));
    EXPECT_EQ(board.Places, (std::vector<WordPlace>{{"salmon", {0, 4}, {5, 4}},
                                                    {"jaguar", {0, 5}, {5, 0}},
                                                    {"snake", {0, 4}, {4, 0}},
                                                    {"koala", {5, 1}, {1, 5}},
                                                    {"eel", {1, 0}, {1, 2}},
                                                    {"beaver", {0, 0}, {5, 0}}}));
}

// One digest over the boards of many seeds, generated in turn so buffers kept between boards
// of different sizes are exercised: cells, places, word order and the draws consumed.
uint64_t BoardsDigest(const WordSource& source, const BoardCreateConfig& config, int32_t seeds) {
    auto digest = [](uint64_t hash, std::string_view text) {
        for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        return hash;
    };
    uint64_t hash = 14695981039346656037ull;
    for (int32_t seed = 0; seed < seeds; ++seed) {
        Random random(seed * 7919 - 3);
        Board board = BoardCreator::Ins().CreateBoard(source, config, random);
        for (const auto& row : board.BoardCharacters) hash = digest(hash, ToUtf8(std::u16string(row.begin(), row.end())));
        for (const auto& place : board.Places)
            hash = digest(hash, place.Word + std::to_string(place.StartPosition.row) + std::to_string(place.StartPosition.col) +
                                    std::to_string(place.EndPosition.row) + std::to_string(place.EndPosition.col));
        for (const auto& word : board.UsedWords) hash = digest(hash, word);
        hash = digest(hash, std::to_string(random.InternalSample()));
    }
    return hash;
}

TEST(BoardCreator, BoardsOfManySeedsAndSizesAreStable) {
    // The accented words take the non-ASCII letter path.
    WordSource source = Animals();
    for (const char* w : {"élan", "über", "crème brûlée"}) source.Add(w);
    struct Case { BoardCreateConfig config; uint64_t expected; } cases[] = {
        {{11, 11, 12, 10, 3}, 16529198534475245742ull},
        {{6, 6, 6, 6, 3}, 16484711746029359161ull},
        {{4, 12, 20, 12, 1}, 13265518073542409609ull},
    };
    for (const auto& [config, expected] : cases)
        EXPECT_EQ(BoardsDigest(source, config, 50), expected) << config.BoardRowSize << "x" << config.BoardColSize;
}

TEST(BoardCreator, LargeAndNarrowBoardsAreStable) {
    // Made-up words, enough to fill boards far past 64 cells, and single rows and columns where
    // every line runs along the board's only row or column.
    WordSource many;
    Random letters(2024);
    while (many.WordTotal() < 400) {
        std::string word(3 + letters.Next(10), ' ');
        for (char& c : word) c = static_cast<char>('a' + letters.Next(26));
        many.Add(word);
    }
    const WordSource animals = Animals();
    WordSource accented = animals;
    for (const char* w : {"élan", "über", "crème brûlée", "ça", "naïve"}) accented.Add(w);
    struct Case { const WordSource& source; BoardCreateConfig config; uint64_t expected; } cases[] = {
        {many, {25, 25, 40, 12, 3}, 13177057380539844462ull},
        {many, {50, 50, 150, 12, 3}, 8632469595779966265ull},
        {many, {7, 19, 30, 12, 3}, 2904194314596324084ull},
        {accented, {13, 5, 20, 10, 2}, 1641981185847883791ull},
        {many, {64, 1, 5, 12, 3}, 2547256609222763612ull},
        {many, {1, 63, 5, 12, 3}, 6949920799622233923ull},
        {animals, {8, 7, 12, 10, 3}, 16172520487906343600ull},
        // Two-word cell sets: lines a whole row long, and long shifts in both directions.
        {many, {2, 64, 12, 12, 3}, 6805868610457051448ull},
        {many, {3, 40, 20, 12, 3}, 3129378239739964020ull},
        {many, {1, 100, 8, 12, 3}, 1757290012237059257ull},
        {many, {100, 1, 8, 12, 3}, 11645412115286162022ull},
        {many, {9, 14, 20, 12, 3}, 2313608237349471120ull},
    };
    for (const auto& [source, config, expected] : cases)
        EXPECT_EQ(BoardsDigest(source, config, 30), expected) << config.BoardRowSize << "x" << config.BoardColSize;
}
