#include "puzzle/BoardRules.h"

#include <cstdlib>

#include "puzzle/OrderedSet.h"
#include "puzzle/WordText.h"

namespace Game {

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

bool OnBoard(const Board& board, Position cell) {
    return cell.row >= 0 && cell.col >= 0 && cell.row < board.RowSize && cell.col < board.ColumnSize;
}

}  // namespace

bool IsLegalLine(Position start, Position end) {
    const int dr = end.row - start.row, dk = end.col - start.col;
    return dr == 0 || dk == 0 || std::abs(dr) == std::abs(dk);
}

std::vector<Position> LineCells(Position start, Position end) {
    std::vector<Position> cells;
    if (!IsLegalLine(start, end)) return cells;
    const int stepR = Sign(end.row - start.row), stepK = Sign(end.col - start.col);
    for (Position p = start;; p = Position(p.row + stepR, p.col + stepK)) {
        cells.push_back(p);
        if (p == end) return cells;
    }
}

Position SnapToLine(Position start, float row, float col, int rows, int cols) {
    Position best = start;
    float bestDistance = -1;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
            if (!IsLegalLine(start, {r, k})) continue;
            const float dr = static_cast<float>(r) - row, dk = static_cast<float>(k) - col;
            const float distance = dr * dr + dk * dk;
            if (bestDistance < 0 || distance < bestDistance) {
                best = {r, k};
                bestDistance = distance;
            }
        }
    }
    return best;
}

char16_t LetterAt(const Board& board, Position cell) {
    if (cell.row < 0 || cell.col < 0 || static_cast<size_t>(cell.row) >= board.BoardCharacters.size()) return u' ';
    const auto& letters = board.BoardCharacters[static_cast<size_t>(cell.row)];
    return static_cast<size_t>(cell.col) < letters.size() ? letters[static_cast<size_t>(cell.col)] : u' ';
}

std::string ReadRun(const Board& board, Position start, Position end) {
    std::u16string run;
    for (Position cell : LineCells(start, end)) run += ToUpper(LetterAt(board, cell));
    // Converted as a whole, so that a letter written as two 16-bit units reads as itself.
    return ToUtf8(run);
}

bool IsUnfoundWord(const Board& board, std::string_view word) {
    const std::string n = NormalizeWord(word);
    for (const auto& found : board.FoundWords)
        if (NormalizeWord(found) == n) return false;
    for (const auto& used : board.UsedWords)
        if (NormalizeWord(used) == n) return true;
    return false;
}

std::string RecordFind(Board& board, Position start, Position end, Color color) {
    if (!OnBoard(board, start) || !OnBoard(board, end)) return {};
    std::string word = ReadRun(board, start, end);
    if (word.empty() || !IsUnfoundWord(board, word)) return {};
    board.FoundWords.Add(NormalizeWord(word));
    board.HighLights.emplace_back(Vector2Int{start.row, start.col}, Vector2Int{end.row, end.col}, color);
    return word;
}

std::string BoardProblem(const Board& board) {
    if (board.RowSize <= 0 || board.ColumnSize <= 0) return "no cells";
    if (board.BoardCharacters.size() != static_cast<size_t>(board.RowSize)) return "rows missing";
    for (const auto& row : board.BoardCharacters)
        if (row.size() != static_cast<size_t>(board.ColumnSize)) return "a row of the wrong length";
    if (board.UsedWords.empty() || board.Places.size() != board.UsedWords.size()) return "words without places";
    OrderedSet<std::string> listed;
    for (const auto& word : board.UsedWords) listed.Add(NormalizeWord(word));
    for (const WordPlace& place : board.Places) {
        if (!listed.Contains(NormalizeWord(place.Word))) return "a place of a word not listed";
        if (!OnBoard(board, place.StartPosition) || !OnBoard(board, place.EndPosition) ||
            !IsLegalLine(place.StartPosition, place.EndPosition))
            return "a place off the board";
        if (NormalizeWord(ReadRun(board, place.StartPosition, place.EndPosition)) != NormalizeWord(place.Word))
            return "'" + place.Word + "' is not where its place says";
    }
    for (const auto& found : board.FoundWords)
        if (found != NormalizeWord(found) || !listed.Contains(found)) return "a found word that is not listed";
    if (board.HighLights.size() != board.FoundWords.Count()) return "highlights that do not match the found words";
    for (const HighLight& h : board.HighLights) {
        Position start(h.StartLetterPosition.x, h.StartLetterPosition.y), end(h.EndLetterPosition.x, h.EndLetterPosition.y);
        if (!OnBoard(board, start) || !OnBoard(board, end) || !IsLegalLine(start, end)) return "a highlight off the board";
    }
    if (board.IsComplete()) return "every word found";
    return {};
}

const WordPlace* HintedPlace(const Board& board) {
    for (const WordPlace& place : board.Places)
        if (!board.FoundWords.Contains(NormalizeWord(place.Word)) && OnBoard(board, place.StartPosition)) return &place;
    return nullptr;
}

}  // namespace Game
