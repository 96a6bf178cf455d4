#include "puzzle/RowSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "puzzle/CellSet.h"
#include "puzzle/RowVector.h"
#include "puzzle/StartDraws.h"
#include "puzzle/WideVectors.h"

namespace Game {

namespace {

using CellSet::Bits;

constexpr size_t WIDEST_VECTOR = 32;  // bytes: rows are padded to whole vectors of this width

// The places in the start list of up to CAP fitting starts, in list order, for the draws of
// a placement: a draw hits when it names one, and a miss below one moves it down by one.
// Unused places stay past every draw. Place is the narrowest type the list's places fit in.
template <size_t CAP, class Place>
class FittingPlaces {
public:
    using Places = std::array<Place, CAP>;
    static constexpr Place UNUSED = std::numeric_limits<Place>::max();

    explicit FittingPlaces(const Place* places) { std::memcpy(&_at, places, sizeof _at); }

#if !defined(WG_PORTABLE) && defined(WG_ROW_VECTORS)
    // A vector of places: every draw compares and moves all of them at once.
    using Lanes [[gnu::vector_size(16)]] = Place;
    static constexpr size_t VECTORS = sizeof(Places) / sizeof(Lanes);
    bool Has(int32_t k) const {
        const Lanes drawn = Lanes{} + static_cast<Place>(k);
        Lanes hit = _at[0] == drawn;
        for (size_t v = 1; v < VECTORS; ++v) hit |= _at[v] == drawn;
        uint64_t half[2];
        std::memcpy(half, &hit, sizeof half);
        return (half[0] | half[1]) != 0;
    }
    void Miss(int32_t k) {
        const Lanes drawn = Lanes{} + static_cast<Place>(k);
        for (size_t v = 0; v < VECTORS; ++v) _at[v] += _at[v] > drawn;  // a true compare is -1
    }
#else
    bool Has(int32_t k) const {
        bool hit = false;
        for (Place place : _at) hit |= place == k;
        return hit;
    }
    void Miss(int32_t k) {
        for (Place& place : _at) place = static_cast<Place>(place - (place > k));
    }
#endif
    // Which of them a hit named.
    size_t IndexOf(int32_t k) const {
        Places now;
        std::memcpy(now.data(), &_at, sizeof _at);
        return static_cast<size_t>(std::find(now.begin(), now.end(), static_cast<Place>(k)) - now.begin());
    }

private:
#if !defined(WG_PORTABLE) && defined(WG_ROW_VECTORS)
    Lanes _at[VECTORS];
#else
    Places _at;
#endif
};

// A start of row `row` leaves the start list: the rows after it have one start fewer before
// them. span entries, a multiple of four.
void LeaveRow(int32_t* startsBefore, size_t span, int32_t row) {
#if !defined(WG_PORTABLE) && defined(WG_ROW_VECTORS)
    using Four [[gnu::vector_size(16)]] = int32_t;
    const Four left = Four{} + row;
    Four index = {0, 1, 2, 3};
    for (size_t v = 0; v < span; v += 4, index += 4) {
        Four counts;
        std::memcpy(&counts, startsBefore + v, sizeof counts);
        counts += index > left;  // a true compare is -1
        std::memcpy(startsBefore + v, &counts, sizeof counts);
    }
#else
    for (size_t after = 0; after < span; ++after) startsBefore[after] -= static_cast<int32_t>(after) > row;
#endif
}

}  // namespace

// The search, for vectors of BYTES bytes: 16 on every processor, 32 where AVX2 runs.
struct RowSearch::Work {
    template <size_t BYTES>
    static int Count(Bits x) {
#if !defined(WG_PORTABLE) && defined(WG_WIDE_VECTORS)
        if constexpr (BYTES == 32) return __builtin_popcountll(x);  // an instruction in the AVX2 build
#endif
        return CellSet::CountBits(x);
    }

