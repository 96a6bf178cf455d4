#!/usr/bin/python3
"""Checks the per-language "Word" atlases against the sprite names the game loads.

Run: python3 -m unittest discover -s tools/art -p 'test_*.py'
The layout checks need only the standard library; with python3-pil and python3-fonttools
present the committed atlases are also compared with what the generator draws today.
"""

import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest

from test_art import RESOURCES, ROOT, png_size

try:
    from PIL import Image
    import make_word_atlases
except ImportError:  # the pixel and generator checks need python3-pil and python3-fonttools
    Image = None

FOLDERS = ["", "en", "zh", "zht", "jp", "kr"]  # "" is the fallback next to the language folders
BADGES = ["level2", "easy2", "medium2", "hard2"]
TABS = [f"tab_{kind}_{state}" for kind in ("popular", "new", "special") for state in ("on", "off")]


def load(folder):
    base = os.path.join(RESOURCES, folder, "Word")
    with open(base + ".atlas.json", encoding="utf-8") as f:
        entries = json.load(f)["sprites"]
    return entries, png_size(base + ".png")


class WordAtlasTest(unittest.TestCase):
    def test_every_language_has_every_sprite_inside_its_sheet(self):
        for folder in FOLDERS:
            entries, (width, height) = load(folder)
            names = [e["name"] for e in entries]
            with self.subTest(folder=folder or "root"):
                self.assertEqual(sorted(names), sorted(BADGES + TABS))
                rects = []
                for e in entries:
                    x, y, w, h = e["rect"]
                    self.assertTrue(all(isinstance(v, int) for v in (x, y, w, h)), e["name"])
                    self.assertTrue(x >= 0 and y >= 0 and w > 0 and h > 0, e["name"])
                    self.assertLessEqual(x + w, width, e["name"])
                    self.assertLessEqual(y + h, height, e["name"])
                    self.assertNotIn("border", e, "word images are shown at their own size")
                    rects.append((x, y, w, h))
                # Sampling reaches one pixel past a rectangle, so neighbours need a gap.
                for i, (x, y, w, h) in enumerate(rects):
                    for x2, y2, w2, h2 in rects[i + 1:]:
                        self.assertTrue(x + w + 1 <= x2 or x2 + w2 + 1 <= x or y + h + 1 <= y2 or y2 + h2 + 1 <= y)

    def test_badges_share_one_height_and_fit_the_top_bar(self):
        for folder in FOLDERS:
            entries, _ = load(folder)
            sizes = {e["name"]: e["rect"][2:] for e in entries}
            with self.subTest(folder=folder or "root"):
                self.assertEqual({sizes[n][1] for n in BADGES}, {88})
                # The top bar leaves about 330 px beside the level number.
                self.assertLessEqual(max(sizes[n][0] for n in BADGES), 330)

    def test_root_fallback_is_english(self):
        for name in ("Word.png", "Word.atlas.json"):
            self.assertTrue(filecmp.cmp(os.path.join(RESOURCES, name), os.path.join(RESOURCES, "en", name),
                                        shallow=False), name)

    @unittest.skipIf(Image is None, "python3-pil or python3-fonttools is not installed")
    def test_sprites_have_ink_that_stays_off_their_edges(self):
        for folder in FOLDERS:
            entries, _ = load(folder)
            sheet = Image.open(os.path.join(RESOURCES, folder, "Word.png")).convert("RGBA")
            for e in entries:
                x, y, w, h = e["rect"]
                alpha = sheet.crop((x, y, x + w, y + h)).getchannel("A")
                with self.subTest(folder=folder or "root", name=e["name"]):
                    self.assertEqual(alpha.getextrema()[1], 255, "no solid ink")
                    rims = [alpha.crop(box).getextrema()[1] for box in ((0, 0, w, 1), (0, h - 1, w, h),
                                                                       (0, 0, 1, h), (w - 1, 0, w, h))]
                    self.assertLessEqual(max(rims), 40, "ink reaches the sprite's edge")

    @unittest.skipIf(Image is None, "python3-pil or python3-fonttools is not installed")
    def test_a_character_missing_from_the_font_is_refused(self):
        # The CJK faces are subsets; "鑫" is in none of the text tables.
        with self.assertRaises(SystemExit) as caught:
            make_word_atlases.check_glyphs("NotoSansCJKsc-Bold.otf", ["关卡", "鑫"])
        self.assertIn("U+946B", str(caught.exception))
        make_word_atlases.check_glyphs("GroveRounded-Bold.ttf", ["LEVEL", "Special"])

    @unittest.skipIf(Image is None, "python3-pil or python3-fonttools is not installed")
    def test_atlases_are_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "art", "make_word_atlases.py"), "--out", out],
                           check=True, capture_output=True)
            for folder in FOLDERS:
                for name in ("Word.png", "Word.atlas.json"):
                    path = os.path.join(folder, name)
                    self.assertTrue(filecmp.cmp(os.path.join(out, path), os.path.join(RESOURCES, path), shallow=False),
                                    f"{path} is stale: run tools/art/make_word_atlases.py")


if __name__ == "__main__":
    unittest.main()
