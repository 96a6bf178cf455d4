#!/usr/bin/python3
"""Checks the shipped content: word lists, game configuration, level file, theme atlases.

Usage: check_content.py [--resources DIR] [--no-boards]
Prints one line per problem and exits 1 when there is any.
"""

import argparse
import json
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_gen  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_RESOURCES = os.path.join(ROOT, "assets", "Resources")

THEME_NAMES = [
    "FOOTBALL", "ANIMAL", "MOVIES", "CHRISTMAS", "IN_A_CAR", "COLOR", "MILITARY", "MUSIC",
    "FESTIVAL", "GAMES", "AT_THE_BEACH", "AT_THE_HOUSE", "AT_THE_STORE", "CARTOON", "FITNESS",
    "OLYMPICS", "FOOD", "FASHION", "BUILDINGS", "COUNTRY", "JOBS", "AT_THE_ZOO",
    "AMERICAN_CITIES", "EUROPEAN_CITIES", "HALLOWEEN", "NEW_YEARS", "LITERATURE", "COMPUTER",
    "AT_THE_AIRPORT", "IN_THE_JUNGLE", "PREHISTORIC", "SCARY_MOVIES",
]
THEME_TYPES = ("Pop", "New", "Special")
VIDEO_PRICE = 380

MIN_ENTRIES = 40
MIN_LETTERS, MAX_LETTERS = 3, 10
# Theme mode's easy board takes 6 words of 3..6 letters; keep a choice well above that.
MIN_SHORT = 15
MIN_LONG = 5  # 7..10 letters, for medium and hard boards

# Lower-case letters, words joined by single spaces, hyphens or apostrophes.
ENTRY_RE = re.compile(r"^[a-z]+(?:[ '-][a-z]+)*$")

MIN_CHAPTERS, MIN_LEVELS = 50, 500

# Theme mode: rows = columns, word count, shortest, longest, per difficulty.
DIFFICULTIES = [("Easy", 6, 6, 3, 6), ("Medium", 9, 9, 3, 9), ("Hard", 11, 12, 3, 10)]
# Theme mode seeds from the clock, so sample seeds and ask that nearly all boards fill.
SAMPLED_SEEDS = 30
MIN_FULL_SHARE = 0.9


class Report:
    def __init__(self):
        self.problems = []

    def error(self, where, text):
        self.problems.append(f"{where}: {text}")


def normalise(entry):
    return board_gen.strip_word(entry).lower()


def check_word_list(name, text, report):
    where = f"Themes/{name}.txt"
    entries = board_gen.read_entries(text)
    seen = {}
    for entry in entries:
        if not ENTRY_RE.match(entry):
            report.error(where, f"malformed entry {entry!r}")
            continue
        count = board_gen.letter_count(entry)
        if not MIN_LETTERS <= count <= MAX_LETTERS:
            report.error(where, f"{entry!r} has {count} letters, outside {MIN_LETTERS}..{MAX_LETTERS}")
        key = normalise(entry)
        if key in seen:
            report.error(where, f"duplicate {entry!r} (same letters as {seen[key]!r})")
        else:
            seen[key] = entry
    if len(seen) < MIN_ENTRIES:
        report.error(where, f"{len(seen)} distinct entries, need at least {MIN_ENTRIES}")
    counts = [board_gen.letter_count(e) for e in seen.values()]
    short = sum(1 for c in counts if c <= 6)
    long_ = sum(1 for c in counts if c >= 7)
    if short < MIN_SHORT:
        report.error(where, f"only {short} entries of 3..6 letters, need {MIN_SHORT}")
    if long_ < MIN_LONG:
        report.error(where, f"only {long_} entries of 7..10 letters, need {MIN_LONG}")
    if not any(" " in e or "-" in e or "'" in e for e in seen.values()):
        report.error(where, "no multi-word entry")
    return board_gen.group_words(entries)


def check_difficulties(name, words, report):
    for difficulty, size, count, lmin, lmax in DIFFICULTIES:
        full = sum(
            len(board_gen.create_board(words, size, size, count, lmin, lmax,
                                       board_gen.SeededRandom(seed)).used_words) == count
            for seed in range(1, SAMPLED_SEEDS + 1))
        if full < MIN_FULL_SHARE * SAMPLED_SEEDS:
            report.error(f"Themes/{name}.txt",
                         f"{difficulty} boards hold all {count} words for only {full} of {SAMPLED_SEEDS} seeds")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", head[16:24])


