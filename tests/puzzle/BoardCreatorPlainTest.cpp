#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "puzzle/BoardCreator.h"
#include "puzzle/PlainBoardCreator.h"

using namespace Game;

namespace {

// Letters to build words from: a few letters so that words cross often, accented and other
// scripts, letters outside the 16-bit range (two board cells each), and the separators.
const std::vector<std::vector<std::string>> ALPHABETS = {
    {"a", "b", "c"},
    {"a", "e", "s", "t", "r", "n", "o", "l"},
    {"é", "e", "ü", "u", "ß", "A"},
    {"α", "β", "γ", "я", "ж", "ы"},
    {"猫", "犬", "鳥", "ね", "こ"},
    {"😀", "🐱", "a"},
    {"a", "b", " ", "-", "'"},
};

struct Trial {
    WordSource words;
    BoardCreateConfig config;
    int32_t seed;
};

// One random board request; the degenerate sizes and counts come up often on purpose.
Trial MakeTrial(std::mt19937& gen) {
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(gen); };
    const auto& alphabet = ALPHABETS[static_cast<size_t>(pick(0, static_cast<int>(ALPHABETS.size()) - 1))];
    Trial trial;
    for (int w = pick(0, 40); w > 0; --w) {
        std::string word;
        for (int n = pick(1, 12); n > 0; --n) word += alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        trial.words.Add(word);
    }
    // The fifteen entries match pick(0, 14) in `side`, so the two must change together.
    static constexpr int SIDES[] = {-1, 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 25, 64, 65};
    auto side = [&] { return pick(0, 3) == 0 ? SIDES[pick(0, 14)] : pick(1, 13); };
    trial.config.BoardRowSize = side();
    // Only SIDES yields rows above 20 (25, 64 or 65); half of those boards get 1 to 3 columns and
    // become long strips.
    trial.config.BoardColSize = trial.config.BoardRowSize > 20 && pick(0, 1) ? pick(1, 3) : side();
    trial.config.WordCount = pick(-1, 30);
    trial.config.WordLengthMin = pick(0, 6);
    // Drawn independently of the minimum, so it can be smaller, such as 2 against 5, which admits
    // no length at all.
    trial.config.WordLengthMax = pick(0, 14);
    // INT32_MIN is the one seed whose negation does not fit in int32_t, so it is forced in about
    // one request in 21.
    trial.seed = pick(0, 20) == 0 ? INT32_MIN : static_cast<int32_t>(gen());
    return trial;
}

// The public single-word step, as the plain creator's placement.
void PublicPlaceWord(PlaceMode mode, Random& random, Board& board, const std::string& word, const std::u16string& letters) {
    BoardCreator::Ins().PlaceWordOnBoard(mode, random, board, word, letters);
}

}  // namespace

TEST(BoardCreator, MatchesThePlainGeneratorOnRandomRequests) {
    std::mt19937 gen(20261223);
    for (int n = 0; n < 6000; ++n) {
        const Trial trial = MakeTrial(gen);
        const auto& c = trial.config;
        Random fast(trial.seed), plain(trial.seed), stepped(trial.seed);
        const Board got = BoardCreator::Ins().CreateBoard(trial.words, c, fast);
        const Board want = PlainBoardCreator::CreateBoard(trial.words, c, plain);
        // The plain creator again, each word placed by the public single-word step.
        const Board byStep = PlainBoardCreator::CreateBoard(trial.words, c, stepped, &PublicPlaceWord);
        const auto where = ::testing::Message() << "request " << n << ": " << c.BoardRowSize << "x" << c.BoardColSize
                                                << ", " << c.WordCount << " words of " << c.WordLengthMin << ".."
                                                << c.WordLengthMax << ", seed " << trial.seed;
        ASSERT_EQ(got.BoardCharacters, want.BoardCharacters) << where;
        ASSERT_EQ(got.UsedWords, want.UsedWords) << where;
        ASSERT_EQ(got.Places, want.Places) << where;
        const int32_t next = plain.InternalSample();  // the same next draw: the same number of draws
        ASSERT_EQ(fast.InternalSample(), next) << where << ": a different number of draws";
        ASSERT_EQ(byStep.BoardCharacters, want.BoardCharacters) << where << " (single-word step)";
        ASSERT_EQ(byStep.UsedWords, want.UsedWords) << where << " (single-word step)";
        ASSERT_EQ(byStep.Places, want.Places) << where << " (single-word step)";
        ASSERT_EQ(stepped.InternalSample(), next) << where << ": the single-word step drew differently";
    }
}

TEST(BoardCreator, PlaceWordOnBoardMatchesThePlainStepOnPartlyFilledBoards) {
    // Boards with letters scattered on them, as no generated board has them, and every mode:
    // the first-letter mode is used by no generation.
    std::mt19937 gen(7);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(gen); };
    const std::u16string letters = u"abcé猫";
    for (int n = 0; n < 3000; ++n) {
        Board board;
        board.Init(pick(0, 12), pick(0, 12));
        const int fill = pick(0, 100);
        for (auto& row : board.BoardCharacters)
            for (char16_t& cell : row)
                if (pick(0, 99) < fill) cell = letters[static_cast<size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
        std::u16string word;
        for (int k = pick(1, 8); k > 0; --k) word += letters[static_cast<size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
        const std::string written = ToUtf8(word);
        const auto mode = static_cast<PlaceMode>(pick(0, 2));
        const auto seed = static_cast<int32_t>(gen());
        Board got = board, want = board;
        Random fast(seed), plain(seed);
        BoardCreator::Ins().PlaceWordOnBoard(mode, fast, got, written, word);
        PlainBoardCreator::PlaceWord(mode, plain, want, written, word);
        const auto where = ::testing::Message() << "board " << n << ", mode " << static_cast<int>(mode) << ", fill " << fill;
        ASSERT_EQ(got.BoardCharacters, want.BoardCharacters) << where;
        ASSERT_EQ(got.Places, want.Places) << where;
        ASSERT_EQ(got.UsedWords, want.UsedWords) << where;
        ASSERT_EQ(fast.InternalSample(), plain.InternalSample()) << where << ": a different number of draws";
    }
}

TEST(BoardCreator, MatchesThePlainGeneratorOnLongLists) {
    // Past a couple of thousand words the shuffle is read from the front only as far as the
    // board takes words: boards that take few, some hundreds, and every word of the list.
    struct Case { size_t words; BoardCreateConfig config; } cases[] = {
        {2500, {11, 11, 12, 10, 3}}, {2500, {6, 6, 12, 6, 3}}, {4000, {3, 3, 30, 3, 1}}, {6000, {14, 14, 40, 9, 3}},
    };
    std::mt19937 gen(99);
    for (const auto& [count, config] : cases) {
        WordSource words;
        while (words.WordTotal() < count) {
            std::string word(std::uniform_int_distribution<size_t>(1, 10)(gen), ' ');
            for (char& c : word) c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(gen));
            words.Add(word);
        }
        for (int32_t seed : {4, 5}) {
            Random fast(seed), plain(seed);
            const Board got = BoardCreator::Ins().CreateBoard(words, config, fast);
            const Board want = PlainBoardCreator::CreateBoard(words, config, plain);
            const auto where = ::testing::Message() << count << " words, " << config.BoardRowSize << "x" << config.BoardColSize;
            ASSERT_EQ(got.BoardCharacters, want.BoardCharacters) << where;
            ASSERT_EQ(got.UsedWords, want.UsedWords) << where;
            ASSERT_EQ(got.Places, want.Places) << where;
            ASSERT_EQ(fast.InternalSample(), plain.InternalSample()) << where;
        }
    }
}
