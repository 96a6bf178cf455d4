#!/usr/bin/python3
"""Checks the shipped UI atlas and sound clips against the names the game loads.

Run: python3 -m unittest discover -s tools/art -p 'test_*.py'
Needs only the standard library; with python3-pil present it also checks that the
committed atlas is what the generator draws today.
"""

import array
import filecmp
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "assets", "Resources")
AUDIO = os.path.join(RESOURCES, "Audio")

NINE_SLICED = [
    "panel", "panel_flat", "btn_green", "btn_green_pressed", "btn_blue", "btn_coral", "btn_grey", "btn_white",
    "pill", "cell", "progress_bg", "progress_fill", "tab_on", "tab_off", "tip_bg", "highlight_capsule", "strike",
    "ribbon", "calendar_day", "badge",
]
ICONS = [
    "icon_pause", "icon_settings", "icon_share", "icon_leaderboard", "icon_daily", "icon_hint", "icon_font",
    "icon_close", "icon_back", "icon_video", "icon_lock", "icon_check", "icon_music", "icon_sound", "icon_home",
    "icon_classic", "icon_question", "icon_star", "icon_feedback",
]
OTHERS = [
    "white", "btn_circle", "icon_new", "diamond", "diamond_small", "red_dot", "star", "star_empty", "title_logo",
    "leaf", "highlight_end", "highlight_glow", "tip_circle", "sunburst", "confetti", "lock_overlay", "check_mark",
    "switch_on", "switch_off", "page_dot",
]
TUTORIAL = ["tutorial_find", "tutorial_clear"]
# Drawn white so the game tints them; their colour must live in alpha only.
TINTABLE = ICONS + ["page_dot", "white", "highlight_capsule", "highlight_end", "highlight_glow", "tip_circle", "strike", "sunburst"]

EFFECTS = [
    "back_click", "btndown", "choose_right_word", "choose_right_word_last", "click", "enter_gameBoard",
    "gameBoard_click_letter", "get_diamond", "progress_bar", "theme_unlock", "tip_succeed",
    "win_enter_gameOverBaord", "word_select_wrong",
]
MUSIC = ["music_1", "music_2", "music_3"]

try:
    from PIL import Image
except ImportError:  # the checks of pixels need python3-pil
    Image = None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def load_atlas(name="UI"):
    with open(os.path.join(RESOURCES, name + ".atlas.json"), encoding="utf-8") as f:
        return {e["name"]: e for e in json.load(f)["sprites"]}


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = w.getparams()
        frames = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        frames.byteswap()
    return params, frames