def check_atlas(resources, atlas, names, report):
    png = os.path.join(resources, atlas + ".png")
    meta = os.path.join(resources, atlas + ".atlas.json")
    try:
        width, height = png_size(png)
        with open(meta, encoding="utf-8") as f:
            sprites = json.load(f)["sprites"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        report.error(atlas, f"cannot read atlas: {e}")
        return
    rects = {}
    for sprite in sprites:
        name, rect = sprite.get("name"), sprite.get("rect")
        if not isinstance(name, str) or not isinstance(rect, list) or len(rect) != 4 \
                or not all(isinstance(v, int) for v in rect):
            report.error(atlas, f"malformed sprite {sprite!r}")
            continue
        if name in rects:
            report.error(atlas, f"sprite {name} listed twice")
        x, y, w, h = rect
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
            report.error(atlas, f"sprite {name} rect {rect} outside the {width}x{height} image")
        rects[name] = rect
    for name in names:
        if name not in rects:
            report.error(atlas, f"no sprite for theme {name}")


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def check_themes(config, word_lists, report):
    rows = config.get("themes", {}).get("Values")
    if not isinstance(rows, list):
        report.error("GameConfig.json", '"themes" has no "Values" array')
        return {}
    themes = {}
    for row in rows:
        if not isinstance(row, list) or len(row) < 3 or not isinstance(row[0], str) \
                or not is_int(row[1]) or not isinstance(row[2], str):
            report.error("GameConfig.json", f"malformed theme row {row!r}")
            continue
        name, cost, kind = row[0], row[1], row[2]
        if name in themes:
            report.error("GameConfig.json", f"theme {name} listed twice")
        if name not in word_lists:
            report.error("GameConfig.json", f"theme {name} has no word list")
        if kind not in THEME_TYPES:
            report.error("GameConfig.json", f"theme {name} has unknown type {kind!r}")
        if cost < 0:
            report.error("GameConfig.json", f"theme {name} has a negative price")
        themes[name] = (cost, kind)
    for name in word_lists:
        if name not in themes:
            report.error("GameConfig.json", f"word list {name} has no theme row")
    kinds = {k for _, k in themes.values()}
    for kind in THEME_TYPES:
        if kind not in kinds:
            report.error("GameConfig.json", f"no theme on the {kind} tab")
    costs = [c for c, _ in themes.values()]
    if 0 not in costs or VIDEO_PRICE not in costs or not any(c > VIDEO_PRICE for c in costs):
        report.error("GameConfig.json", "prices need free themes, video-price themes and dearer ones")
    return themes


def read_configured_board(levels_file, index, rows, cols):
    """Same steps as the game; raises on anything the game would reject."""
    entry = levels_file[str(index)]
    characters, places = entry["characters"], entry["places"]
    if not isinstance(characters, list) or not isinstance(places, list):
        raise TypeError("characters and places must be arrays")
    if len(characters) > rows:
        raise IndexError("more rows than the level")
    board = board_gen.Board(rows, cols)
    for r, line in enumerate(characters):
        if len(line) > cols:
            raise IndexError(f"row {r} has more cells than the level")
        for c, cell in enumerate(line):
            if not isinstance(cell, str) or cell == "":
                raise IndexError(f"cell ({r}, {c}) is empty")
            board.cells[r][c] = cell[0]
    for place in places:
        s, e = place["start_position"], place["end_position"]
        board.places.append((place["word"], (s["row"], s["col"]), (e["row"], e["col"])))
        board.used_words.append(place["word"])
    return board


def place_problem(board, word, start, end):
    stripped = board_gen.strip_word(word)
    (sr, sc), (er, ec) = start, end
    dr = (er > sr) - (er < sr)
    dc = (ec > sc) - (ec < sc)
    steps = max(abs(er - sr), abs(ec - sc))
    if (dr, dc) == (0, 0) and len(stripped) != 1:
        return "start equals end"
    if abs(er - sr) not in (0, steps) or abs(ec - sc) not in (0, steps):
        return "not a straight line"
    if steps + 1 != len(stripped):
        return f"place spans {steps + 1} cells for {len(stripped)} letters"
    for i, letter in enumerate(stripped):
        r, c = sr + i * dr, sc + i * dc
        if not (0 <= r < board.rows and 0 <= c < board.cols):
            return f"cell ({r}, {c}) is off the board"
        if board.cells[r][c] != letter:
            return f"cell ({r}, {c}) holds {board.cells[r][c]!r}, not {letter!r}"
    return None


def check_levels(config, levels_file, words_by_theme, report, build_boards):
    levels = config.get("levels", {})
    if not isinstance(levels.get("Columes"), list):
        report.error("GameConfig.json", '"levels" has no "Columes" array')
    rows = levels.get("Values")
    if not isinstance(rows, list) or not rows:
        report.error("GameConfig.json", '"levels" has no rows')
        return
    chapters = {}
    seen_levels = set()
    configured = set()
    previous = None
    for row in rows:
        where = f"level row {row[0] if isinstance(row, list) and row else row!r}"
        if not isinstance(row, list) or len(row) < 12 \
                or not all(is_int(v) for v in row[0:9]) or not isinstance(row[9], str) \
                or not isinstance(row[10], bool) or not isinstance(row[11], bool):
            report.error(where, "malformed row")
            continue
        index, chapter, nrows, ncols, count, lmin, lmax, reward, seed, theme, _ad, is_config = row[:12]
        if index in seen_levels:
            report.error(where, "level index repeated")
        seen_levels.add(index)
        if previous is not None and index != previous + 1:
            report.error(where, f"follows level {previous}; indexes must run on by one")
        previous = index
        first = chapters.setdefault(chapter, {"start": index, "reward": reward, "size": 0})
        if index != first["start"] + first["size"]:
            report.error(where, f"chapter {chapter} levels are not consecutive")
        first["size"] += 1
        if theme not in words_by_theme:
            report.error(where, f"unknown theme {theme}")
            continue
        if not (1 <= lmin <= lmax) or lmax > max(nrows, ncols):
            report.error(where, f"word lengths {lmin}..{lmax} do not fit a {nrows}x{ncols} board")
        words = words_by_theme[theme]
        available = sum(len(g) for c, g in words.items() if lmin <= c <= lmax)
        if available < count:
            report.error(where, f"{theme} has {available} words of {lmin}..{lmax} letters, needs {count}")
        if is_config:
            configured.add(index)
            try:
                board = read_configured_board(levels_file, index, nrows, ncols)
            except (KeyError, TypeError, IndexError) as e:
                report.error(where, f"configured board unreadable: {e!r}")
                continue
            if len(board.used_words) != count:
                report.error(where, f"configured board holds {len(board.used_words)} words, row says {count}")
            if len(levels_file[str(index)]["characters"]) != nrows or \
                    any(len(line) != ncols for line in levels_file[str(index)]["characters"]):
                report.error(where, f"configured board is not {nrows}x{ncols}")
            theme_words = {w for g in words.values() for w in g}
            for word, start, end in board.places:
                problem = place_problem(board, word, start, end)
                if problem:
                    report.error(where, f"{word!r}: {problem}")
                if word not in theme_words:
                    report.error(where, f"{word!r} is not in the {theme} list")
        elif build_boards:
            board = board_gen.create_board(words, nrows, ncols, count, lmin, lmax,
                                           board_gen.SeededRandom(seed))
            if len(board.used_words) != count:
                report.error(where, f"seed {seed} places {len(board.used_words)} of {count} words")
    for key in levels_file:
        if not key.isdigit() or int(key) not in configured:
            report.error("Levels.json", f"board {key} belongs to no configured level")
    if len(chapters) < MIN_CHAPTERS:
        report.error("GameConfig.json", f"{len(chapters)} chapters, need {MIN_CHAPTERS}")
    if len(seen_levels) < MIN_LEVELS:
        report.error("GameConfig.json", f"{len(seen_levels)} levels, need {MIN_LEVELS}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=DEFAULT_RESOURCES)
    parser.add_argument("--no-boards", action="store_true", help="skip building the generated levels")
    args = parser.parse_args(argv)
    report = Report()
    res = args.resources

    words_by_theme = {}
    for name in THEME_NAMES:
        path = os.path.join(res, "Themes", name + ".txt")
        try:
            with open(path, encoding="utf-8", newline="") as f:
                words_by_theme[name] = check_word_list(name, f.read(), report)
            if not args.no_boards:
                check_difficulties(name, words_by_theme[name], report)
        except OSError as e:
            report.error(f"Themes/{name}.txt", f"cannot read: {e.strerror}")
    extra = {os.path.splitext(f)[0] for f in os.listdir(os.path.join(res, "Themes"))} - set(THEME_NAMES)
    for name in sorted(extra):
        report.error(f"Themes/{name}", "not one of the game's themes")

    try:
        with open(os.path.join(res, "Config", "GameConfig.json"), encoding="utf-8") as f:
            config = json.load(f)
        with open(os.path.join(res, "Config", "Levels.json"), encoding="utf-8") as f:
            levels_file = json.load(f)
    except (OSError, ValueError) as e:
        report.error("Config", f"cannot read: {e}")
        config, levels_file = None, None
    if config is not None:
        themes = check_themes(config, words_by_theme, report)
        check_levels(config, levels_file, words_by_theme, report, not args.no_boards)
        names = sorted(set(themes) | set(words_by_theme))
    else:
        names = sorted(words_by_theme)
    for atlas in ("Theme", "LockTheme"):
        check_atlas(res, atlas, names, report)

    for line in report.problems:
        print(line)
    if report.problems:
        print(f"{len(report.problems)} problems")
        return 1
    print(f"content ok: {len(words_by_theme)} themes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