    template <class Row>
    static std::optional<DrawnStart> Find(RowSearch& search, RowSets<Row>& sets, Random& random, std::span<const int> slots) {
#if !defined(WG_PORTABLE) && defined(WG_WIDE_VECTORS)
        if (HasWideVectors()) return FindWide(search, sets, random, slots);
#endif
        return FindWith<Row, 16>(search, sets, random, slots);
    }

#if !defined(WG_PORTABLE) && defined(WG_WIDE_VECTORS)
    template <class Row>
    [[gnu::target("avx2,popcnt"), gnu::flatten]] static std::optional<DrawnStart> FindWide(
        RowSearch& search, RowSets<Row>& sets, Random& random, std::span<const int> slots) {
        return FindWith<Row, 32>(search, sets, random, slots);
    }
#endif

    template <class Row, size_t BYTES>
    static std::optional<DrawnStart> FindWith(RowSearch& search, RowSets<Row>& sets, Random& random,
                                              std::span<const int> slots) {
        const int64_t fitting = FitStarts<Row, BYTES>(search, sets, slots);
        const int first = slots[0];
        const int32_t* held = first < 0 ? nullptr : search._heldInRow.data() + static_cast<size_t>(first) * search._paddedRows;
        // The start list: the cells blank or holding the first letter.
        const int64_t left = search._blankTotal + (first < 0 ? 0 : search._heldTotal[static_cast<size_t>(first)]);
        if (fitting == 0) {
            random.Skip(9 * left);  // a pick and eight directions at every start
            return std::nullopt;
        }
        // Few fitting starts take many draws: follow their places in the list, each draw a few
        // vector compares. Many take few draws: find each drawn start in the rows instead.
        if (fitting <= 64 && left < INT16_MAX) {
            if (fitting <= 8) return PickRanked<8, int16_t, Row, BYTES>(search, sets, random, static_cast<size_t>(fitting), left);
            if (fitting <= 16) return PickRanked<16, int16_t, Row, BYTES>(search, sets, random, static_cast<size_t>(fitting), left);
            if (fitting <= 32) return PickRanked<32, int16_t, Row, BYTES>(search, sets, random, static_cast<size_t>(fitting), left);
            return PickRanked<64, int16_t, Row, BYTES>(search, sets, random, static_cast<size_t>(fitting), left);
        }
        if (fitting <= 64) return PickRanked<64, int32_t, Row, BYTES>(search, sets, random, static_cast<size_t>(fitting), left);
        return PickInRows(search, sets, random, held, left);
    }

    // The rows tested: the board's, rounded up to whole vectors.
    template <class Row, size_t BYTES>
    static size_t TestedRows(const RowSearch& search) {
        constexpr size_t ROWS = BYTES / sizeof(Row);
        return (static_cast<size_t>(search._rows) + ROWS - 1) / ROWS * ROWS;
    }

    // Gathers per letter of the word the rows of the cells it may take (blank or holding it),
    // then finds the starts that fit along each direction; returns how many fit along any.
    template <class Row, size_t BYTES>
    static int64_t FitStarts(const RowSearch& search, RowSets<Row>& sets, std::span<const int> slots) {
        using Rows = RowVector<Row, BYTES>;
        const size_t length = slots.size();
        const size_t padded = static_cast<size_t>(search._paddedRows), stride = 3 * padded;
        const size_t tested = TestedRows<Row, BYTES>(search);
        const bool across = length <= static_cast<size_t>(search._cols), along = length <= static_cast<size_t>(search._rows);
        if (!across && !along) return 0;
        if (sets.open.size() < length * stride) sets.open.resize(length * stride, 0);
        const Row* blank = sets.blank.data() + padded;
        for (size_t i = 0; i < length; ++i) {
            Row* open = sets.open.data() + i * stride + padded;
            if (slots[i] < 0) {
                std::copy_n(blank, tested, open);
                continue;
            }
            const Row* held = sets.held.data() + static_cast<size_t>(slots[i]) * padded;
            for (size_t r = 0; r < tested; r += Rows::ROWS) (Rows::Load(blank + r) | Rows::Load(held + r)).Store(open + r);
        }
        if (across && along) return FitRows<Row, BYTES, true, true>(search, sets, length);
        if (across) return FitRows<Row, BYTES, true, false>(search, sets, length);
        return FitRows<Row, BYTES, false, true>(search, sets, length);
    }

