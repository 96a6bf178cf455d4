#!/usr/bin/python3
"""Subset the fonts that ship with the game to the characters it shows.

Run with Debian's python3 and python3-fonttools; the source faces come from
fonts-comfortaa, fonts-noto-core and fonts-noto-cjk. Writes assets/Resources/Fonts/.

  make_fonts.py          regenerate every face, then check coverage
  make_fonts.py --check  only check that the shipped faces cover every table
"""

import argparse
import gzip
import json
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "assets" / "Resources"
OUT = RESOURCES / "Fonts"
LANGS = ["en", "zh", "zht", "jp", "kr"]
TABLES = ["ScriptText", "UITemplateText"]

COMFORTAA = Path("/usr/share/fonts/truetype/comfortaa")
NOTO = Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = Path("/usr/share/fonts/opentype/noto")

# Index of each regional face inside the Noto Sans CJK collections.
CJK_FACE = {"jp": (0, "JP"), "kr": (1, "KR"), "zh": (2, "SC"), "zht": (3, "TC")}

# Comfortaa's licence reserves its name, so our subset ships under another one.
RENAMES = {"Comfortaa": "Grove Rounded"}


class Face:
    def __init__(self, out, source, font_number=None, rename=None, cjk=False):
        self.out = out
        self.source = source
        self.font_number = font_number
        self.rename = rename
        self.cjk = cjk


FACES = [
    Face("GroveRounded-Bold.ttf", COMFORTAA / "Comfortaa-Bold.ttf", rename=RENAMES),
    Face("NotoSans-Regular.ttf", NOTO / "NotoSans-Regular.ttf"),
    Face("NotoSans-Bold.ttf", NOTO / "NotoSans-Bold.ttf"),
]
for lang, (index, region) in CJK_FACE.items():
    FACES.append(Face(f"NotoSansCJK{region.lower()}-Regular.otf", NOTO_CJK / "NotoSansCJK-Regular.ttc", index, cjk=True))
    FACES.append(Face(f"NotoSansCJK{region.lower()}-Bold.otf", NOTO_CJK / "NotoSansCJK-Bold.ttc", index, cjk=True))

# Which faces show the texts of each language: the Latin faces for English, the
# regional CJK face (which also holds Latin letters and digits) for the others.
SHOWN_BY = {"en": ["GroveRounded-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"]}
for lang, (_, region) in CJK_FACE.items():
    SHOWN_BY[lang] = [f"NotoSansCJK{region.lower()}-Regular.otf", f"NotoSansCJK{region.lower()}-Bold.otf"]

# Shown without being in a table: typed names, numbers, prices, the diamond count.
BASE = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
LATIN_TYPOGRAPHY = {0x2018, 0x2019, 0x201C, 0x201D, 0x2013, 0x2014, 0x2026}
# The developer panel's own texts, in Simplified Chinese whatever the language (its label and
# tips draw with the SC faces).
DEVELOPER_PANEL = set(map(ord, "当前关卡清空成功只能在大厅设置已经最小大了"))


def table_texts(lang):
    texts = []
    for table in TABLES:
        path = RESOURCES / lang / f"{table}.json"
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if not isinstance(data, dict):
            raise SystemExit(f"{path}: not a JSON object")
        for key, value in data.items():
            if not isinstance(value, str):
                raise SystemExit(f"{path}: {key} is not a string")
            texts.append((path, key, value))
    return texts


def characters(lang):
    # Line breaks are stored as "$$$" and shown as CR LF, which need no glyph.
    return {ord(c) for _, _, text in table_texts(lang) for c in text if c not in "\r\n"}


def all_table_characters():
    chars = set()
    for lang in LANGS:
        chars |= characters(lang)
    return chars


# Family, style, full and PostScript names; the copyright and licence records stay as written.
FAMILY_NAME_IDS = {1, 3, 4, 16, 17, 18, 21, 22}
POSTSCRIPT_NAME_IDS = {6, 20, 25}


def rename(font, names):
    for record in font["name"].names:
        if record.nameID not in FAMILY_NAME_IDS | POSTSCRIPT_NAME_IDS:
            continue
        text = record.toUnicode()
        for old, new in names.items():
            if record.nameID in POSTSCRIPT_NAME_IDS:
                new = new.replace(" ", "")
            text = text.replace(old, new)
        record.string = text


def make(face, wanted):
    # Keep the source's timestamp so that regenerating gives the same bytes.
    font = TTFont(face.source, fontNumber=face.font_number if face.font_number is not None else -1,
                  recalcTimestamp=False)
    cmap = font.getBestCmap()
    codepoints = sorted(c for c in wanted if c in cmap)
    options = subset.Options()
    options.name_IDs = ["*"]  # keep the copyright and licence records
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"] if not face.cjk else ["locl", "kern", "palt", "vert", "ccmp"]
    options.hinting = not face.cjk
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    if face.rename:
        rename(font, face.rename)
    OUT.mkdir(parents=True, exist_ok=True)
    font.save(OUT / face.out)
    size = (OUT / face.out).stat().st_size
    print(f"{face.out}: {len(codepoints)} characters, {size // 1024} KB")


OFL_TEXT = Path("/usr/share/doc/fonts-comfortaa/OFL.txt.gz")


def write_licences():
    # The licence must travel with the fonts: each face's own notice, then the OFL once.
    with gzip.open(OFL_TEXT, "rt", encoding="utf-8") as f:
        ofl = f.read()
    ofl = ofl[ofl.index("-----"):]
    lines = ["The fonts in this folder are subsets of the faces below, made by tools/fonts/make_fonts.py.",
             "Each is licensed under the SIL Open Font License, Version 1.1, copied at the end.",
             "The Comfortaa subset is renamed Grove Rounded because its licence reserves the name.", ""]
    for face in FACES:
        font = TTFont(face.source, fontNumber=face.font_number if face.font_number is not None else -1)
        lines.append(f"{face.out} (from {face.source.name}):")
        lines.append("  " + font["name"].getDebugName(0))
        lines.append("")
    with open(OUT / "LICENSE.txt", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n" + ofl)


def check():
    missing = []
    for lang in LANGS:
        for name in SHOWN_BY[lang]:
            path = OUT / name
            if not path.exists():
                missing.append(f"{path}: missing")
                continue
            cmap = TTFont(path).getBestCmap()
            for table, key, text in table_texts(lang):
                gaps = sorted({c for c in text if c not in "\r\n" and ord(c) not in cmap})
                if gaps:
                    missing.append(f"{name}: {table.parent.name}/{table.stem} {key}: no glyph for {' '.join(gaps)}")
    for line in missing:
        print(line, file=sys.stderr)
    return not missing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only check the shipped faces")
    args = parser.parse_args()
    if not args.check:
        chars = all_table_characters()
        for face in FACES:
            latin = {c for c in chars if c < 0x2E80} | LATIN_TYPOGRAPHY
            panel = DEVELOPER_PANEL if face.out.startswith("NotoSansCJKsc") else set()
            make(face, BASE | panel | (chars if face.cjk else latin))
        write_licences()
    if not check():
        return 1
    print("every character of every table has a glyph in the faces that show it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
