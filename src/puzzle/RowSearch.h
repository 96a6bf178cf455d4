#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "puzzle/Position.h"
#include "puzzle/Random.h"

namespace Game {

// A start an overlapping placement drew: its cell and the directions (a bit each) that fit there.
struct DrawnStart {
    int32_t row;
    int32_t col;
    uint8_t directions;
};

// A cell a placed word went through: its slot, and whether it was blank before.
struct FilledCell {
    int32_t row;
    int32_t col;
    int slot;
    bool wasBlank;
};

// The overlapping placement on boards of up to 64 columns, whose cell sets are also kept a row
// to a lane: a line test then moves whole rows by a row index (a step up or down) and a lane
// shift (a step across), so a group of rows is tested along all eight directions at once and
// no line wraps from one row into the next.
class RowSearch {
public:
    static constexpr int32_t WIDEST = 64;

    // Takes a board of rows x cols with no cell marked; kept only up to WIDEST columns.
    void Resize(int32_t rows, int32_t cols);
    bool Kept() const { return _rowBytes != 0; }
    void MarkAllBlank();
    void ClearBlank();
    // Cell (row, col) now holds the letter of slot, or is blank for slot -1; wasBlank when it
    // was marked blank before.
    void Mark(int slot, int32_t row, int32_t col, bool wasBlank);
    // The cells of a placed word, blank before or holding its letter already.
    void Fill(std::span<const FilledCell> cells);

    // Consumes the draws of one overlapping placement of the word whose letters have these
    // slots (-1 for a letter on no cell) as the one-draw-at-a-time walk would, up to the start
    // it picks; that start, or none when no start fits (all the walk's draws are then taken).
    std::optional<DrawnStart> FindOverlap(Random& random, std::span<const int> slots);

private:
    // The cell sets a row to a lane, Row being the narrowest lane the board's rows fit in.
    template <class Row>
    struct RowSets {
        // Sets that a line test reads rows above or below have a margin of empty rows on each
        // side as deep as the padded rows, so a line leaving the board meets empty rows.
        std::vector<Row> blank;  // margin, the padded rows, margin
        std::vector<Row> held;   // per slot, the padded rows
        // Scratch of one placement: per letter of the word the rows it may take (with margins),
        // the blank lines going up or left (directions 0, 1, 4 and 7, with margins), the starts
        // that fit per direction and along any, and the start list's rows not yet drawn.
        std::vector<Row> open, blankLines, fits, fitting, left;
    };
    struct Work;  // the search itself, in RowSearch.cpp
    friend struct Work;

    void GrowSlots();

    int32_t _rows = 0;
    int32_t _cols = 0;
    int _rowBytes = 0;    // the lane of a row, or 0 when the sets are not kept
    int _paddedRows = 0;  // rows rounded up to whole vectors of rows of the widest lanes
    int _slotRoom = 0;    // slots the sets have room for
    RowSets<uint16_t> _rows16;
    RowSets<uint32_t> _rows32;
    RowSets<uint64_t> _rows64;
    // Per row, how many of its cells are blank, and per slot how many hold the slot's letter;
    // and the same for the whole board.
    std::vector<int32_t> _blankInRow, _heldInRow;
    int64_t _blankTotal = 0;
    std::vector<int64_t> _heldTotal;
    std::vector<int32_t> _startsBefore;  // scratch: per row, the start list's cells before it
    // Scratch: the row words with fitting starts, each with the start list's cells before it.
    struct FitWord {
        uint64_t fits;
        uint64_t starts;
        int32_t before;
        int32_t firstCell;
    };
    std::vector<FitWord> _fitWords;
};

}  // namespace Game
