#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/Color.h"
#include "puzzle/Position.h"

namespace Game {

// The rules of play on a board, apart from any view: which runs a drag may select, what a
// run reads, which words it finds and which word a hint points at.

// Same row, same column or a 45-degree diagonal, either way; a cell with itself is legal.
bool IsLegalLine(Position start, Position end);

// The cells from start to end, both included, in the order of the drag; empty when the two
// are not on a legal line.
std::vector<Position> LineCells(Position start, Position end);

// Where a drag from start ends when the pointer is at (row, col), in cell units: cell (r, k)
// has its centre at (r, k), rows counted downwards. The cell on a legal line from start, on a
// board of rows x cols, whose centre is nearest; on a tie the first in row-major order.
Position SnapToLine(Position start, float row, float col, int rows, int cols);

// The letter of a cell; a space outside the board's characters.
char16_t LetterAt(const Board& board, Position cell);

// The run from start to end as the player reads it, in upper case; empty when not legal.
std::string ReadRun(const Board& board, Position start, Position end);

// One of the board's words, not yet found; both sides are compared in normalised form.
bool IsUnfoundWord(const Board& board, std::string_view word);

// A find: when the run from start to end spells one of the board's words not yet found, the
// word goes into FoundWords (normalised) and the run, in the capsule's colour, into HighLights.
// The run as the player reads it (upper case), or empty when it finds nothing and nothing changed.
std::string RecordFind(Board& board, Position start, Position end, Color color);

// What is wrong with a board kept from an earlier run, in a few words; empty when it can be
// played on: rows of the stated size, every place on a legal line spelling its listed word,
// found words and highlights that are the board's own, and a word still to find.
std::string BoardProblem(const Board& board);

// The place a hint points at: the first in the board's own order whose word is not yet
// found and whose first letter lies on the board; null when there is none.
const WordPlace* HintedPlace(const Board& board);

}  // namespace Game
