#include "puzzle/WordPlacement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "puzzle/BoardCreator.h"
#include "puzzle/CellSet.h"
#include "puzzle/Directions.h"
#include "puzzle/RowSearch.h"
#include "puzzle/StartDraws.h"

namespace Game {

namespace {

using namespace CellSet;

// Draws directions at a start cell until one in mask comes up; mask is not empty.
// The directions still to try are kept a nibble each, so a removal is a few shifts.
int DrawDirection(Random& random, uint8_t mask) {
    uint32_t directions = 0x76543210;
    for (int left = 8;; --left) {
        const unsigned at = static_cast<unsigned>(random.Next(left)) * 4;
        const int d = static_cast<int>((directions >> at) & 0xF);
        if (mask & (1u << d)) return d;
        const uint32_t below = (uint32_t{1} << at) - 1;
        directions = (directions & below) | ((directions >> 4) & ~below);
    }
}

// Where a word went: its start cell and direction.
struct Placement {
    Position start;
    int direction;
};

// The directions whose row (or column) step is the given one, as a bit per direction.
constexpr uint8_t DirectionsWithStep(const std::array<int, 8>& steps, int step) {
    uint8_t mask = 0;
    for (int d = 0; d < 8; ++d)
        if (steps[d] == step) mask |= static_cast<uint8_t>(1u << d);
    return mask;
}
constexpr uint8_t GOING_UP = DirectionsWithStep(ROW_STEP, -1);
constexpr uint8_t GOING_DOWN = DirectionsWithStep(ROW_STEP, 1);
constexpr uint8_t GOING_LEFT = DirectionsWithStep(COL_STEP, -1);
constexpr uint8_t GOING_RIGHT = DirectionsWithStep(COL_STEP, 1);
// The board's cells in one row-major array and as a bit set per letter, for the whole of a
// generation. Placement runs thousands of times a second, so one is kept per thread and its
// buffers are reused from board to board.
class FlatBoard final : public PlacementBoard {
public:
    // A board with letters on it, read cell by cell; its shape is known to match its size.
    static FlatBoard& Of(const Board& board) {
        FlatBoard& flat = Mine();
        flat.Resize(board.RowSize, board.ColumnSize);
        for (size_t s = 0; s < flat._cells.size(); ++s) {
            flat._cells[s] = board.BoardCharacters[s / flat._cols][s % flat._cols];
            const int slot = flat._cells[s] == BoardCreator::BlankChar ? -1 : flat.AddSlot(flat._cells[s]);
            SetBit(slot < 0 ? flat._blank.data() : flat.LetterBits(slot), s);
            flat.MarkRow(slot, s, false);
        }
        return flat;
    }

    // A board just made by Init: every cell blank, so there is nothing to read.
    static FlatBoard& OfBlank(int32_t rows, int32_t cols) {
        FlatBoard& flat = Mine();
        flat.Resize(rows, cols);
        std::fill(flat._cells.begin(), flat._cells.end(), BoardCreator::BlankChar);
        std::fill(flat._blank.begin(), flat._blank.end(), ~Bits{0});
        if (const size_t tail = flat._cells.size() % BITS) flat._blank.back() = (Bits{1} << tail) - 1;
        flat._rowSearch.MarkAllBlank();
        return flat;
    }

    std::optional<WordLine> Place(PlaceMode mode, Random& random, std::u16string_view letters) {
        Placement placed;
        bool found = mode == PlaceMode::OverLap ? FindOverlap(random, letters, placed) : FindByDrawing(mode, random, letters, placed);
        if (!found) return std::nullopt;
        Write(placed, letters);
        const int64_t last = static_cast<int64_t>(letters.size()) - 1;
        const int d = placed.direction;
        return WordLine{placed.start, Position(static_cast<int32_t>(placed.start.row + ROW_STEP[d] * last),
                                               static_cast<int32_t>(placed.start.col + COL_STEP[d] * last))};
    }

