#!/usr/bin/python3
"""The game's own generator (wordgrove-tool board) against the Python twin, board for board,
on shapes the game's fast paths treat differently: one and two words of cells, single rows
and columns, rows of 64 cells and more, and boards past 128 cells.

ctest runs it with WG_TOOL set to the built tool; without WG_TOOL it is skipped.
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board_gen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ANIMALS = os.path.join(HERE, "..", "..", "assets", "Resources", "Themes", "ANIMAL.txt")

SHAPES = [(11, 11), (8, 8), (6, 9), (13, 5), (2, 64), (3, 40), (4, 32), (1, 100), (100, 1),
          (1, 63), (9, 14), (12, 12), (7, 19), (25, 25)]
SEEDS = [0, 7, -3, 2024]


@unittest.skipUnless(os.environ.get("WG_TOOL"), "set WG_TOOL to the built wordgrove-tool")
class ToolMatchesTwinTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        # Made-up words of 3 to 12 letters, enough to fill the big boards.
        made_up = os.path.join(self.folder.name, "made_up.txt")
        rnd = random.Random(5)
        words = set()
        while len(words) < 300:
            words.add("".join(rnd.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rnd.randint(3, 12))))
        with open(made_up, "w", encoding="utf-8") as out:
            out.write("\n".join(sorted(words)) + "\n")
        self.lists = [ANIMALS, made_up]

    def tearDown(self):
        self.folder.cleanup()

    def test_boards_are_the_same(self):
        for path in self.lists:
            with open(path, encoding="utf-8") as text:
                words = board_gen.group_words(board_gen.read_entries(text.read()))
            for rows, cols in SHAPES:
                count = max(3, rows * cols // 10)
                for seed in SEEDS:
                    with self.subTest(words=os.path.basename(path), rows=rows, cols=cols, seed=seed):
                        out = subprocess.run(
                            [os.environ["WG_TOOL"], "board", "--words", path, "--rows", str(rows),
                             "--cols", str(cols), "--count", str(count), "--min", "3", "--max", "12",
                             "--seed", str(seed)],
                            capture_output=True, text=True, check=True).stdout
                        game = json.loads(out)
                        twin = board_gen.create_board(words, rows, cols, count, 3, 12,
                                                      board_gen.SeededRandom(seed))
                        self.assertEqual(game["board_characters"], [list(row) for row in twin.cells])
                        self.assertEqual(game["used_words"], twin.used_words)
                        places = [(p["word"], (p["start_position"]["row"], p["start_position"]["col"]),
                                   (p["end_position"]["row"], p["end_position"]["col"]))
                                  for p in game["places"]]
                        self.assertEqual(places, [(w, tuple(s), tuple(e)) for w, s, e in twin.places])


if __name__ == "__main__":
    unittest.main()