    static constexpr std::array<int, 4> BLANK_LINE_DIRECTIONS = {0, 1, 4, 7};

    // Per group of rows: the starts from which every letter of the word fits along each
    // direction, less those whose line is blank throughout (it would cross nothing).
    template <class Row, size_t BYTES, bool Across, bool Along>
    static int64_t FitRows(const RowSearch& search, RowSets<Row>& sets, size_t length) {
        using Rows = RowVector<Row, BYTES>;
        const size_t padded = static_cast<size_t>(search._paddedRows);
        const size_t tested = TestedRows<Row, BYTES>(search);
        BlankLines<Row, BYTES, Across, Along>(search, sets, length);
        const Row* open = sets.open.data() + padded;
        // A blank line read from its other end is the blank line of the opposite direction.
        const Row* blank[8] = {};
        for (size_t j = 0; j < 4; ++j) blank[BLANK_LINE_DIRECTIONS[j]] = sets.blankLines.data() + (3 * j + 1) * padded;
        const int last = static_cast<int>(length) - 1;
        int64_t count = 0;
        for (size_t r = 0; r < tested; r += Rows::ROWS) {
            Rows fits[8];
            LineRows<Row, BYTES, Across, Along>(open + r, 3 * padded, length, fits);
            Rows blankLine[8];
            if constexpr (Along) {
                blankLine[4] = Rows::Load(blank[4] + r);
                blankLine[6] = Rows::Load(blank[4] + r + last);
                if constexpr (Across) {
                    blankLine[0] = Rows::Load(blank[0] + r);
                    blankLine[1] = Rows::Load(blank[1] + r);
                    blankLine[2] = Rows::Load(blank[0] + r + last).Down(last);
                    blankLine[3] = Rows::Load(blank[1] + r + last).Up(last);
                }
            }
            if constexpr (Across) {
                blankLine[7] = Rows::Load(blank[7] + r);
                blankLine[5] = blankLine[7].Down(last);
            }
            Rows any;
            for (int d = 0; d < 8; ++d) {
                const Rows fit = fits[d].AndNot(blankLine[d]);
                fit.Store(sets.fits.data() + static_cast<size_t>(d) * padded + r);
                any |= fit;
            }
            any.Store(sets.fitting.data() + r);
            count += any.Count();
        }
        return count;
    }

    // The starts of lines of `length` blank cells going up or left (directions 0, 1, 4 and 7),
    // into blankLines with margins of empty rows: read from their other end, they are the
    // blank lines going down or right.
    template <class Row, size_t BYTES, bool Across, bool Along>
    static void BlankLines(const RowSearch& search, RowSets<Row>& sets, size_t length) {
        using Rows = RowVector<Row, BYTES>;
        const size_t padded = static_cast<size_t>(search._paddedRows);
        const size_t tested = TestedRows<Row, BYTES>(search);
        const Row* blank = sets.blank.data() + padded;
        Row* lines = sets.blankLines.data() + padded;
        for (size_t r = 0; r < tested; r += Rows::ROWS) {
            const Rows level = Rows::Load(blank + r);
            Rows upLeft = level, upRight = level, up = level, left = level;
            for (size_t i = 1; i < length; ++i) {
                const int by = static_cast<int>(i);
                if constexpr (Along) {
                    const Rows above = Rows::Load(blank + r - i);
                    up &= above;
                    if constexpr (Across) {
                        upLeft &= above.Up(by);
                        upRight &= above.Down(by);
                    }
                }
                if constexpr (Across) left &= level.Up(by);
            }
            upLeft.Store(lines + r);
            upRight.Store(lines + 3 * padded + r);
            up.Store(lines + 6 * padded + r);
            left.Store(lines + 9 * padded + r);
        }
    }