    // Gives every blank cell a random letter, row by row, one draw each.
    void FillBlanks(Random& random) {
        constexpr auto letters = BoardCreator::MetaWords;
        for (int w = 0; w < _words; ++w)
            for (Bits blank = _blank[w]; blank; blank &= blank - 1)
                _cells[static_cast<size_t>(w) * BITS + std::countr_zero(blank)] =
                    letters[random.Next(static_cast<int32_t>(letters.size()))];
        std::fill(_blank.begin(), _blank.end(), 0);
        _rowSearch.ClearBlank();
    }

    void CopyTo(Board& board) const {
        for (int32_t r = 0; r < _rows; ++r)
            std::copy_n(_cells.begin() + Index(r, 0), _cols, board.BoardCharacters[r].begin());
    }

private:
    // A start cell, by index, with at least one fitting direction.
    struct FittingStart {
        size_t start;
        uint8_t mask;
    };

    size_t Index(int64_t row, int64_t col) const { return static_cast<size_t>(row * _cols + col); }
    size_t Index(Position p) const { return Index(p.row, p.col); }
    int64_t Step(int d) const { return ROW_STEP[d] * int64_t{_cols} + COL_STEP[d]; }

    static FlatBoard& Mine() {
        thread_local FlatBoard flat;
        return flat;
    }

    // Takes the board's size with no letters placed and every cell set clear.
    void Resize(int32_t rowSize, int32_t colSize) {
        // A negative size is a board of no cells, as Board::Init makes it.
        const int32_t rows = std::max(rowSize, 0), cols = std::max(colSize, 0);
        if (rows != _rows || cols != _cols) _columnMasks.clear();
        _rows = rows;
        _cols = cols;
        const size_t size = static_cast<size_t>(_rows) * _cols;
        _cells.resize(size);
        _words = static_cast<int>((size + BITS - 1) / BITS);
        _blank.assign(_words, 0);
        _slotRoom = 0;
        _letterBits.clear();
        _slotLetters.clear();
        _asciiSlot.fill(-1);
        _rowSearch.Resize(_rows, _cols);
    }

    // Cell s now holds the letter of slot, or is blank for slot -1; wasBlank when the cell was
    // marked blank before.
    void MarkRow(int slot, size_t s, bool wasBlank) {
        _rowSearch.Mark(slot, static_cast<int32_t>(s / static_cast<size_t>(_cols)),
                        static_cast<int32_t>(s % static_cast<size_t>(_cols)), wasBlank);
    }

    // Most word lists are plain ASCII: those letters find their set without a search.
    int SlotOf(char16_t letter) const {
        if (letter < _asciiSlot.size()) return _asciiSlot[letter];
        for (size_t e = 0; e < _slotLetters.size(); ++e)
            if (_slotLetters[e] == letter) return static_cast<int>(e);
        return -1;
    }

    int AddSlot(char16_t letter) {
        int slot = SlotOf(letter);
        if (slot >= 0) return slot;
        slot = static_cast<int>(_slotLetters.size());
        _slotLetters.push_back(letter);
        if (slot == _slotRoom) GrowSlots();
        if (letter < _asciiSlot.size()) _asciiSlot[letter] = slot;
        return slot;
    }

    // Room for the cell sets of SLOT_BLOCK more letters, clear.
    static constexpr int SLOT_BLOCK = 32;
    void GrowSlots() {
        _slotRoom += SLOT_BLOCK;
        const auto room = static_cast<size_t>(_slotRoom);
        _letterBits.resize(room * static_cast<size_t>(_words), 0);
    }

    Bits* LetterBits(int slot) { return _letterBits.data() + static_cast<size_t>(slot) * _words; }

    // Directions along which a line through cell, with `before` cells before it and `after`
    // cells after it, stays on the board.
    uint8_t LinesThrough(Position cell, int64_t before, int64_t after) const {
        uint8_t dirs = 0xFF;
        if (cell.row - before < 0 || cell.row + after >= _rows) dirs &= ~GOING_DOWN;
        if (cell.row + before >= _rows || cell.row - after < 0) dirs &= ~GOING_UP;
        if (cell.col - before < 0 || cell.col + after >= _cols) dirs &= ~GOING_RIGHT;
        if (cell.col + before >= _cols || cell.col - after < 0) dirs &= ~GOING_LEFT;
        return dirs;
    }

