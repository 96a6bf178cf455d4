#include "puzzle/BoardCreator.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "puzzle/WordText.h"

namespace Game {

namespace {

constexpr std::array<int, 8> ROW_STEP = {-1, -1, 1, 1, -1, 0, 1, 0};
constexpr std::array<int, 8> COL_STEP = {-1, 1, 1, -1, 0, 1, 0, -1};

template <class Keep>
std::vector<Position> CollectCells(const std::vector<std::vector<char16_t>>& cells, Keep keep) {
    std::vector<Position> found;
    found.reserve(cells.empty() ? 0 : cells.size() * cells[0].size());
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c)
            if (keep(cells[r][c])) found.emplace_back(static_cast<int32_t>(r), static_cast<int32_t>(c));
    return found;
}

// A board whose size fields disagree with its cells would be read out of bounds.
void CheckShape(const Board& board) {
    bool ok = board.RowSize >= 0 && board.BoardCharacters.size() == static_cast<size_t>(board.RowSize);
    for (const auto& row : board.BoardCharacters) ok = ok && row.size() == static_cast<size_t>(board.ColumnSize);
    if (!ok) throw std::invalid_argument("PlaceWordOnBoard: board characters do not match the board size");
}

}  // namespace

BoardCreator& BoardCreator::Ins() {
    static BoardCreator instance;
    return instance;
}

std::vector<Position> BoardCreator::GetPossibleBoardIndices(const std::vector<std::vector<char16_t>>& boardCharacters,
                                                            char16_t startingChar) {
    return CollectCells(boardCharacters, [&](char16_t c) { return c == BlankChar || c == startingChar; });
}

std::vector<Position> BoardCreator::GetPossibleBoardIndicesByBlank(
    const std::vector<std::vector<char16_t>>& boardCharacters, char16_t) {
    return CollectCells(boardCharacters, [](char16_t c) { return c == BlankChar; });
}

std::vector<Position> BoardCreator::GetPossibleBoardIndicesByWord(
    const std::vector<std::vector<char16_t>>& boardCharacters, char16_t startingChar) {
    return CollectCells(boardCharacters, [&](char16_t c) { return c == startingChar; });
}

namespace {

// Cells of a board in row-major order, sized once per placement.
struct Grid {
    std::vector<std::vector<char16_t>>& cells;
    int32_t rows;
    int32_t cols;
};

// Whether the word fits from start along d; with needCross it must also cross a letter.
bool Fits(const Grid& grid, Position start, int d, std::u16string_view letters, bool needCross) {
    const int64_t last = static_cast<int64_t>(letters.size()) - 1;
    const int dr = ROW_STEP[d];
    const int dc = COL_STEP[d];
    const int64_t endRow = start.row + dr * last;
    const int64_t endCol = start.col + dc * last;
    if (endRow < 0 || endCol < 0 || endRow >= grid.rows || endCol >= grid.cols) return false;
    bool crossed = false;
    for (int64_t i = 0; i <= last; ++i) {
        char16_t cell = grid.cells[start.row + i * dr][start.col + i * dc];
        if (cell == letters[i])
            crossed = true;
        else if (cell != BoardCreator::BlankChar)
            return false;
    }
    return crossed || !needCross;
}

uint8_t FittingDirections(const Grid& grid, Position start, std::u16string_view letters, bool needCross) {
    uint8_t mask = 0;
    for (int d = 0; d < 8; ++d)
        if (Fits(grid, start, d, letters, needCross)) mask |= static_cast<uint8_t>(1u << d);
    return mask;
}

void Write(Board& board, Position start, int d, const std::string& word, std::u16string_view letters) {
    const int64_t last = static_cast<int64_t>(letters.size()) - 1;
    for (int64_t i = 0; i <= last; ++i) {
        char16_t& cell = board.BoardCharacters[start.row + i * ROW_STEP[d]][start.col + i * COL_STEP[d]];
        if (cell == BoardCreator::BlankChar) cell = letters[i];
    }
    Position end(static_cast<int32_t>(start.row + ROW_STEP[d] * last), static_cast<int32_t>(start.col + COL_STEP[d] * last));
    board.Places.push_back(WordPlace{word, start, end});
    board.UsedWords.push_back(word);
}

// Draws directions at a start cell until one in mask comes up; mask is not empty.
int DrawDirection(Random& random, uint8_t mask) {
    std::array<int, 8> directions = {0, 1, 2, 3, 4, 5, 6, 7};
    int left = 8;
    for (;;) {
        int j = random.Next(left);
        int d = directions[j];
        if (mask & (1u << d)) return d;
        for (int m = j; m + 1 < left; ++m) directions[m] = directions[m + 1];
        --left;
    }
}

// A start cell that has at least one fitting direction, by its index in the start list.
struct FittingStart {
    int index;
    Position start;
    uint8_t mask;
};

// Every overlapping placement crosses a letter already on the board, so only lines through
// those letters need testing; the draws of the other start cells are skipped unread.
// Returns the number of start cells (blank or holding the first letter).
int OverlapStarts(const Grid& grid, std::u16string_view letters, std::vector<FittingStart>& fitting) {
    // Reused between calls: generation places thousands of words a second.
    thread_local std::vector<int> startIndex;
    thread_local std::vector<uint8_t> tested;
    thread_local std::vector<uint8_t> masks;
    const char16_t first = letters[0];
    startIndex.assign(static_cast<size_t>(grid.rows) * grid.cols, -1);
    int count = 0;
    for (int32_t r = 0; r < grid.rows; ++r) {
        const auto& row = grid.cells[r];
        for (int32_t c = 0; c < grid.cols; ++c)
            if (row[c] == BoardCreator::BlankChar || row[c] == first) startIndex[static_cast<size_t>(r) * grid.cols + c] = count++;
    }
    tested.assign(count, 0);
    masks.assign(count, 0);
    const int64_t length = static_cast<int64_t>(letters.size());

    for (int32_t r = 0; r < grid.rows; ++r) {
        for (int32_t c = 0; c < grid.cols; ++c) {
            char16_t letter = grid.cells[r][c];
            if (letter == BoardCreator::BlankChar) continue;
            for (int64_t i = 0; i < length; ++i) {
                if (letters[i] != letter) continue;
                for (int d = 0; d < 8; ++d) {
                    int64_t sr = r - i * ROW_STEP[d];
                    int64_t sc = c - i * COL_STEP[d];
                    if (sr < 0 || sc < 0 || sr >= grid.rows || sc >= grid.cols) continue;
                    int s = startIndex[static_cast<size_t>(sr) * grid.cols + sc];
                    uint8_t bit = static_cast<uint8_t>(1u << d);
                    if (s < 0 || (tested[s] & bit)) continue;
                    tested[s] |= bit;
                    if (Fits(grid, Position(static_cast<int32_t>(sr), static_cast<int32_t>(sc)), d, letters, true))
                        masks[s] |= bit;
                }
            }
        }
    }
    fitting.clear();
    for (int32_t r = 0; r < grid.rows; ++r)
        for (int32_t c = 0; c < grid.cols; ++c) {
            int s = startIndex[static_cast<size_t>(r) * grid.cols + c];
            if (s >= 0 && masks[s]) fitting.push_back({s, Position(r, c), masks[s]});
        }
    return count;
}

}  // namespace

