#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "puzzle/Board.h"
#include "puzzle/PlaceMode.h"
#include "puzzle/Position.h"
#include "puzzle/Random.h"

namespace Game {

// Where a placed word lies: its first and last cell.
struct WordLine {
    Position start;
    Position end;
};

// A board being filled, as one row-major array of cells and a cell set per letter, so that a
// placement tests every start cell and direction at once. Placement runs thousands of times a
// second, so one is kept per thread and its buffers are reused: Blank or From starts it afresh,
// and it stays valid until the next start on the same thread.
class PlacementBoard {
public:
    // A board of rows x cols blank cells (no cells when either is not positive).
    static PlacementBoard& Blank(int32_t rows, int32_t cols);
    // The board's letters; its cells are known to match its size.
    static PlacementBoard& From(const Board& board);

    // Consumes the draws of one placement attempt, as the one-draw-at-a-time walk over start
    // cells and directions would; when a place comes up, writes the letters and returns it.
    std::optional<WordLine> Place(PlaceMode mode, Random& random, std::u16string_view letters);
    // Gives every blank cell a random letter, row by row, one draw each.
    void FillBlanks(Random& random);
    void CopyTo(Board& board) const;

protected:
    PlacementBoard() = default;
    ~PlacementBoard() = default;
};

}  // namespace Game