    // Whether every cell of the line from start along d is blank or holds the same letter;
    // the line is known to stay on the board. Walked to the end: an early exit costs more in
    // mispredicted branches than the few cells it saves.
    bool LineFits(size_t start, int d, std::u16string_view letters) const {
        const int64_t step = Step(d);
        const char16_t* line = _cells.data() + start;
        bool fits = true;
        for (size_t i = 0; i < letters.size(); ++i) {
            char16_t cell = line[static_cast<int64_t>(i) * step];
            fits &= (cell == letters[i]) | (cell == BoardCreator::BlankChar);
        }
        return fits;
    }

    uint8_t FittingDirections(Position start, std::u16string_view letters) const {
        const uint8_t dirs = LinesThrough(start, 0, static_cast<int64_t>(letters.size()) - 1);
        uint8_t mask = 0;
        for (int d = 0; d < 8; ++d)
            if ((dirs & (1u << d)) && LineFits(Index(start), d, letters)) mask |= static_cast<uint8_t>(1u << d);
        return mask;
    }

    // Blank and first-letter modes: the start list is drawn from one cell at a time. The list
    // is the set of cells that can start the word, row by row, and a drawn start leaves it.
    bool FindByDrawing(PlaceMode mode, Random& random, std::u16string_view letters, Placement& placed) {
        const int slot = mode == PlaceMode::Blank ? -1 : SlotOf(letters[0]);
        if (mode != PlaceMode::Blank && slot < 0) return false;  // the letter is nowhere on the board
        const Bits* starts = slot < 0 ? _blank.data() : LetterBits(slot);
        _drawn.assign(starts, starts + _words);
        int64_t left = 0;
        for (Bits w : _drawn) left += CountBits(w);
        while (left > 0) {
            const size_t s = SelectBit(_drawn.data(), random.Next(static_cast<int32_t>(left--)));
            ClearBit(_drawn.data(), s);
            const Position start(static_cast<int32_t>(s / _cols), static_cast<int32_t>(s % _cols));
            uint8_t mask = FittingDirections(start, letters);
            if (mask == 0) {
                random.Skip(8);  // a start with no fitting direction tries all eight
                continue;
            }
            placed = {start, DrawDirection(random, mask)};
            return true;
        }
        return false;
    }

    // Shifted rows wrap from one row into the next, so a line that changes column may start
    // only in the columns that keep all of it on the board. Kept while the board size stays.
    const Bits* ColumnMask(int colStep, size_t length) {
        const size_t slot = 2 * length + (colStep > 0);
        if (slot < _columnMasks.size() && !_columnMasks[slot].empty()) [[likely]]
            return _columnMasks[slot].data();
        return MakeColumnMask(colStep, length, slot);
    }

    [[gnu::noinline]] const Bits* MakeColumnMask(int colStep, size_t length, size_t slot) {
        if (_columnMasks.size() <= slot) _columnMasks.resize(slot + 1);
        std::vector<Bits>& mask = _columnMasks[slot];
        {
            mask.assign(_words, 0);
            const size_t last = length - 1;
            for (size_t s = 0; s < _cells.size(); ++s) {
                const size_t col = s % _cols;
                if (colStep > 0 ? col + last < static_cast<size_t>(_cols) : col >= last) SetBit(mask.data(), s);
            }
        }
        return mask.data();
    }

    // Per letter of the word, the cells it may take: blank or holding it; the blank cells alone
    // come last.
    void GatherLetterSets(std::u16string_view letters) {
        const size_t n = static_cast<size_t>(_words);
        _open.resize((letters.size() + 1) * n);
        for (size_t i = 0; i < letters.size(); ++i) {
            Bits* open = _open.data() + i * n;
            const int slot = SlotOf(letters[i]);
            const Bits* held = slot >= 0 ? LetterBits(slot) : nullptr;
            for (size_t w = 0; w < n; ++w) open[w] = _blank[w] | (held ? held[w] : 0);
        }
        std::copy_n(_blank.begin(), n, _open.data() + letters.size() * n);
    }