class AtlasTest(unittest.TestCase):
    ATLAS = "UI"
    NAMES = NINE_SLICED + ICONS + OTHERS

    @classmethod
    def setUpClass(cls):
        cls.sprites = load_atlas(cls.ATLAS)
        cls.width, cls.height = png_size(os.path.join(RESOURCES, cls.ATLAS + ".png"))

    def test_sheet_fits_the_limit(self):
        self.assertLessEqual(max(self.width, self.height), 2048)

    def test_every_sprite_has_a_rectangle_inside_the_sheet(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                self.assertIn(name, self.sprites)
                x, y, w, h = self.sprites[name]["rect"]
                self.assertTrue(all(isinstance(v, int) for v in (x, y, w, h)))
                self.assertTrue(x >= 0 and y >= 0 and w > 0 and h > 0)
                self.assertLessEqual(x + w, self.width)
                self.assertLessEqual(y + h, self.height)

    def test_rectangles_keep_apart(self):
        # Sampling reaches one pixel past a rectangle, so neighbours need a gap.
        rects = sorted((e["rect"], n) for n, e in self.sprites.items())
        for i, ((x, y, w, h), a) in enumerate(rects):
            for (x2, y2, w2, h2), b in rects[i + 1:]:
                apart = x + w + 1 <= x2 or x2 + w2 + 1 <= x or y + h + 1 <= y2 or y2 + h2 + 1 <= y
                self.assertTrue(apart, f"{a} and {b} touch")

    def test_nine_slice_borders(self):
        for name, entry in self.sprites.items():
            with self.subTest(name=name):
                if name not in NINE_SLICED:
                    self.assertNotIn("border", entry)
                    continue
                left, bottom, right, top = entry["border"]
                _, _, w, h = entry["rect"]
                self.assertTrue(min(left, bottom, right, top) >= 0)
                # Something must be left to stretch on the axis that is sliced.
                self.assertLess(left + right, w)
                self.assertLessEqual(bottom + top, h)
                self.assertGreater(left + right, 0)

    @unittest.skipIf(Image is None, "python3-pil is not installed")
    def test_sprite_pixels(self):
        sheet = Image.open(os.path.join(RESOURCES, self.ATLAS + ".png")).convert("RGBA")
        for name, entry in self.sprites.items():
            x, y, w, h = entry["rect"]
            crop = sheet.crop((x, y, x + w, y + h))
            with self.subTest(name=name):
                self.assertGreater(crop.getchannel("A").getextrema()[1], 100, "sprite has no ink")
                if name != "white":
                    # A shape or shadow cut off by its own rectangle shows as a hard edge.
                    rims = [crop.crop(box).getchannel("A").getextrema()[1]
                            for box in ((0, 0, w, 1), (0, h - 1, w, h), (0, 0, 1, h), (w - 1, 0, w, h))]
                    self.assertLessEqual(max(rims), 32, "ink reaches the sprite's edge")
                if name in TINTABLE:
                    ink = crop.convert("RGB").getextrema()
                    self.assertEqual(ink, ((255, 255), (255, 255), (255, 255)), "tinted sprites must be white")



class TutorialAtlasTest(AtlasTest):
    ATLAS = "Tutorial"
    NAMES = TUTORIAL


class GeneratorTest(unittest.TestCase):
    @unittest.skipIf(Image is None, "python3-pil is not installed")
    def test_atlases_are_what_the_generator_draws(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "art", "make_ui_atlas.py"), "--out", out],
                           check=True, capture_output=True)
            for name in ("UI.png", "UI.atlas.json", "Tutorial.png", "Tutorial.atlas.json"):
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(RESOURCES, name), shallow=False),
                                f"{name} is stale: run tools/art/make_ui_atlas.py")


class SoundTest(unittest.TestCase):
    def check_clip(self, name, rate, shortest, longest):
        path = os.path.join(AUDIO, name + ".wav")
        self.assertTrue(os.path.exists(path), f"missing {path}")
        params, frames = read_wav(path)
        self.assertEqual((params.nchannels, params.sampwidth, params.framerate), (1, 2, rate))
        seconds = params.nframes / rate
        self.assertTrue(shortest <= seconds <= longest, f"{seconds:.2f} s")
        peak = max(abs(v) for v in frames)
        self.assertGreater(peak, 3000, "too quiet")
        self.assertLess(peak, 32767, "clipped")
        return frames

    def test_effects(self):
        for name in EFFECTS:
            with self.subTest(name=name):
                frames = self.check_clip(name, 44100, 0.05, 3.0)
                # Starts and ends at rest, so no click on play or cut.
                self.assertLess(abs(frames[0]), 200)
                self.assertLess(abs(frames[-1]), 200)

    def test_music_loops(self):
        for name in MUSIC:
            with self.subTest(name=name):
                frames = self.check_clip(name, 22050, 20, 40)
                self.assertLess(os.path.getsize(os.path.join(AUDIO, name + ".wav")), 1_600_000)
                # The jump from the last sample to the first is no bigger than the music's
                # own ordinary steps.
                steps = sorted(abs(frames[i + 1] - frames[i]) for i in range(0, len(frames) - 1, 7))
                self.assertLessEqual(abs(frames[-1] - frames[0]), steps[int(len(steps) * 0.99)])

    def test_audio_folder_stays_small(self):
        total = sum(os.path.getsize(os.path.join(AUDIO, f)) for f in os.listdir(AUDIO))
        self.assertLess(total, 8 * 1024 * 1024)

    def test_clips_are_what_the_generator_makes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "audio", "make_sounds.py"), "--out", out,
                            "click", "get_diamond", "word_select_wrong"], check=True, capture_output=True)
            for name in os.listdir(out):
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(AUDIO, name), shallow=False),
                                f"{name} is stale: run tools/audio/make_sounds.py")


if __name__ == "__main__":
    unittest.main()
