"""Python twin of the game's seeded board generator and word-list reader.

The content scripts use it to pick level seeds whose boards hold every word
they ask for, and to check that promise again later. It must stay draw for
draw identical to src/puzzle: a level is stored only as a seed.
"""

MBIG = 2147483647
MSEED = 161803398
BLANK = " "
META_WORDS = "abcdefghijklmnopqrstuvwxyz"
DIRECTIONS = [(-1, -1), (-1, 1), (1, 1), (1, -1), (-1, 0), (0, 1), (1, 0), (0, -1)]

MODE_BLANK = 0
MODE_OVERLAP_FIRST_LETTER = 1
MODE_OVERLAP = 2


def _wrap32(v):
    v &= 0xFFFFFFFF
    return v - 0x100000000 if v >= 0x80000000 else v


class SeededRandom:
    """Knuth's subtractive generator, with 32-bit wrap-around like the game."""

    def __init__(self, seed):
        seed_array = [0] * 56
        subtraction = MBIG if seed == -2147483648 else abs(seed)
        mj = _wrap32(MSEED - subtraction)
        seed_array[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            seed_array[ii] = mk
            mk = _wrap32(mj - mk)
            if mk < 0:
                mk = _wrap32(mk + MBIG)
            mj = seed_array[ii]
        for _ in range(4):
            for i in range(1, 56):
                v = _wrap32(seed_array[i] - seed_array[1 + (i + 30) % 55])
                if v < 0:
                    v = _wrap32(v + MBIG)
                seed_array[i] = v
        self._seed_array = seed_array
        self._inext = 0
        self._inextp = 21

    def sample(self):
        self._inext += 1
        if self._inext >= 56:
            self._inext = 1
        self._inextp += 1
        if self._inextp >= 56:
            self._inextp = 1
        r = _wrap32(self._seed_array[self._inext] - self._seed_array[self._inextp])
        if r == MBIG:
            r -= 1
        if r < 0:
            r = _wrap32(r + MBIG)
        self._seed_array[self._inext] = r
        return r * (1.0 / MBIG)

    def next(self, n):
        return int(self.sample() * n)


def strip_word(word):
    return word.replace(" ", "").replace("-", "").replace("'", "")


def letter_count(word):
    return len(strip_word(word))


def read_entries(text):
    """Entries of a word list exactly as the game splits them (no trimming)."""
    text = text.replace("\n\r", "\n").replace("\r", "\n")
    return [line for line in text.split("\n") if line != ""]


def group_words(entries):
    """Letter count -> words, both in first-seen order (dicts keep insertion order)."""
    words = {}
    for entry in entries:
        words.setdefault(letter_count(entry), {})[entry] = None
    return {count: list(group) for count, group in words.items()}


def random_sort_list(items, rnd):
    out = []
    for item in items:
        out.insert(rnd.next(len(out) + 1), item)
    return out


class Board:
    def __init__(self, rows, cols):
        self.rows = rows
        self.cols = cols
        self.cells = [[BLANK] * cols for _ in range(max(rows, 0))]
        self.used_words = []
        self.places = []  # (word, (row, col), (row, col))


def _start_cells(cells, first, mode):
    out = []
    for r, row in enumerate(cells):
        for c, ch in enumerate(row):
            if mode == MODE_OVERLAP and (ch == BLANK or ch == first):
                out.append((r, c))
            elif mode == MODE_BLANK and ch == BLANK:
                out.append((r, c))
            elif mode == MODE_OVERLAP_FIRST_LETTER and ch == first:
                out.append((r, c))
    return out


def place_word(mode, rnd, board, word, stripped):
    length = len(stripped)
    if length == 0:
        return
    starts = _start_cells(board.cells, stripped[0], mode)
    while starts:
        sr, sc = starts.pop(rnd.next(len(starts)))
        dirs = list(DIRECTIONS)
        while dirs:
            dr, dc = dirs.pop(rnd.next(len(dirs)))
            er = sr + dr * (length - 1)
            ec = sc + dc * (length - 1)
            if er < 0 or ec < 0 or er >= board.rows or ec >= board.cols:
                continue
            fits = True
            crossed = False
            for i in range(length):
                ch = board.cells[sr + i * dr][sc + i * dc]
                if ch == stripped[i]:
                    crossed = True
                elif ch != BLANK:
                    fits = False
                    break
            if not fits or (mode == MODE_OVERLAP and not crossed):
                continue
            for i in range(length):
                r, c = sr + i * dr, sc + i * dc
                if board.cells[r][c] == BLANK:
                    board.cells[r][c] = stripped[i]
            board.places.append((word, (sr, sc), (er, ec)))
            board.used_words.append(word)
            return


def create_board(words, rows, cols, word_count, length_min, length_max, rnd):
    candidates = []
    for count, group in words.items():
        if length_min <= count <= length_max:
            candidates.extend(group)
    candidates = random_sort_list(candidates, rnd)
    board = Board(rows, cols)
    for i, word in enumerate(candidates):
        place_word(MODE_BLANK if i == 0 else MODE_OVERLAP, rnd, board, word, strip_word(word))
        if len(board.used_words) == word_count:
            break
    if len(board.used_words) < word_count:
        rest = list(candidates)
        for used in board.used_words:
            rest.remove(used)
        for word in rest:
            if len(board.used_words) == word_count:
                break
            place_word(MODE_BLANK, rnd, board, word, strip_word(word))
    for row in board.cells:
        for c, ch in enumerate(row):
            if ch == BLANK:
                row[c] = META_WORDS[rnd.next(26)]
    board.used_words = random_sort_list(board.used_words, rnd)
    board.places = random_sort_list(board.places, rnd)
    return board