    // The start cells from which the word fits along d and crosses at least one placed letter.
    // On the common sizes the working sets are locals, so they stay in registers between rounds.
    template <int N>
    void FitsAlong(int d, size_t length, Bits* out) {
        const int n = N > 0 ? N : _words;
        const int64_t step = Step(d);
        const int64_t span = static_cast<int64_t>(length - 1) * step;
        const bool across = COL_STEP[d] != 0, along = ROW_STEP[d] != 0;
        if ((across && length > static_cast<size_t>(_cols)) || (along && length > static_cast<size_t>(_rows)) ||
            std::abs(span) >= int64_t{BITS} * n) {
            std::fill_n(out, n, 0);
            return;
        }
        std::array<Bits, (N > 0 ? N : 1)> localFits, localBlank, localAhead;
        Bits* fits = N > 0 ? localFits.data() : out;
        Bits* blank = N > 0 ? localBlank.data() : _blankLine.data();
        Bits* ahead = N > 0 ? localAhead.data() : _moved.data();  // the blank cells i steps on
        // From the last letter back: the cells from which the rest of the word fits, each
        // round moved one step back along the line, so every shift is by the same small step.
        const Bits* open = _open.data();
        std::copy_n(open + (length - 1) * n, n, fits);
        for (size_t i = length - 1; i-- > 0 && AnySet<N>(fits, n);) {
            ShiftBack<N>(fits, n, step);
            for (int w = 0; w < n; ++w) fits[w] &= open[i * n + w];
        }
        if (across) {
            const Bits* columns = ColumnMask(COL_STEP[d], length);
            for (int w = 0; w < n; ++w) fits[w] &= columns[w];
        }
        // Lines of blank cells alone cross nothing; as the board fills, few are left to follow.
        std::copy_n(open + length * n, n, ahead);
        for (int w = 0; w < n; ++w) blank[w] = fits[w] & ahead[w];
        for (size_t i = 1; i < length && AnySet<N>(blank, n); ++i) {
            ShiftBack<N>(ahead, n, step);
            for (int w = 0; w < n; ++w) blank[w] &= ahead[w];
        }
        for (int w = 0; w < n; ++w) out[w] = fits[w] & ~blank[w];
    }

    // The same on a board of up to 128 cells, with the direction fixed so that the shifts go
    // one known way. Runs of blank cells are found by doubling (runs of 1, 2, 4 ... cells, and
    // two overlapping runs for the rest): a fixed number of rounds for the length, so no branch
    // depends on the board.
    template <int N, int D>
    void FitsAlongWide(size_t length, Bits* out) {
        constexpr bool across = COL_STEP[D] != 0, along = ROW_STEP[D] != 0;
        constexpr bool forward = along ? ROW_STEP[D] > 0 : COL_STEP[D] > 0;
        using Set = std::conditional_t<N == 1, Bits, CellPair>;
        const int step = static_cast<int>(std::abs(Step(D)));
        if ((across && length > static_cast<size_t>(_cols)) || (along && length > static_cast<size_t>(_rows)) ||
            static_cast<int64_t>(length - 1) * step >= int64_t{BITS} * N) {
            std::fill_n(out, N, 0);
            return;
        }
        if (N == 2 && step >= BITS) return FitsAlong<N>(D, length, out);  // two rows of 64 or more
        const Bits* open = _open.data();
        Set fits = LoadSet<Set>(open + (length - 1) * N);
        for (size_t i = length - 1; i-- > 0;) fits = ShiftBy<forward>(fits, step) & LoadSet<Set>(open + i * N);
        if constexpr (across) fits = fits & LoadSet<Set>(ColumnMask(COL_STEP[D], length));
        Set blankRun = LoadSet<Set>(_blank.data());
        int run = 1;
        for (; 2 * static_cast<size_t>(run) <= length; run *= 2)
            blankRun = blankRun & ShiftFar<forward>(blankRun, run * step);
        if (static_cast<size_t>(run) < length)
            blankRun = blankRun & ShiftFar<forward>(blankRun, (static_cast<int>(length) - run) * step);
        StoreSet(fits & ~blankRun, out);
    }