void BoardCreator::PlaceWordOnBoard(PlaceMode mode, Random& random, Board& board, const std::string& word,
                                    std::u16string_view wordNoSpace) {
    if (wordNoSpace.empty()) return;
    CheckShape(board);
    const Grid grid{board.BoardCharacters, board.RowSize, board.ColumnSize};
    const char16_t first = wordNoSpace[0];

    // Each start cell tried costs one draw to pick it and one per direction tried there;
    // a cell with no fitting direction always tries all eight.
    if (mode == PlaceMode::OverLap) {
        std::vector<FittingStart> fitting;
        int64_t left = OverlapStarts(grid, wordNoSpace, fitting);
        while (!fitting.empty()) {
            int k = random.Next(static_cast<int32_t>(left--));
            // Picking removes entry k from the list, so later entries move up by one.
            int hit = -1;
            for (size_t f = 0; f < fitting.size(); ++f) {
                if (fitting[f].index == k) hit = static_cast<int>(f);
                else if (fitting[f].index > k) --fitting[f].index;
            }
            if (hit < 0) {
                random.Skip(8);
                continue;
            }
            const FittingStart& chosen = fitting[hit];
            Write(board, chosen.start, DrawDirection(random, chosen.mask), word, wordNoSpace);
            return;
        }
        random.Skip(9 * left);
        return;
    }

    std::vector<Position> starts = mode == PlaceMode::Blank ? GetPossibleBoardIndicesByBlank(grid.cells, first)
                                                            : GetPossibleBoardIndicesByWord(grid.cells, first);
    while (!starts.empty()) {
        auto k = random.Next(static_cast<int32_t>(starts.size()));
        const Position start = starts[k];
        starts.erase(starts.begin() + k);
        uint8_t mask = FittingDirections(grid, start, wordNoSpace, false);
        if (mask == 0) {
            random.Skip(8);
            continue;
        }
        Write(board, start, DrawDirection(random, mask), word, wordNoSpace);
        return;
    }
}

Board BoardCreator::CreateBoard(const WordSource& words, const BoardCreateConfig& config, Random& random) {
    // Shuffled as pointers into the source: the same draws, without moving strings around.
    std::vector<const std::string*> candidates;
    for (const auto& [count, group] : words.Groups())
        if (count >= config.WordLengthMin && count <= config.WordLengthMax)
            for (const auto& word : group) candidates.push_back(&word);
    candidates = RandomSortList(candidates, random);

    Board board;
    board.Init(config.BoardRowSize, config.BoardColSize);
    const size_t wanted = config.WordCount > 0 ? static_cast<size_t>(config.WordCount) : 0;

    if (wanted > 0) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            PlaceWordOnBoard(i == 0 ? PlaceMode::Blank : PlaceMode::OverLap, random, board, *candidates[i],
                             ToUtf16(StripWord(*candidates[i])));
            if (board.UsedWords.size() == wanted) break;
        }
    }

    if (board.UsedWords.size() < wanted) {
        // Words that could not cross anything get a second chance on blank cells.
        for (const auto& used : board.UsedWords) {
            for (auto it = candidates.begin(); it != candidates.end(); ++it) {
                if (**it == used) {
                    candidates.erase(it);
                    break;
                }
            }
        }
        for (const std::string* candidate : candidates) {
            PlaceWordOnBoard(PlaceMode::Blank, random, board, *candidate, ToUtf16(StripWord(*candidate)));
            if (board.UsedWords.size() == wanted) break;
        }
    }

    for (auto& row : board.BoardCharacters)
        for (auto& cell : row)
            if (cell == BlankChar) cell = MetaWords[random.Next(static_cast<int32_t>(MetaWords.size()))];

    board.UsedWords = RandomSortList(board.UsedWords, random);
    board.Places = RandomSortList(board.Places, random);
    return board;
}

}  // namespace Game
