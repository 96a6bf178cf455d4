#!/usr/bin/python3
"""Draws the written-word sprites into one "Word" sprite atlas per language.

The game loads "Word" through the language-aware loader, which tries "<lang>/Word"
first and falls back to the plain "Word", so the root copy is the English one.

Sprites: the game screen's mode badges (level2, easy2, medium2, hard2: a white word on a
coloured pill) and the theme list's tab words (tab_<kind>_on: white, tab_<kind>_off:
muted ink). Badge words come from each language's ScriptText.json so they match the
rest of the game. Everything is drawn at four times its size and scaled down.

The CJK fonts are subsets holding only the characters of the text tables; a word with
a character its font lacks would render as a blank box, so the script refuses it.

Needs Debian's python3-pil and python3-fonttools. Writes assets/Resources/Word.png,
Word.atlas.json and the same pair under each language folder; the output is
byte-for-byte the same on every run.
"""

import argparse
import json
import os
import sys

from fontTools.ttLib import TTFont
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_atlas import EXTRUDE, extrude  # noqa: E402  the same edge repeat as the UI atlas

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "assets", "Resources")
FONTS = os.path.join(RESOURCES, "Fonts")

S = 4  # supersampling factor
GAP = 2  # transparent pixels between extruded sprites
SHEET_WIDTH = 1024

INK = "#2B2D42"
WHITE = "#FFFFFF"
MUTED = "#7C7F92"  # ink softened for the tab that is not chosen

# Folder -> face. The root folder is the fallback for any language without its own.
LANGUAGES = {
    "en": "GroveRounded-Bold.ttf",
    "zh": "NotoSansCJKsc-Bold.otf",
    "zht": "NotoSansCJKtc-Bold.otf",
    "jp": "NotoSansCJKjp-Bold.otf",
    "kr": "NotoSansCJKkr-Bold.otf",
}
FALLBACK = "en"

# Sprite -> (text-table key, face colour, lip colour).
BADGES = {
    "level2": ("Level", "#FF7A59", "#E05A3B"),
    "easy2": ("Easy", "#3FA66B", "#2F8A57"),
    "medium2": ("Medium", "#4A9FE0", "#3581C0"),
    "hard2": ("Hard", "#E8505B", "#C23A45"),
}

# Tab words come from the text tables ("Popular", "New", "Special"), like the badges.
TAB_KEYS = {"popular": "Popular", "new": "New", "special": "Special"}

BADGE_HEIGHT = 88
BADGE_FACE = (4, 76)  # top and bottom of the pill face; the lip and shadow sit below
BADGE_PAD = 34  # side padding inside the pill
BADGE_MIN_WIDTH = 160
TAB_HEIGHT = 72
TAB_PAD = 10


def rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def load_table(lang):
    path = os.path.join(RESOURCES, lang, "ScriptText.json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def words(lang):
    """{sprite-name-stem: text} for one language; dies on a missing text."""
    table = load_table(lang)
    out = {}
    for name, (key, _, _) in BADGES.items():
        text = table.get(key)
        if not isinstance(text, str) or not text.strip():
            raise SystemExit(f"{lang}/ScriptText.json has no text for \"{key}\"")
        out[name] = text.strip()
    for kind, key in TAB_KEYS.items():
        text = table.get(key)
        if not isinstance(text, str) or not text.strip():
            raise SystemExit(f"{lang}/ScriptText.json has no text for \"{key}\"")
        out["tab_" + kind] = text.strip()
    return out


def display(text, face):
    # Latin badge words read as labels in capitals; CJK has no case.
    return text.upper() if face == LANGUAGES["en"] else text


def check_glyphs(face, texts):
    """Fails when any character of `texts` has no glyph in `face`."""
    cmap = TTFont(os.path.join(FONTS, face)).getBestCmap()
    missing = sorted({c for t in texts for c in t if not c.isspace() and ord(c) not in cmap})
    if missing:
        listed = " ".join(f"{c} (U+{ord(c):04X})" for c in missing)
        raise SystemExit(f"{face} has no glyph for: {listed}")


class Word:
    """A word's supersampled ink mask, measured by its ink box."""

    def __init__(self, face, size, text):
        self.font = ImageFont.truetype(os.path.join(FONTS, face), round(size * S))
        self.text = text
        probe = ImageDraw.Draw(Image.new("L", (1, 1)))
        self.box = probe.textbbox((0, 0), text, font=self.font)
        self.width = (self.box[2] - self.box[0]) / S
        self.height = (self.box[3] - self.box[1]) / S

    def mask(self, w, h, centre):
        mask = Image.new("L", (w * S, h * S), 0)
        x = centre[0] * S - (self.box[0] + self.box[2]) / 2
        y = centre[1] * S - (self.box[1] + self.box[3]) / 2
        ImageDraw.Draw(mask).text((x, y), self.text, font=self.font, fill=255)
        return mask


def fitted(face, text, size, height):
    """The word at `size`, smaller if its ink would not fit `height`."""
    word = Word(face, size, text)
    if word.height > height:
        word = Word(face, size * height / word.height, text)
    return word


def fill(img, mask, colour, alpha=1.0):
    layer = Image.new("RGBA", img.size, rgb(colour) + (255,))
    layer.putalpha(mask.point(lambda v: round(v * alpha)))
    img.alpha_composite(layer)


def shadow(img, mask, dy, blur, alpha, colour=INK):
    shifted = ImageChops.offset(mask, 0, round(dy * S))
    fill(img, shifted.filter(ImageFilter.GaussianBlur(blur * S)), colour, alpha)


def bleed(img):
    """Gives transparent pixels the colour of their nearest ink.

    The renderer samples straight alpha, so the colour under a transparent pixel shows
    as a fringe when a sprite is scaled; black there reads as a dark halo.
    """
    alpha = img.getchannel("A")
    box = alpha.getbbox()
    if box is None:
        return img
    premultiplied = img.convert("RGBa")
    average = premultiplied.resize((1, 1), Image.BOX, box=box).convert("RGBA").getpixel((0, 0))
    layer = Image.new("RGBA", img.size, average[:3] + (0,))
    for radius in (24, 8, 3, 1):
        blurred = premultiplied.filter(ImageFilter.GaussianBlur(radius))
        reliable = blurred.split()[3].point(lambda v: 255 if v >= 24 else 0)
        layer.paste(blurred.convert("RGBA"), (0, 0), reliable)
    layer.putalpha(0)
    out = img.copy()
    out.paste(layer, (0, 0), alpha.point(lambda v: 255 if v == 0 else 0))
    return out


def finish(pad, w, h):
    return bleed(pad.resize((w, h), Image.LANCZOS))


def badge(face, text, colour, lip):
    top, bottom = BADGE_FACE
    face_h = bottom - top
    word = fitted(face, text, 46 if face == LANGUAGES["en"] else 44, face_h - 30)
    w = max(BADGE_MIN_WIDTH, round(word.width) + 2 * BADGE_PAD)
    h = BADGE_HEIGHT
    pad = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    radius = face_h / 2 * S

    def pill(y0, y1, inset=0):
        m = Image.new("L", pad.size, 0)
        ImageDraw.Draw(m).rounded_rectangle(
            (3 * S + inset, y0 * S + inset, (w - 3) * S - inset, y1 * S - inset), radius - inset, fill=255)
        return m

    body = pill(top, bottom + 4)  # face plus a 4 px lip
    shadow(pad, body, 3, 2.5, 0.28)
    fill(pad, body, lip)
    face_mask = pill(top, bottom)
    fill(pad, face_mask, colour)
    # A soft shine over the upper half of the face.
    shine = Image.new("L", pad.size, 0)
    ImageDraw.Draw(shine).rounded_rectangle(
        (9 * S, (top + 4) * S, (w - 9) * S, (top + face_h * 0.48) * S), (face_h * 0.24) * S, fill=255)
    fill(pad, shine.filter(ImageFilter.GaussianBlur(2 * S)), WHITE, 0.16)
    ink = word.mask(w, h, (w / 2, (top + bottom) / 2))
    shadow(pad, ink, 2, 1, 0.22, lip)
    fill(pad, ink, WHITE)
    return finish(pad, w, h)


def tab_word(face, text, on):
    word = fitted(face, text, 48 if face == LANGUAGES["en"] else 44, TAB_HEIGHT - 22)
    w = round(word.width) + 2 * TAB_PAD
    h = TAB_HEIGHT
    pad = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    ink = word.mask(w, h, (w / 2, h / 2 - 2))
    if on:
        # White on a coloured tab: a faint drop keeps it crisp on light tints too.
        shadow(pad, ink, 2, 1.2, 0.25)
        fill(pad, ink, WHITE)
    else:
        fill(pad, ink, MUTED)
    return finish(pad, w, h)


def sprites(lang):
    """[(name, image)] in atlas order."""
    face = LANGUAGES[lang]
    texts = words(lang)
    shown = {name: display(text, face) if name in BADGES else text for name, text in texts.items()}
    check_glyphs(face, shown.values())
    out = [(name, badge(face, shown[name], colour, lip)) for name, (_, colour, lip) in BADGES.items()]
    for kind in TAB_KEYS:
        text = shown["tab_" + kind]
        out.append((f"tab_{kind}_on", tab_word(face, text, True)))
        out.append((f"tab_{kind}_off", tab_word(face, text, False)))
    return out


def build(lang):
    images = sprites(lang)
    places, x, y, shelf = {}, 0, 0, 0
    for name, img in images:  # one shelf after another, in atlas order
        w, h = img.width + 2 * EXTRUDE + GAP, img.height + 2 * EXTRUDE + GAP
        if w > SHEET_WIDTH:
            raise SystemExit(f"{lang}: sprite {name} is wider than the sheet")
        if x + w > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + EXTRUDE, y + EXTRUDE)
        x += w
        shelf = max(shelf, h)
    height = y + shelf
    height += -height % 4
    sheet = Image.new("RGBA", (SHEET_WIDTH, height), (0, 0, 0, 0))
    entries = []
    for name, img in images:
        px, py = places[name]
        sheet.paste(extrude(img), (px - EXTRUDE, py - EXTRUDE))
        entries.append({"name": name, "rect": [px, py, img.width, img.height]})
    return sheet, entries


def write(folder, sheet, entries):
    os.makedirs(folder, exist_ok=True)
    sheet.save(os.path.join(folder, "Word.png"), optimize=True)
    with open(os.path.join(folder, "Word.atlas.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": entries}, f, indent=1)
        f.write("\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=RESOURCES, help="resources folder to write into")
    args = parser.parse_args(argv)
    for lang in LANGUAGES:
        sheet, entries = build(lang)
        write(os.path.join(args.out, lang), sheet, entries)
        if lang == FALLBACK:
            write(args.out, sheet, entries)
        print(f"{lang}: {len(entries)} sprites, {sheet.width}x{sheet.height}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