    // The start cells (blank or holding the first letter, row by row) as a bit per entry of
    // their list, set for the starts that fit along some direction; returns how many there are.
    // Which directions fit is read only for the start that is drawn.
    template <int N>
    int64_t CollectFitting(const Bits* fitsByDirection, bool& anyFits) {
        const int n = N > 0 ? N : _words;
        const Bits* starts = _open.data();
        std::fill_n(_picks.data(), n, 0);
        _fitEntries.clear();
        anyFits = false;
        int64_t before = 0;
        for (int w = 0; w < n; ++w) {
            Bits any = 0;
            for (int d = 0; d < 8; ++d) any |= fitsByDirection[d * n + w];
            anyFits |= any != 0;
            for (; any; any &= any - 1) {
                const int b = std::countr_zero(any);
                const int64_t entry = before + CountBits(starts[w] & ((Bits{1} << b) - 1));
                SetBit(_picks.data(), static_cast<size_t>(entry));
                if constexpr (N != 1 && N != 2) _fitEntries.push_back(static_cast<int32_t>(entry));
            }
            before += CountBits(starts[w]);
        }
        return before;
    }

    // The fitting start of the given rank, row by row, with its fitting directions as a mask.
    template <int N>
    FittingStart NthFitting(const Bits* fitsByDirection, int64_t rank) const {
        const int n = N > 0 ? N : _words;
        for (int w = 0;; ++w) {
            Bits any = 0;
            for (int d = 0; d < 8; ++d) any |= fitsByDirection[d * n + w];
            const int count = CountBits(any);
            if (rank >= count) {
                rank -= count;
                continue;
            }
            for (; rank > 0; --rank) any &= any - 1;
            const int b = std::countr_zero(any);
            uint8_t mask = 0;
            for (int d = 0; d < 8; ++d) mask |= static_cast<uint8_t>(((fitsByDirection[d * n + w] >> b) & 1) << d);
            return {static_cast<size_t>(w) * BITS + b, mask};
        }
    }

    // The start list as a bit per entry, set for the entries that fit. Held in two registers
    // on boards of up to 128 cells, in the given words otherwise.
    template <int N, bool Small = (N == 1 || N == 2)>
    class PickList {
    public:
        PickList(Bits* words, int n) : _set(words), _n(n) {}

        bool Fits(uint32_t k) const { return (_set[k / BITS] >> (k % BITS)) & 1; }

        int64_t FitsBelow(uint32_t k) const {
            int64_t count = CountBits(_set[k / BITS] & ((Bits{1} << (k % BITS)) - 1));
            for (uint32_t w = 0; w < k / BITS; ++w) count += CountBits(_set[w]);
            return count;
        }

        // Takes entry k out: the entries above it move down by one.
        void Remove(uint32_t k) {
            const int first = static_cast<int>(k / BITS);
            const Bits below = (Bits{1} << (k % BITS)) - 1;
            _set[first] = (_set[first] & below) | ((_set[first] >> 1) & ~below);
            for (int w = first + 1; w < _n; ++w) {
                _set[w - 1] |= _set[w] << (BITS - 1);
                _set[w] >>= 1;
            }
        }

    private:
        Bits* _set;
        int _n;
    };

    template <int N>
    class PickList<N, true> {
    public:
        PickList(const Bits* words, int) : _lo(words[0]), _hi(N == 2 ? words[1] : 0) {}

        // Which word an entry is in is chosen with masks: a branch on it would be a coin toss.
        bool Fits(uint32_t k) const {
            const Bits low = LowWord(k);
            return (((_lo & low) | (_hi & ~low)) >> (k % BITS)) & 1;
        }

        int64_t FitsBelow(uint32_t k) const {
            const Bits below = (Bits{1} << (k % BITS)) - 1;
            return k < BITS ? CountBits(_lo & below) : CountBits(_lo) + CountBits(_hi & below);
        }

        // Entries at k and above move down by one, the lowest of the high word into the low one.
        void Remove(uint32_t k) {
            const Bits below = (Bits{1} << (k % BITS)) - 1;
            const Bits low = LowWord(k);
            const Bits lowBelow = (below & low) | ~low;
            const Bits highBelow = below & ~low;
            _lo = (_lo & lowBelow) | (((_lo >> 1) | (_hi << (BITS - 1))) & ~lowBelow);
            _hi = (_hi & highBelow) | ((_hi >> 1) & ~highBelow);
        }