    // The rows from which a line along each direction meets, at its i-th cell, a cell of the
    // i-th set (sets `stride` apart, from `rows` on). Directions that cannot fit the length
    // come out empty.
    template <class Row, size_t BYTES, bool Across, bool Along>
    [[gnu::always_inline]] static inline void LineRows(const Row* rows, size_t stride, size_t length,
                                                       RowVector<Row, BYTES>* line) {
        using Rows = RowVector<Row, BYTES>;
        const Rows first = Rows::Load(rows);
        for (int d = 0; d < 8; ++d) line[d] = first;
        for (size_t i = 1; i < length; ++i) {
            const Row* at = rows + i * stride;
            const int by = static_cast<int>(i);
            if constexpr (Along) {
                const Rows up = Rows::Load(at - i), down = Rows::Load(at + i);
                line[4] &= up;
                line[6] &= down;
                if constexpr (Across) {
                    line[0] &= up.Up(by);
                    line[1] &= up.Down(by);
                    line[2] &= down.Down(by);
                    line[3] &= down.Up(by);
                }
            }
            if constexpr (Across) {
                const Rows level = Rows::Load(at);
                line[5] &= level.Down(by);
                line[7] &= level.Up(by);
            }
        }
        if constexpr (!Along) line[0] = line[1] = line[2] = line[3] = line[4] = line[6] = Rows{};
        if constexpr (!Across) line[0] = line[1] = line[2] = line[3] = line[5] = line[7] = Rows{};
    }

    // The directions that fit at a start found by FitStarts.
    template <class Row>
    static DrawnStart Drawn(const RowSearch& search, const RowSets<Row>& sets, size_t r, int c) {
        uint8_t mask = 0;
        for (int d = 0; d < 8; ++d)
            mask |= static_cast<uint8_t>(((sets.fits[static_cast<size_t>(d) * static_cast<size_t>(search._paddedRows) + r] >> c) & 1) << d);
        return {static_cast<int32_t>(r), c, mask};
    }

    // Consecutive rows of a set read as one word, the first row in the low bits: a row's
    // columns past the board's are clear, so a word is a run of the board's cells in list order.
    template <class Row>
    static Bits RowsWord(const Row* rows) {
        constexpr size_t PER = sizeof(Bits) / sizeof(Row);
        Bits word = 0;
        for (size_t k = 0; k < PER; ++k) word |= static_cast<Bits>(rows[k]) << (k * 8 * sizeof(Row));
        return word;
    }

    // Each fitting start's place in the start list and its cell (as a bit of the row words), in
    // list order. The words with fits are gathered first; then one pass takes a fit at a time,
    // moving to the next word with a select, not a branch: how many fits a word has is a coin
    // toss for the branch predictor.
    template <class Row, class Place, size_t BYTES>
    static void ListFitting(RowSearch& search, const RowSets<Row>& sets, size_t count, Place* places, uint32_t* cells) {
        constexpr size_t PER = sizeof(Bits) / sizeof(Row);
        const size_t padded = static_cast<size_t>(search._paddedRows);
        const Row* starts = sets.open.data() + padded;
        const Row* fitting = sets.fitting.data();
        const size_t words = (static_cast<size_t>(search._rows) + PER - 1) / PER;  // padded rows fill whole words
        std::vector<FitWord>& withFits = search._fitWords;
        withFits.resize(words + 1);  // and one past the last word with fits, read and not used
        size_t kept = 0;
        int32_t before = 0;  // the start list's entries in the words before
        for (size_t w = 0; w < words; ++w) {
            const Bits fits = RowsWord(fitting + w * PER), inWord = RowsWord(starts + w * PER);
            withFits[kept] = {fits, inWord, before, static_cast<int32_t>(w * 64)};
            kept += fits != 0;
            before += Count<BYTES>(inWord);
        }
        const FitWord* at = withFits.data();
        Bits fits = at->fits;
        for (size_t j = 0; j < count; ++j) {
            const int c = std::countr_zero(fits);
            places[j] = static_cast<Place>(at->before + Count<BYTES>(at->starts & ((Bits{1} << c) - 1)));
            cells[j] = static_cast<uint32_t>(at->firstCell + c);
            fits &= fits - 1;
            const FitWord* next = at + 1;
            const bool done = fits == 0;
            at = done ? next : at;
            fits = done ? next->fits : fits;
        }
    }

