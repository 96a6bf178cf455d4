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

void BoardCreator::PlaceWordOnBoard(PlaceMode mode, Random& random, Board& board, const std::string& word,
                                    std::u16string_view wordNoSpace) {
    if (wordNoSpace.empty()) return;
    CheckShape(board);
    auto& cells = board.BoardCharacters;
    const int64_t length = static_cast<int64_t>(wordNoSpace.size());
    const char16_t first = wordNoSpace[0];

    std::vector<Position> starts;
    switch (mode) {
        case PlaceMode::OverLap: starts = GetPossibleBoardIndices(cells, first); break;
        case PlaceMode::Blank: starts = GetPossibleBoardIndicesByBlank(cells, first); break;
        case PlaceMode::OverLapFirstLetter: starts = GetPossibleBoardIndicesByWord(cells, first); break;
    }

    while (!starts.empty()) {
        auto k = random.Next(static_cast<int32_t>(starts.size()));
        const Position start = starts[k];
        starts.erase(starts.begin() + k);

        std::array<int, 8> directions = {0, 1, 2, 3, 4, 5, 6, 7};
        int left = 8;
        while (left > 0) {
            int j = random.Next(left);
            int d = directions[j];
            for (int m = j; m + 1 < left; ++m) directions[m] = directions[m + 1];
            --left;

            const int dr = ROW_STEP[d];
            const int dc = COL_STEP[d];
            const int64_t endRow = start.row + dr * (length - 1);
            const int64_t endCol = start.col + dc * (length - 1);
            if (endRow < 0 || endCol < 0 || endRow >= board.RowSize || endCol >= board.ColumnSize) continue;

            bool fits = true;
            bool crossed = false;
            for (int64_t i = 0; i < length && fits; ++i) {
                char16_t cell = cells[start.row + i * dr][start.col + i * dc];
                if (cell == wordNoSpace[i])
                    crossed = true;
                else if (cell != BlankChar)
                    fits = false;
            }
            if (!fits || (mode == PlaceMode::OverLap && !crossed)) continue;

            for (int64_t i = 0; i < length; ++i) {
                char16_t& cell = cells[start.row + i * dr][start.col + i * dc];
                if (cell == BlankChar) cell = wordNoSpace[i];
            }
            board.Places.push_back(WordPlace{word, start, Position(static_cast<int32_t>(endRow),
                                                                   static_cast<int32_t>(endCol))});
            board.UsedWords.push_back(word);
            return;
        }
    }
}

Board BoardCreator::CreateBoard(const WordSource& words, const BoardCreateConfig& config, Random& random) {
    std::vector<std::string> candidates;
    for (const auto& [count, group] : words.Groups())
        if (count >= config.WordLengthMin && count <= config.WordLengthMax)
            candidates.insert(candidates.end(), group.begin(), group.end());
    candidates = RandomSortList(candidates, random);

    Board board;
    board.Init(config.BoardRowSize, config.BoardColSize);
    const size_t wanted = config.WordCount > 0 ? static_cast<size_t>(config.WordCount) : 0;

    if (wanted > 0) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            PlaceWordOnBoard(i == 0 ? PlaceMode::Blank : PlaceMode::OverLap, random, board, candidates[i],
                             ToUtf16(StripWord(candidates[i])));
            if (board.UsedWords.size() == wanted) break;
        }
    }

    if (board.UsedWords.size() < wanted) {
        // Words that could not cross anything get a second chance on blank cells.
        for (const auto& used : board.UsedWords) {
            for (auto it = candidates.begin(); it != candidates.end(); ++it) {
                if (*it == used) {
                    candidates.erase(it);
                    break;
                }
            }
        }
        for (const auto& candidate : candidates) {
            PlaceWordOnBoard(PlaceMode::Blank, random, board, candidate, ToUtf16(StripWord(candidate)));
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