    private:
        static Bits LowWord(uint32_t k) { return Bits{0} - (k < BITS); }  // all ones when k is in the low word

        Bits _lo, _hi;
    };

    // Every overlapping placement crosses a letter already on the board. All start cells and
    // directions are tested at once, and the draws of the starts that cannot take the word are
    // skipped unread.
    bool FindOverlap(Random& random, std::u16string_view letters, Placement& placed) {
        if (_rowSearch.Kept()) {
            _slotsOf.resize(letters.size());
            for (size_t i = 0; i < letters.size(); ++i) _slotsOf[i] = SlotOf(letters[i]);
            const std::optional<DrawnStart> start = _rowSearch.FindOverlap(random, _slotsOf);
            if (!start) return false;
            placed = {Position(start->row, start->col), DrawDirection(random, start->directions)};
            return true;
        }
        switch (_words) {
            case 1: return FindOverlapIn<1>(random, letters, placed);
            case 2: return FindOverlapIn<2>(random, letters, placed);
            case 3: return FindOverlapIn<3>(random, letters, placed);
            case 4: return FindOverlapIn<4>(random, letters, placed);
            case 5: return FindOverlapIn<5>(random, letters, placed);
            case 6: return FindOverlapIn<6>(random, letters, placed);
            case 7: return FindOverlapIn<7>(random, letters, placed);
            case 8: return FindOverlapIn<8>(random, letters, placed);
            case 9: return FindOverlapIn<9>(random, letters, placed);
            case 10: return FindOverlapIn<10>(random, letters, placed);
            case 11: return FindOverlapIn<11>(random, letters, placed);
            case 12: return FindOverlapIn<12>(random, letters, placed);
            case 13: return FindOverlapIn<13>(random, letters, placed);
            case 14: return FindOverlapIn<14>(random, letters, placed);
            case 15: return FindOverlapIn<15>(random, letters, placed);
            case 16: return FindOverlapIn<16>(random, letters, placed);
            default: return FindOverlapIn<0>(random, letters, placed);
        }
    }

    template <int N>
    bool FindOverlapIn(Random& random, std::u16string_view letters, Placement& placed) {
        const int n = N > 0 ? N : _words;
        GatherLetterSets(letters);
        _moved.resize(n);
        _blankLine.resize(n);
        _picks.resize(n);
        _fits.resize(8 * static_cast<size_t>(n));
        if constexpr (N == 1 || N == 2)
            [&]<int... D>(std::integer_sequence<int, D...>) {
                (FitsAlongWide<N, D>(letters.size(), _fits.data() + D * N), ...);
            }(std::make_integer_sequence<int, 8>{});
        else
            for (int d = 0; d < 8; ++d) FitsAlong<N>(d, letters.size(), _fits.data() + d * n);
        bool anyFits = false;
        int64_t left = CollectFitting<N>(_fits.data(), anyFits);
        if (!anyFits) {
            random.Skip(9 * left);  // a pick and eight directions at every start
            return false;
        }

        // With few fitting starts on a long list, follow those alone.
        if constexpr (N != 1 && N != 2)
            if (_fitEntries.size() <= FEW_FITTING) return PickFitting<N>(random, left, placed);
        // One draw picks a start and, on a start that does not fit, eight more try its directions.
        // Misses are the common case, so on the common sizes the list is kept in registers.
        PickList<N> picks(_picks.data(), n);
        uint32_t drawn = 0;
        DrawStarts(random, left, [&](int32_t k) {
            if (picks.Fits(static_cast<uint32_t>(k))) {
                drawn = static_cast<uint32_t>(k);
                return true;
            }
            picks.Remove(static_cast<uint32_t>(k));
            return false;
        });
        // The fitting starts are in list order, so the hit is the one after those below it.
        PlaceAt(NthFitting<N>(_fits.data(), picks.FitsBelow(drawn)), random, placed);
        return true;
    }

