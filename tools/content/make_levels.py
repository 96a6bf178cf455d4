#!/usr/bin/python3
"""Writes the level catalogue: Config/GameConfig.json ("themes" and "levels") and
Config/Levels.json (the hand-made boards of the first chapter).

Every generated level gets a seed whose board holds all the words the level asks
for, found with the Python twin of the game's generator. The output is the same
on every run; edit the tables below and run again.
"""

import argparse
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_gen  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Theme rows in the order of the theme list: name, unlock cost, tab.
# 0 is free, 380 is the price that can also be paid with three videos.
THEMES = [
    ("ANIMAL", 0, "Pop"),
    ("FOOD", 0, "Pop"),
    ("COLOR", 0, "Pop"),
    ("FOOTBALL", 0, "Pop"),
    ("MUSIC", 0, "Pop"),
    ("AT_THE_HOUSE", 0, "Pop"),
    ("MOVIES", 380, "Pop"),
    ("AT_THE_BEACH", 380, "Pop"),
    ("JOBS", 380, "Pop"),
    ("GAMES", 380, "Pop"),
    ("COUNTRY", 500, "Pop"),
    ("FASHION", 500, "Pop"),
    ("CARTOON", 680, "Pop"),
    ("COMPUTER", 680, "Pop"),
    ("AT_THE_ZOO", 0, "New"),
    ("AT_THE_STORE", 380, "New"),
    ("IN_A_CAR", 380, "New"),
    ("AT_THE_AIRPORT", 380, "New"),
    ("FITNESS", 500, "New"),
    ("BUILDINGS", 500, "New"),
    ("IN_THE_JUNGLE", 500, "New"),
    ("AMERICAN_CITIES", 680, "New"),
    ("EUROPEAN_CITIES", 680, "New"),
    ("LITERATURE", 880, "New"),
    ("CHRISTMAS", 0, "Special"),
    ("HALLOWEEN", 380, "Special"),
    ("NEW_YEARS", 500, "Special"),
    ("FESTIVAL", 680, "Special"),
    ("OLYMPICS", 680, "Special"),
    ("MILITARY", 880, "Special"),
    ("PREHISTORIC", 880, "Special"),
    ("SCARY_MOVIES", 1200, "Special"),
]

COLUMNS = ["LevelIndex", "Section", "RowSize", "ColSize", "WordSize", "WordLengthMin",
           "WordLengthMax", "Reward", "Seed", "Theme", "PlayAd", "IsConfig"]

# Directions as (row step, column step).
E, W, S, N = (0, 1), (0, -1), (1, 0), (-1, 0)
SE, NE = (1, 1), (-1, 1)

# The first chapter is hand-made: words read forwards first, then downwards,
# diagonally and backwards, one new idea per level. Filler letters are chosen
# by hand so that no word shows up twice.
HAND_MADE = [
    ("ANIMAL", 5, 5, [("cat", 0, 0, E), ("dog", 2, 0, E), ("lion", 3, 1, E)],
     "mpruewsbkyfejqu"),
    ("FOOD", 5, 5, [("jam", 0, 0, E), ("egg", 1, 0, S), ("cake", 1, 2, S)],
     "xprtownlbiuzhsd"),
    ("COLOR", 5, 5, [("pink", 0, 0, E), ("red", 1, 2, SE), ("blue", 4, 0, E)],
     "sotwahyfcmvjgx"),
    ("MUSIC", 5, 5, [("drum", 0, 4, W), ("song", 1, 0, S), ("band", 4, 1, E)],
     "kvxeltpwyhcif"),
    ("AT_THE_BEACH", 5, 5, [("sand", 0, 0, E), ("sea", 0, 0, S), ("sun", 1, 2, SE),
                            ("wave", 4, 0, E)],
     "rbtmokhlifjc"),
]

# Chapter sizes: a short first chapter, then ten levels each.
CHAPTER_SIZES = [5, 7, 8] + [10] * 49

# (last chapter of the stage, board size, fewest words, most words, shortest, longest)
# After the hand-made first chapter the board grows by one a chapter up to 9 x 9, so that a
# player who knows the game meets a real search within a few levels; 12 x 12 from chapter 15.
STAGES = [
    (2, 6, 4, 5, 3, 6),
    (3, 7, 5, 6, 3, 7),
    (4, 8, 6, 7, 3, 8),
    (6, 9, 7, 9, 3, 9),
    (9, 10, 9, 10, 3, 10),
    (14, 11, 10, 12, 3, 10),
    (30, 12, 12, 13, 3, 10),
    (40, 12, 13, 14, 3, 10),
    (52, 12, 14, 14, 4, 10),
]

# Early chapters stay on the free themes a new player already knows.
EASY_THEMES_UNTIL_CHAPTER = 5
RECENT_THEMES_AVOIDED = 6
SEED_LIMIT = 1_000_000  # small positive seeds read the same in every language


def chapter_reward(chapter):
    return 20 + 4 * (chapter - 1)


def plays_ad(chapter, position, size):
    """An interstitial before a chapter's last level from chapter 3, and mid-chapter from 10."""
    if chapter < 3:
        return False
    if position == size:
        return True
    return chapter >= 10 and position == size // 2


def stage_of(chapter):
    for stage in STAGES:
        if chapter <= stage[0]:
            return stage
    raise ValueError(f"no stage for chapter {chapter}")


def load_words(resources):
    words = {}
    for name, _, _ in THEMES:
        with open(os.path.join(resources, "Themes", name + ".txt"), encoding="utf-8", newline="") as f:
            words[name] = board_gen.group_words(board_gen.read_entries(f.read()))
    return words