    // The draws of the start list followed by the places of its fitting entries (at most CAP).
    template <size_t CAP, class Place, class Row, size_t BYTES>
    static std::optional<DrawnStart> PickRanked(RowSearch& search, const RowSets<Row>& sets, Random& random,
                                                size_t count, int64_t left) {
        std::array<Place, CAP> places;
        std::array<uint32_t, CAP> cells;
        ListFitting<Row, Place, BYTES>(search, sets, count, places.data(), cells.data());
        std::fill(places.begin() + static_cast<std::ptrdiff_t>(count), places.end(), FittingPlaces<CAP, Place>::UNUSED);
        FittingPlaces<CAP, Place> fit(places.data());
        int32_t hit = 0;
        DrawStarts(random, left, [&](int32_t k) {
            if (fit.Has(k)) {
                hit = k;
                return true;
            }
            fit.Miss(k);
            return false;
        });
        const uint32_t cell = cells[fit.IndexOf(hit)];
        constexpr uint32_t ROW_BITS = 8 * sizeof(Row);
        return Drawn(search, sets, cell / ROW_BITS, static_cast<int>(cell % ROW_BITS));
    }

    // The draws of the start list found in the rows themselves: a draw finds its row among the
    // counts of the rows before each (a search without branches), then its cell in the row,
    // and a miss leaves the row.
    template <class Row>
    static std::optional<DrawnStart> PickInRows(RowSearch& search, RowSets<Row>& sets, Random& random,
                                                const int32_t* held, int64_t left) {
        const size_t rows = static_cast<size_t>(search._rows);
        const auto padded = static_cast<std::ptrdiff_t>(search._paddedRows);
        size_t span = 4;  // a power of two past the last row, for the search, and whole vectors
        while (span <= rows) span *= 2;
        sets.left.assign(sets.open.begin() + padded, sets.open.begin() + padded + static_cast<std::ptrdiff_t>(rows));
        std::vector<int32_t>& startsBefore = search._startsBefore;
        startsBefore.assign(span, INT32_MAX);  // rows past the last one are never reached
        int32_t before = 0;
        for (size_t r = 0; r < rows; ++r) {
            startsBefore[r] = before;
            before += search._blankInRow[r] + (held ? held[r] : 0);
        }
        size_t r = 0;
        int c = 0;
        DrawStarts(random, left, [&](int32_t k) {
            r = 0;  // the last row whose starts begin at or before k
            for (size_t step = span / 2; step > 0; step /= 2) r += startsBefore[r + step] <= k ? step : 0;
            c = CellSet::SelectBit(static_cast<Bits>(sets.left[r]), k - startsBefore[r]);
            if ((sets.fitting[r] >> c) & 1) [[unlikely]]
                return true;
            sets.left[r] &= static_cast<Row>(~(Row{1} << c));
            LeaveRow(startsBefore.data(), span, static_cast<int32_t>(r));
            return false;
        });
        return Drawn(search, sets, r, c);
    }

