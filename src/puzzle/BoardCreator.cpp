#include "puzzle/BoardCreator.h"

#include <algorithm>
#include <array>
#include <bit>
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

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '\''; }

// The stripped word as board letters, into a buffer kept between words.
void StrippedLetters(const std::string& word, std::u16string& letters) {
    if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        letters = ToUtf16(StripWord(word));
        return;
    }
    letters.clear();
    for (char c : word)
        if (!IsSeparator(c)) letters.push_back(static_cast<char16_t>(c));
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

// The board's cells in one row-major array, with the cells of each letter chained, for the
// whole of a generation. Placement runs thousands of times a second, so one is kept per thread
// and its buffers are reused from board to board.
class FlatBoard {
public:
    static FlatBoard& Of(const Board& board) {
        thread_local FlatBoard flat;
        flat.Load(board);
        return flat;
    }

    // Consumes the draws of one placement attempt and, when a place comes up, writes the letters.
    bool Place(PlaceMode mode, Random& random, std::u16string_view letters, Placement& placed) {
        bool found = mode == PlaceMode::OverLap ? FindOverlap(random, letters, placed)
                                                : FindByDrawing(mode, random, letters, placed);
        if (found) Write(placed, letters);
        return found;
    }

    void CopyTo(Board& board) const {
        for (int32_t r = 0; r < _rows; ++r)
            std::copy_n(_cells.begin() + Index(r, 0), _cols, board.BoardCharacters[r].begin());
    }

private:
    // The cells holding one letter, as a chain through _nextSame.
    struct LetterCells {
        char16_t letter;
        int first;
        int count;
    };
    // A start cell with at least one fitting direction, by its index in the start list.
    struct FittingStart {
        int index;
        Position start;
        uint8_t mask;
    };

    size_t Index(int64_t row, int64_t col) const { return static_cast<size_t>(row * _cols + col); }
    size_t Index(Position p) const { return Index(p.row, p.col); }
    int64_t Step(int d) const { return ROW_STEP[d] * int64_t{_cols} + COL_STEP[d]; }

    void Load(const Board& board) {
        _rows = board.RowSize;
        _cols = board.ColumnSize;
        const size_t size = static_cast<size_t>(_rows) * _cols;
        _cells.resize(size);
        _positions.resize(size);
        _nextSame.resize(size);
        _tested.resize(size);
        _masks.resize(size);
        _startsBefore.resize(size);
        _byLetter.clear();
        _asciiSlot.fill(-1);
        _letterCount = 0;
        for (int32_t r = 0; r < _rows; ++r)
            for (int32_t c = 0; c < _cols; ++c) {
                const size_t s = Index(r, c);
                _positions[s] = Position(r, c);
                _cells[s] = board.BoardCharacters[r][c];
                if (_cells[s] != BoardCreator::BlankChar) AddLetterCell(s);
            }
    }

    // Most word lists are plain ASCII: those letters find their entry without a search.
    int SlotOf(char16_t letter) const {
        if (letter < _asciiSlot.size()) return _asciiSlot[letter];
        for (size_t e = 0; e < _byLetter.size(); ++e)
            if (_byLetter[e].letter == letter) return static_cast<int>(e);
        return -1;
    }

    const LetterCells* CellsHolding(char16_t letter) const {
        int slot = SlotOf(letter);
        return slot < 0 ? nullptr : &_byLetter[slot];
    }

    void AddLetterCell(size_t s) {
        ++_letterCount;
        const char16_t letter = _cells[s];
        int slot = SlotOf(letter);
        if (slot < 0) {
            slot = static_cast<int>(_byLetter.size());
            _byLetter.push_back({letter, -1, 0});
            if (letter < _asciiSlot.size()) _asciiSlot[letter] = slot;
        }
        LetterCells& entry = _byLetter[slot];
        _nextSame[s] = entry.first;
        entry.first = static_cast<int>(s);
        ++entry.count;
    }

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