def build_hand_made(theme, rows, cols, placements, filler):
    grid = [[None] * cols for _ in range(rows)]
    places = []
    for word, r, c, (dr, dc) in placements:
        stripped = board_gen.strip_word(word)
        for i, letter in enumerate(stripped):
            cell = grid[r + i * dr][c + i * dc]
            if cell not in (None, letter):
                raise SystemExit(f"{theme}: {word} clashes at ({r + i * dr}, {c + i * dc})")
            grid[r + i * dr][c + i * dc] = letter
        end = (r + dr * (len(stripped) - 1), c + dc * (len(stripped) - 1))
        places.append({"word": word, "start_position": {"row": r, "col": c},
                       "end_position": {"row": end[0], "col": end[1]}})
    blanks = sum(cell is None for row in grid for cell in row)
    if len(filler) != blanks:
        raise SystemExit(f"{theme}: {blanks} blank cells but {len(filler)} filler letters")
    letters = iter(filler)
    for row in grid:
        for c, cell in enumerate(row):
            if cell is None:
                row[c] = next(letters)
    for word, _, _, _ in placements:
        hits = count_occurrences(grid, board_gen.strip_word(word))
        if hits != 1:
            raise SystemExit(f"{theme}: {word} can be read {hits} times")
    return {"characters": grid, "places": places}


def count_occurrences(grid, word):
    rows, cols = len(grid), len(grid[0])
    hits = 0
    for r in range(rows):
        for c in range(cols):
            for dr, dc in board_gen.DIRECTIONS:
                if all(0 <= r + i * dr < rows and 0 <= c + i * dc < cols
                       and grid[r + i * dr][c + i * dc] == word[i] for i in range(len(word))):
                    hits += 1
    return hits


def pick_theme(rng, chapter, recent):
    if chapter <= EASY_THEMES_UNTIL_CHAPTER:
        pool = [name for name, cost, _ in THEMES if cost == 0]
    else:
        pool = [name for name, _, _ in THEMES]
    avoid = recent[-min(RECENT_THEMES_AVOIDED, len(pool) - 1):]
    return rng.choice([name for name in pool if name not in avoid])


def find_seed(rng, words, rows, cols, count, lmin, lmax):
    for _ in range(200):
        seed = rng.randrange(1, SEED_LIMIT)
        board = board_gen.create_board(words, rows, cols, count, lmin, lmax, board_gen.SeededRandom(seed))
        if len(board.used_words) == count:
            return seed
    raise SystemExit(f"no seed fills a {rows}x{cols} board with {count} words")


def build(resources):
    words = load_words(resources)
    rng = random.Random(20240605)
    rows_out, boards = [], {}
    recent = []
    index = 1
    for chapter, size in enumerate(CHAPTER_SIZES, start=1):
        reward = chapter_reward(chapter)
        for position in range(1, size + 1):
            ad = plays_ad(chapter, position, size)
            if chapter == 1:
                theme, rows, cols, placements, filler = HAND_MADE[position - 1]
                boards[str(index)] = build_hand_made(theme, rows, cols, placements, filler)
                lengths = [len(board_gen.strip_word(w)) for w, _, _, _ in placements]
                rows_out.append([index, chapter, rows, cols, len(placements), min(lengths),
                                 max(lengths), reward, index, theme, ad, True])
            else:
                _, board_size, fewest, most, lmin, lmax = stage_of(chapter)
                # Word count climbs from fewest to most across the chapter.
                count = fewest + (most - fewest) * (position - 1) // max(size - 1, 1)
                theme = pick_theme(rng, chapter, recent)
                seed = find_seed(rng, words[theme], board_size, board_size, count, lmin, lmax)
                rows_out.append([index, chapter, board_size, board_size, count, lmin, lmax,
                                 reward, seed, theme, ad, False])
            recent.append(rows_out[-1][9])
            index += 1
    config = {
        "themes": {"Columes": ["Name", "UnlockCost", "Type"],
                   "Values": [list(row) for row in THEMES]},
        "levels": {"Columes": COLUMNS, "Values": rows_out},
    }
    return config, boards


def dump_rows(obj):
    """JSON with one table row per line, so diffs of the catalogue stay readable."""
    def rows(values):
        return ",\n".join("      " + json.dumps(v, ensure_ascii=False) for v in values)
    parts = []
    for key in ("themes", "levels"):
        table = obj[key]
        parts.append(f'  "{key}": {{\n    "Columes": {json.dumps(table["Columes"])},\n'
                     f'    "Values": [\n{rows(table["Values"])}\n    ]\n  }}')
    return "{\n" + ",\n".join(parts) + "\n}\n"


def dump_boards(boards):
    parts = []
    for key, board in boards.items():
        lines = ",\n".join("      " + json.dumps(row) for row in board["characters"])
        places = ",\n".join("      " + json.dumps(p) for p in board["places"])
        parts.append(f'  "{key}": {{\n    "characters": [\n{lines}\n    ],\n'
                     f'    "places": [\n{places}\n    ]\n  }}')
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(ROOT, "assets", "Resources"))
    args = parser.parse_args(argv)
    config, boards = build(args.resources)
    out = os.path.join(args.resources, "Config")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "GameConfig.json"), "w", encoding="utf-8") as f:
        f.write(dump_rows(config))
    with open(os.path.join(out, "Levels.json"), "w", encoding="utf-8") as f:
        f.write(dump_boards(boards))
    levels = config["levels"]["Values"]
    print(f"wrote {len(levels)} levels in {levels[-1][1]} chapters, {len(boards)} hand-made boards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