    // Calls f with the row sets in use.
    template <class F>
    static void WithRows(RowSearch& search, F f) {
        switch (search._rowBytes) {
            case 2: f(search._rows16); break;
            case 4: f(search._rows32); break;
            case 8: f(search._rows64); break;
            default: break;
        }
    }
};

void RowSearch::Resize(int32_t rows, int32_t cols) {
    _rows = rows;
    _cols = cols;
    const bool none = rows <= 0 || cols <= 0;
    _rowBytes = none ? 0 : cols <= 16 ? 2 : cols <= 32 ? 4 : cols <= WIDEST ? 8 : 0;
    const int perVector = _rowBytes ? static_cast<int>(WIDEST_VECTOR) / _rowBytes : 1;
    _paddedRows = _rowBytes ? (rows + perVector - 1) / perVector * perVector : 0;
    _slotRoom = 0;
    _blankInRow.assign(static_cast<size_t>(_rowBytes ? rows : 0), 0);
    _heldInRow.clear();
    _heldTotal.clear();
    _blankTotal = 0;
    Work::WithRows(*this, [&](auto& sets) {
        const auto padded = static_cast<size_t>(_paddedRows);
        sets.blank.assign(3 * padded, 0);
        sets.held.clear();
        sets.open.clear();  // laid out again, margins and all
        sets.blankLines.assign(12 * padded, 0);
        sets.fits.assign(8 * padded, 0);
        sets.fitting.assign(padded, 0);
    });
}

void RowSearch::MarkAllBlank() {
    Work::WithRows(*this, [&](auto& sets) {
        using Row = typename std::remove_reference_t<decltype(sets.blank)>::value_type;
        const auto full = static_cast<Row>(static_cast<Row>(~Row{0}) >> (8 * sizeof(Row) - static_cast<size_t>(_cols)));
        std::fill_n(sets.blank.begin() + _paddedRows, _rows, full);
    });
    std::fill(_blankInRow.begin(), _blankInRow.end(), _cols);
    _blankTotal = Kept() ? int64_t{_rows} * _cols : 0;
}

void RowSearch::ClearBlank() {
    Work::WithRows(*this, [&](auto& sets) { std::fill(sets.blank.begin(), sets.blank.end(), 0); });
    std::fill(_blankInRow.begin(), _blankInRow.end(), 0);
    _blankTotal = 0;
}

// Room for the sets of 32 more letters, clear.
void RowSearch::GrowSlots() {
    _slotRoom += 32;
    const auto room = static_cast<size_t>(_slotRoom), padded = static_cast<size_t>(_paddedRows);
    Work::WithRows(*this, [&](auto& sets) { sets.held.resize(room * padded, 0); });
    _heldInRow.resize(room * padded, 0);
    _heldTotal.resize(room, 0);
}

void RowSearch::Mark(int slot, int32_t row, int32_t col, bool wasBlank) {
    if (!Kept()) return;
    while (slot >= _slotRoom) GrowSlots();
    const auto r = static_cast<size_t>(row), padded = static_cast<size_t>(_paddedRows);
    Work::WithRows(*this, [&](auto& sets) {
        using Row = typename std::remove_reference_t<decltype(sets.blank)>::value_type;
        const auto bit = static_cast<Row>(Row{1} << col);
        if (slot < 0) {
            sets.blank[padded + r] |= bit;
            ++_blankInRow[r];
            ++_blankTotal;
            return;
        }
        sets.held[static_cast<size_t>(slot) * padded + r] |= bit;
        ++_heldInRow[static_cast<size_t>(slot) * padded + r];
        ++_heldTotal[static_cast<size_t>(slot)];
        if (wasBlank) {
            sets.blank[padded + r] &= static_cast<Row>(~bit);
            --_blankInRow[r];
            --_blankTotal;
        }
    });
}

void RowSearch::Fill(std::span<const FilledCell> cells) {
    if (!Kept()) return;
    const auto padded = static_cast<size_t>(_paddedRows);
    for (const FilledCell& cell : cells)
        while (cell.slot >= _slotRoom) GrowSlots();
    int64_t filled = 0;
    Work::WithRows(*this, [&](auto& sets) {
        using Row = typename std::remove_reference_t<decltype(sets.blank)>::value_type;
        for (const FilledCell& cell : cells) {
            const auto r = static_cast<size_t>(cell.row);
            const auto slot = static_cast<size_t>(cell.slot);
            const auto bit = static_cast<Row>(Row{1} << cell.col);
            sets.held[slot * padded + r] |= bit;
            _heldInRow[slot * padded + r] += cell.wasBlank;
            _heldTotal[slot] += cell.wasBlank;
            sets.blank[padded + r] &= static_cast<Row>(~bit);
            _blankInRow[r] -= cell.wasBlank;
            filled += cell.wasBlank;
        }
    });
    _blankTotal -= filled;
}

std::optional<DrawnStart> RowSearch::FindOverlap(Random& random, std::span<const int> slots) {
    std::optional<DrawnStart> start;
    Work::WithRows(*this, [&](auto& sets) { start = Work::Find(*this, sets, random, slots); });
    return start;
}

}  // namespace Game
