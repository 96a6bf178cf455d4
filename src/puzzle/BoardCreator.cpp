#include "puzzle/BoardCreator.h"

#include <algorithm>
#include <stdexcept>

#include "puzzle/WordPlacement.h"
#include "puzzle/WordText.h"

namespace Game {

namespace {

template <class Keep>
std::vector<Position> CollectCells(const BoardCreator::Cells& cells, Keep keep) {
    std::vector<Position> found;
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c)
            if (keep(cells[r][c])) found.emplace_back(static_cast<int32_t>(r), static_cast<int32_t>(c));
    return found;
}

// A board whose size fields disagree with its cells would be read out of bounds.
void CheckShape(const Board& board) {
    bool ok = board.BoardCharacters.size() == static_cast<size_t>(std::max(board.RowSize, 0));
    for (const auto& row : board.BoardCharacters) ok = ok && row.size() == static_cast<size_t>(std::max(board.ColumnSize, 0));
    if (!ok) throw std::invalid_argument("PlaceWordOnBoard: board characters do not match the board size");
}

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '\''; }

// The stripped word as board letters, into a buffer kept between words.
void StrippedLetters(const std::string& word, std::u16string& letters) {
    letters.resize(word.size());
    size_t kept = 0;
    unsigned char high = 0;
    for (char c : word) {
        letters[kept] = static_cast<char16_t>(c);
        kept += !IsSeparator(c);
        high |= static_cast<unsigned char>(c);
    }
    letters.resize(kept);
    if (high >= 0x80) letters = ToUtf16(StripWord(word));  // accented: the full rules
}

// One word onto the board and its flat copy, which hold the same letters: the step both
// PlaceWordOnBoard and CreateBoard are made of. False when it found no place.
bool PlaceWord(PlacementBoard& flat, PlaceMode mode, Random& random, Board& board, const std::string& word,
               std::u16string_view letters) {
    if (letters.empty()) return false;
    const std::optional<WordLine> line = flat.Place(mode, random, letters);
    if (!line) return false;
    board.Places.push_back(WordPlace{word, line->start, line->end});
    board.UsedWords.push_back(word);
    return true;
}

}  // namespace

const BoardCreator& BoardCreator::Ins() {
    static const BoardCreator instance;
    return instance;
}

std::vector<Position> BoardCreator::GetPossibleBoardIndices(const Cells& boardCharacters, char16_t startingChar) const {
    return CollectCells(boardCharacters, [&](char16_t c) { return c == BlankChar || c == startingChar; });
}

std::vector<Position> BoardCreator::GetPossibleBoardIndicesByBlank(const Cells& boardCharacters, char16_t) const {
    return CollectCells(boardCharacters, [](char16_t c) { return c == BlankChar; });
}

std::vector<Position> BoardCreator::GetPossibleBoardIndicesByWord(const Cells& boardCharacters, char16_t startingChar) const {
    return CollectCells(boardCharacters, [&](char16_t c) { return c == startingChar; });
}

void BoardCreator::PlaceWordOnBoard(PlaceMode mode, Random& random, Board& board, const std::string& word,
                                    std::u16string_view wordNoSpace) const {
    if (wordNoSpace.empty()) return;
    CheckShape(board);
    PlacementBoard& flat = PlacementBoard::From(board);
    if (PlaceWord(flat, mode, random, board, word, wordNoSpace)) flat.CopyTo(board);
}

Board BoardCreator::CreateBoard(const WordSource& words, const BoardCreateConfig& config, Random& random) const {
    // Shuffled as pointers into the source: the same draws, without moving strings around.
    // Both lists are kept per thread, so a board allocates only what it hands back. A long
    // list is read from the front only as far as the board takes words.
    thread_local std::vector<const std::string*> listed, candidates;
    listed.clear();
    for (const auto& [count, group] : words.Groups())
        if (count >= config.WordLengthMin && count <= config.WordLengthMax)
            for (const auto& word : group) listed.push_back(&word);
    const size_t wanted = config.WordCount > 0 ? static_cast<size_t>(config.WordCount) : 0;
    ShuffledPlaces shuffled(listed.size(), random, wanted);  // each word placed takes a place
    auto candidate = [&](size_t place) -> const std::string& { return *listed[shuffled[place]]; };

    Board board;
    board.Init(config.BoardRowSize, config.BoardColSize);
    board.UsedWords.reserve(std::min(wanted, listed.size()));
    board.Places.reserve(std::min(wanted, listed.size()));
    PlacementBoard& flat = PlacementBoard::Blank(board.RowSize, board.ColumnSize);
    std::u16string letters;
    auto place = [&](PlaceMode mode, const std::string& word) {
        StrippedLetters(word, letters);
        PlaceWord(flat, mode, random, board, word, letters);
    };

    if (wanted > 0) {
        for (size_t i = 0; i < listed.size(); ++i) {
            place(i == 0 ? PlaceMode::Blank : PlaceMode::OverLap, candidate(i));
            if (board.UsedWords.size() == wanted) break;
        }
    }

    if (board.UsedWords.size() < wanted) {
        // Words that could not cross anything get a second chance on blank cells.
        candidates.clear();
        for (size_t i = 0; i < listed.size(); ++i) candidates.push_back(&candidate(i));
        for (const auto& used : board.UsedWords) {
            auto it = std::find_if(candidates.begin(), candidates.end(), [&](const std::string* c) { return *c == used; });
            if (it != candidates.end()) candidates.erase(it);
        }
        for (const std::string* candidate : candidates) {
            place(PlaceMode::Blank, *candidate);
            if (board.UsedWords.size() == wanted) break;
        }
    }

    flat.FillBlanks(random);
    flat.CopyTo(board);

    board.UsedWords = RandomSortList(std::move(board.UsedWords), random);
    board.Places = RandomSortList(std::move(board.Places), random);
    return board;
}

}  // namespace Game
