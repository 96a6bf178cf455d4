#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/BoardCreateConfig.h"
#include "puzzle/PlaceMode.h"
#include "puzzle/Random.h"
#include "puzzle/WordSource.h"
#include "puzzle/WordText.h"

// The board generator written the plain way, one draw at a time, as a yardstick for the fast
// one: the same words, sizes and seed must give the same board and leave the source at the
// same place.
namespace PlainBoardCreator {

using namespace Game;

inline std::vector<Position> StartCells(const Board& board, char16_t first, PlaceMode mode) {
    std::vector<Position> starts;
    for (int32_t r = 0; r < static_cast<int32_t>(board.BoardCharacters.size()); ++r)
        for (int32_t c = 0; c < static_cast<int32_t>(board.BoardCharacters[r].size()); ++c) {
            const char16_t cell = board.BoardCharacters[r][c];
            const bool blank = cell == u' ', holds = cell == first;
            if (mode == PlaceMode::Blank ? blank : mode == PlaceMode::OverLapFirstLetter ? holds : blank || holds)
                starts.emplace_back(r, c);
        }
    return starts;
}

inline void PlaceWord(PlaceMode mode, Random& random, Board& board, const std::string& word, const std::u16string& letters) {
    static constexpr std::array<std::pair<int, int>, 8> DIRECTIONS = {
        {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
    if (letters.empty()) return;
    const int last = static_cast<int>(letters.size()) - 1;
    std::vector<Position> starts = StartCells(board, letters[0], mode);
    while (!starts.empty()) {
        const auto k = static_cast<size_t>(random.Next(static_cast<int32_t>(starts.size())));
        const Position start = starts[k];
        starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(k));
        std::vector<std::pair<int, int>> directions(DIRECTIONS.begin(), DIRECTIONS.end());
        while (!directions.empty()) {
            const auto j = static_cast<size_t>(random.Next(static_cast<int32_t>(directions.size())));
            const auto [dr, dc] = directions[j];
            directions.erase(directions.begin() + static_cast<std::ptrdiff_t>(j));
            const Position end(start.row + dr * last, start.col + dc * last);
            if (end.row < 0 || end.col < 0 || end.row >= board.RowSize || end.col >= board.ColumnSize) continue;
            bool fits = true, crossed = false;
            for (int i = 0; i <= last && fits; ++i) {
                const char16_t cell = board.BoardCharacters[start.row + i * dr][start.col + i * dc];
                crossed |= cell == letters[i];
                fits = cell == letters[i] || cell == u' ';
            }
            if (!fits || (mode == PlaceMode::OverLap && !crossed)) continue;
            for (int i = 0; i <= last; ++i) board.BoardCharacters[start.row + i * dr][start.col + i * dc] = letters[i];
            board.Places.push_back({word, start, end});
            board.UsedWords.push_back(word);
            return;
        }
    }
}

template <class T>
std::vector<T> Shuffled(const std::vector<T>& list, Random& random) {
    std::vector<T> out;
    for (const T& item : list) out.insert(out.begin() + random.Next(static_cast<int32_t>(out.size() + 1)), item);
    return out;
}

// The placement step CreateBoard is made of; the plain one by default.
using PlaceStep = void (*)(PlaceMode, Random&, Board&, const std::string&, const std::u16string&);

inline Board CreateBoard(const WordSource& words, const BoardCreateConfig& config, Random& random,
                         PlaceStep placeWord = &PlaceWord) {
    std::vector<std::string> candidates;
    for (const auto& [count, group] : words.Groups())
        if (count >= config.WordLengthMin && count <= config.WordLengthMax)
            candidates.insert(candidates.end(), group.begin(), group.end());
    candidates = Shuffled(candidates, random);

    Board board;
    board.Init(config.BoardRowSize, config.BoardColSize);
    // No words wanted, no words placed (not "every word", as a count that is never reached would say).
    if (config.WordCount <= 0) candidates.clear();
    const auto full = [&] { return static_cast<int32_t>(board.UsedWords.size()) == config.WordCount; };
    for (size_t i = 0; i < candidates.size(); ++i) {
        placeWord(i == 0 ? PlaceMode::Blank : PlaceMode::OverLap, random, board, candidates[i], ToUtf16(StripWord(candidates[i])));
        if (full()) break;
    }
    if (static_cast<int32_t>(board.UsedWords.size()) < config.WordCount) {
        for (const std::string& used : board.UsedWords) candidates.erase(std::find(candidates.begin(), candidates.end(), used));
        for (const std::string& word : candidates) {
            if (full()) break;
            placeWord(PlaceMode::Blank, random, board, word, ToUtf16(StripWord(word)));
        }
    }
    for (auto& row : board.BoardCharacters)
        for (char16_t& cell : row)
            if (cell == u' ') cell = u"abcdefghijklmnopqrstuvwxyz"[random.Next(26)];
    board.UsedWords = Shuffled(board.UsedWords, random);
    board.Places = Shuffled(board.Places, random);
    return board;
}

}  // namespace PlainBoardCreator