    void PlaceAt(const FittingStart& start, Random& random, Placement& placed) const {
        placed = {Position(static_cast<int32_t>(start.start / _cols), static_cast<int32_t>(start.start % _cols)),
                  DrawDirection(random, start.mask)};
    }

    // The draws of the start list on a larger board, where the list is long and its fitting
    // entries few: only those are followed, each by its place in the list, which a miss below
    // it moves down by one. A draw hits when it names one of them.
    static constexpr size_t FEW_FITTING = 16;

    template <int N>
    bool PickFitting(Random& random, int64_t left, Placement& placed) {
        int32_t* fit = _fitEntries.data();
        const size_t count = _fitEntries.size();
        int32_t drawn = 0;
        DrawStarts(random, left, [&](int32_t k) {
            bool hit = false;
            for (size_t j = 0; j < count; ++j) hit |= fit[j] == k;
            if (hit) {
                drawn = k;
                return true;
            }
            for (size_t j = 0; j < count; ++j) fit[j] -= fit[j] > k;
            return false;
        });
        PlaceAt(NthFitting<N>(_fits.data(), std::find(fit, fit + count, drawn) - fit), random, placed);
        return true;
    }

    // Every cell of the line is written: a cell already holding the letter keeps it, and the
    // sets only gain what they hold, so no branch depends on which cells were blank.
    void Write(const Placement& placed, std::u16string_view letters) {
        const int d = placed.direction;
        const size_t length = letters.size();
        _filled.resize(length);
        const int64_t step = Step(d);
        size_t s = Index(placed.start);
        for (size_t i = 0; i < length; ++i, s += static_cast<size_t>(step)) {
            const bool wasBlank = _cells[s] == BoardCreator::BlankChar;
            _cells[s] = letters[i];
            ClearBit(_blank.data(), s);
            const int slot = AddSlot(letters[i]);
            SetBit(LetterBits(slot), s);
            _filled[i] = {static_cast<int32_t>(placed.start.row + static_cast<int64_t>(i) * ROW_STEP[d]),
                          static_cast<int32_t>(placed.start.col + static_cast<int64_t>(i) * COL_STEP[d]), slot, wasBlank};
        }
        _rowSearch.Fill(_filled);
    }

    int32_t _rows = 0;
    int32_t _cols = 0;
    int _words = 0;                      // words of one cell set
    std::vector<char16_t> _cells;
    std::vector<Bits> _blank;
    std::vector<Bits> _letterBits;       // a cell set per letter on the board, by slot
    int _slotRoom = 0;                   // slots the sets have room for
    std::vector<char16_t> _slotLetters;  // the letter of each slot
    std::array<int, 128> _asciiSlot{};   // slot of each ASCII letter, or -1
    std::vector<std::vector<Bits>> _columnMasks;  // by line length and side, made when first used
    // Scratch of one placement: sets per letter of the word, fitting starts per direction.
    std::vector<Bits> _open, _fits, _blankLine, _moved;
    std::vector<Bits> _picks;  // the start list, a bit per entry, set for the fitting starts
    std::vector<int32_t> _fitEntries;
    RowSearch _rowSearch;      // boards up to 64 columns wide also keep their sets a row to a lane
    std::vector<int> _slotsOf;  // scratch: the slot of each letter of the word
    std::vector<FilledCell> _filled;  // scratch: the cells a placed word wrote
    std::vector<Bits> _drawn;  // the start list of a placement on blank cells or a first letter
};

}  // namespace

PlacementBoard& PlacementBoard::Blank(int32_t rows, int32_t cols) { return FlatBoard::OfBlank(rows, cols); }

PlacementBoard& PlacementBoard::From(const Board& board) { return FlatBoard::Of(board); }

std::optional<WordLine> PlacementBoard::Place(PlaceMode mode, Random& random, std::u16string_view letters) {
    return static_cast<FlatBoard&>(*this).Place(mode, random, letters);
}

void PlacementBoard::FillBlanks(Random& random) { static_cast<FlatBoard&>(*this).FillBlanks(random); }

void PlacementBoard::CopyTo(Board& board) const { static_cast<const FlatBoard&>(*this).CopyTo(board); }

}  // namespace Game