    // Per cell, how many start cells (blank or holding first) come before it, row by row.
    void CountStartsBefore(char16_t first) {
        int count = 0;
        for (size_t s = 0; s < _cells.size(); ++s) {
            _startsBefore[s] = count;
            count += (_cells[s] == BoardCreator::BlankChar) | (_cells[s] == first);
        }
    }

    // Blank and first-letter modes: the start list is drawn from one cell at a time.
    bool FindByDrawing(PlaceMode mode, Random& random, std::u16string_view letters, Placement& placed) {
        const char16_t want = mode == PlaceMode::Blank ? BoardCreator::BlankChar : letters[0];
        _starts.clear();
        for (int32_t r = 0; r < _rows; ++r)
            for (int32_t c = 0; c < _cols; ++c)
                if (_cells[Index(r, c)] == want) _starts.push_back(Position(r, c));
        while (!_starts.empty()) {
            auto k = random.Next(static_cast<int32_t>(_starts.size()));
            const Position start = _starts[k];
            _starts.erase(_starts.begin() + k);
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

    // Every overlapping placement crosses a letter already on the board, so only lines through
    // those letters are tested; the draws of the other start cells are skipped unread.
    bool FindOverlap(Random& random, std::u16string_view letters, Placement& placed) {
        std::fill(_tested.begin(), _tested.end(), 0);
        std::fill(_masks.begin(), _masks.end(), 0);
        _fitting.clear();
        const int64_t last = static_cast<int64_t>(letters.size()) - 1;
        for (int64_t i = 0; i <= last; ++i) {
            const auto* crossings = CellsHolding(letters[i]);
            if (!crossings) continue;
            for (int at = crossings->first; at >= 0; at = _nextSame[at]) {
                const Position cell = _positions[at];
                for (uint8_t dirs = LinesThrough(cell, i, last - i); dirs; dirs &= dirs - 1) {
                    const int d = std::countr_zero(dirs);
                    const Position start(static_cast<int32_t>(cell.row - i * ROW_STEP[d]),
                                         static_cast<int32_t>(cell.col - i * COL_STEP[d]));
                    const size_t s = Index(start);
                    const auto bit = static_cast<uint8_t>(1u << d);
                    if (_tested[s] & bit) continue;
                    _tested[s] |= bit;
                    if (!LineFits(s, d, letters)) continue;
                    if (!_masks[s]) _fitting.push_back({0, start, 0});
                    _masks[s] |= bit;
                }
            }
        }

        // Start cells are the blank ones and those holding the first letter, row by row.
        const auto* firsts = CellsHolding(letters[0]);
        int64_t left = static_cast<int64_t>(_cells.size()) - _letterCount + (firsts ? firsts->count : 0);
        if (_fitting.empty()) {
            random.Skip(9 * left);  // a pick and eight directions at every start
            return false;
        }
        CountStartsBefore(letters[0]);
        for (FittingStart& f : _fitting) {
            f.index = _startsBefore[Index(f.start)];
            f.mask = _masks[Index(f.start)];
        }

        // One draw picks a start and, on a start that does not fit, eight more try its directions.
        for (;;) {
            const int k = random.Next(static_cast<int32_t>(left--));
            // Picking removes entry k from the list, so later entries move up by one.
            const FittingStart* hit = nullptr;
            for (FittingStart& f : _fitting) {
                hit = f.index == k ? &f : hit;
                f.index -= f.index > k;
            }
            if (hit) {
                placed = {hit->start, DrawDirection(random, hit->mask)};
                return true;
            }
            random.Skip(8);
        }
    }

    void Write(const Placement& placed, std::u16string_view letters) {
        const int d = placed.direction;
        for (int64_t i = 0; i < static_cast<int64_t>(letters.size()); ++i) {
            const Position cell(static_cast<int32_t>(placed.start.row + i * ROW_STEP[d]),
                                static_cast<int32_t>(placed.start.col + i * COL_STEP[d]));
            char16_t& letter = _cells[Index(cell)];
            if (letter != BoardCreator::BlankChar) continue;
            letter = letters[i];
            AddLetterCell(Index(cell));
        }
    }

    int32_t _rows = 0;
    int32_t _cols = 0;
    std::vector<char16_t> _cells;
    std::vector<Position> _positions;   // the row and column of each cell
    std::vector<LetterCells> _byLetter;  // every non-blank cell, by its letter
    std::vector<int> _nextSame;          // per letter cell, the next cell with its letter, or -1
    std::array<int, 128> _asciiSlot{};    // _byLetter entry of each ASCII letter, or -1
    std::vector<int> _startsBefore;
    int64_t _letterCount = 0;
    std::vector<uint8_t> _tested;        // per cell, the directions already tested for this word
    std::vector<uint8_t> _masks;         // per cell, the directions that fit for this word
    std::vector<FittingStart> _fitting;
    std::vector<Position> _starts;
};

void AddPlace(Board& board, const Placement& placed, const std::string& word, std::u16string_view letters) {
    const int64_t last = static_cast<int64_t>(letters.size()) - 1;
    const int d = placed.direction;
    Position end(static_cast<int32_t>(placed.start.row + ROW_STEP[d] * last),
                 static_cast<int32_t>(placed.start.col + COL_STEP[d] * last));
    board.Places.push_back(WordPlace{word, placed.start, end});
    board.UsedWords.push_back(word);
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

std::vector<size_t> BoardCreator::ShuffledOrder(size_t count, Random& random) {
    std::vector<size_t> order;
    order.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto k = random.Next(static_cast<int32_t>(order.size() + 1));
        order.insert(order.begin() + k, i);
    }
    return order;
}

void BoardCreator::PlaceWordOnBoard(PlaceMode mode, Random& random, Board& board, const std::string& word,
                                    std::u16string_view wordNoSpace) {
    if (wordNoSpace.empty()) return;
    CheckShape(board);
    FlatBoard& flat = FlatBoard::Of(board);
    Placement placed;
    if (!flat.Place(mode, random, wordNoSpace, placed)) return;
    flat.CopyTo(board);
    AddPlace(board, placed, word, wordNoSpace);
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
    board.UsedWords.reserve(std::min(wanted, candidates.size()));
    board.Places.reserve(std::min(wanted, candidates.size()));
    FlatBoard& flat = FlatBoard::Of(board);
    std::u16string letters;
    auto place = [&](PlaceMode mode, const std::string& word) {
        StrippedLetters(word, letters);
        Placement placed;
        if (!letters.empty() && flat.Place(mode, random, letters, placed)) AddPlace(board, placed, word, letters);
    };

    if (wanted > 0) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            place(i == 0 ? PlaceMode::Blank : PlaceMode::OverLap, *candidates[i]);
            if (board.UsedWords.size() == wanted) break;
        }
    }

    if (board.UsedWords.size() < wanted) {
        // Words that could not cross anything get a second chance on blank cells.
        for (const auto& used : board.UsedWords) {
            auto it = std::find_if(candidates.begin(), candidates.end(), [&](const std::string* c) { return *c == used; });
            if (it != candidates.end()) candidates.erase(it);
        }
        for (const std::string* candidate : candidates) {
            place(PlaceMode::Blank, *candidate);
            if (board.UsedWords.size() == wanted) break;
        }
    }

    flat.CopyTo(board);
    for (auto& row : board.BoardCharacters)
        for (auto& cell : row)
            if (cell == BlankChar) cell = MetaWords[random.Next(static_cast<int32_t>(MetaWords.size()))];

    board.UsedWords = RandomSortList(std::move(board.UsedWords), random);
    board.Places = RandomSortList(std::move(board.Places), random);
    return board;
}

}  // namespace Game
