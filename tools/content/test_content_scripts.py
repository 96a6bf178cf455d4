#!/usr/bin/python3
"""Tests of the content scripts: the generator twin and the content check.

Run: /usr/bin/python3 -m unittest discover -s tools/content -p 'test_*.py'
"""

import contextlib
import io
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_gen  # noqa: E402
import check_content  # noqa: E402

MINI_LIST = "aphid\nbison\nbongo\ncat\neel\nlynx\noryx\nrat\nslug\ntoad\nyak\nsea lion\nt-rex\nbison\n"

# Boards printed by the game's own generator (src/puzzle) for MINI_LIST:
# (rows, cols, words, shortest, longest, seed) -> letters row by row, used words, places.
GOLDEN = [
    ((7, 7, 8, 3, 7, 42),
     "xnylwdvxzeruqbzedybcgmpripbuxrstsclnoilaesnxntbre",
     ["bison", "cat", "sea lion", "lynx", "t-rex", "slug", "rat", "eel"],
     "lynx:0,3-0,0;rat:6,5-4,3;eel:2,1-0,3;bison:2,4-6,0;cat:4,5-6,3;t-rex:4,3-1,0;"
     "sea lion:5,6-5,0;slug:5,6-2,6;"),
    # More words than fit: the second pass runs and the board stays short.
    ((6, 5, 20, 1, 9, -5),
     "bisonskpbdclloxyeuneeaygrblkot",
     ["t-rex", "eel", "lynx", "bongo", "yak", "slug", "bison"],
     "slug:1,0-4,3;bison:0,0-0,4;t-rex:5,4-2,4;eel:4,0-2,2;yak:3,0-5,2;bongo:1,3-5,3;lynx:5,1-2,4;"),
    # The one seed whose absolute value does not fit 32 bits.
    ((4, 4, 3, 3, 4, -2147483648),
     "iydacnaowaokfdte",
     ["cat", "toad", "yak"],
     "yak:0,1-2,3;toad:3,2-0,2;cat:1,0-3,2;"),
]


class GeneratorTwinTest(unittest.TestCase):
    def test_boards_match_the_game_generator(self):
        words = board_gen.group_words(board_gen.read_entries(MINI_LIST))
        for (rows, cols, count, lmin, lmax, seed), letters, used, places in GOLDEN:
            with self.subTest(seed=seed):
                board = board_gen.create_board(words, rows, cols, count, lmin, lmax,
                                               board_gen.SeededRandom(seed))
                self.assertEqual("".join("".join(r) for r in board.cells), letters)
                self.assertEqual(board.used_words, used)
                self.assertEqual("".join(f"{w}:{s[0]},{s[1]}-{e[0]},{e[1]};"
                                         for w, s, e in board.places), places)

    def test_word_list_reading(self):
        cases = [
            # text, letter count -> entries
            ("cat\r\n\r\nsea lion\r\n", {3: ["cat"], 7: ["sea lion"]}),
            ("jack-o'-lantern\n\rt-rex\rt-rex", {12: ["jack-o'-lantern"], 4: ["t-rex"]}),
            (" cat\n", {3: [" cat"]}),  # lines are not trimmed
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(board_gen.group_words(board_gen.read_entries(text)), expected)


class CheckContentTest(unittest.TestCase):
    """Each fault is planted in a copy of the shipped content and must be reported."""

    @classmethod
    def setUpClass(cls):
        cls.base = tempfile.mkdtemp()
        shutil.copytree(check_content.DEFAULT_RESOURCES, os.path.join(cls.base, "clean"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.base)

    def run_check(self, resources, boards=True):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_content.main(["--resources", resources] + ([] if boards else ["--no-boards"]))
        return code, out.getvalue()

    def copy(self):
        path = tempfile.mkdtemp(dir=self.base)
        os.rmdir(path)
        shutil.copytree(os.path.join(self.base, "clean"), path)
        return path

    def test_shipped_content_passes(self):
        code, out = self.run_check(os.path.join(self.base, "clean"))
        self.assertEqual(code, 0, out)

    def test_planted_faults_are_reported(self):
        def append(name, text):
            return lambda res: open(os.path.join(res, "Themes", name + ".txt"), "a").write(text)

        def edit_json(rel, change):
            def apply(res):
                path = os.path.join(res, *rel.split("/"))
                with open(path) as f:
                    data = json.load(f)
                change(data)
                with open(path, "w") as f:
                    json.dump(data, f)
            return apply

        def set_cell(data):
            data["2"]["characters"][0][0] = "z"

        def drop_sprite(data):
            data["sprites"].pop()

        def unknown_theme(data):
            data["levels"]["Values"][20][9] = "NOPE"

        def too_many_words(data):
            data["levels"]["Values"][0][4] = 4

        faults = [
            ("duplicate entry", append("ANIMAL", "cat\n"), "duplicate 'cat'"),
            ("capital letter", append("FOOD", "Pizza\n"), "malformed entry 'Pizza'"),
            ("double space", append("FOOD", "hot  pot\n"), "malformed entry 'hot  pot'"),
            ("too long", append("FOOD", "spaghettini\n"), "has 11 letters"),
            ("board letter", edit_json("Config/Levels.json", set_cell), "cell (0, 0) holds 'z'"),
            ("count mismatch", edit_json("Config/GameConfig.json", too_many_words), "holds 3 words, row says 4"),
            ("unknown theme", edit_json("Config/GameConfig.json", unknown_theme), "unknown theme NOPE"),
            ("missing sprite", edit_json("LockTheme.atlas.json", drop_sprite), "LockTheme: no sprite for theme"),
        ]
        for label, plant, expected in faults:
            with self.subTest(label):
                res = self.copy()
                plant(res)
                code, out = self.run_check(res, boards=False)
                self.assertEqual(code, 1)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()


class ShippedLevelRampTest(unittest.TestCase):
    """After the hand-made first chapter the boards grow within a few chapters, so that a player
    who knows the game meets a real search early; sizes and word counts never fall back."""

    def test_boards_grow_soon_after_the_first_chapter(self):
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                            "assets", "Resources", "Config", "GameConfig.json")
        with open(path, encoding="utf-8") as f:
            levels = json.load(f)["levels"]
        column = {name: i for i, name in enumerate(levels["Columes"])}
        rows = {v[column["LevelIndex"]]: v for v in levels["Values"]}
        size = {i: min(v[column["RowSize"]], v[column["ColSize"]]) for i, v in rows.items()}
        words = {i: v[column["WordSize"]] for i, v in rows.items()}
        for level, at_least in [(5, 5), (6, 6), (13, 7), (21, 8), (31, 9)]:
            self.assertGreaterEqual(size[level], at_least, f"level {level}")
        self.assertGreaterEqual(words[6], 4)
        self.assertGreaterEqual(words[21], 6)
        ordered = sorted(rows)
        for before, after in zip(ordered, ordered[1:]):
            self.assertGreaterEqual(size[after], size[before], f"level {after}")
