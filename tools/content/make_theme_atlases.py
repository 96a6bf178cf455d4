#!/usr/bin/python3
"""Draws the theme pictures into the "Theme" and "LockTheme" sprite atlases.

Each theme gets an emoji on a rounded tile in the garden palette; the locked
variant is the same tile desaturated and darkened, with a padlock badge.

It also cuts the few pictures the desktop's house advert shows into "AdTheme", small
enough that a banner on every board does not keep the whole theme atlas in memory.

Needs Debian's python3-pil and fonts-noto-color-emoji (--ad-only needs no font: it cuts
AdTheme from the Theme atlas already written). Writes assets/Resources/{Theme,LockTheme,
AdTheme}.png and their .atlas.json files.
"""

import argparse
import json
import os
import sys

from PIL import Image, ImageDraw, ImageEnhance, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_FONT_SIZE = 109  # the only size of the font's bitmap strikes

SPRITE = 256
PAD = 2  # transparent gutter so neighbours never bleed when sampled
CELL = SPRITE + 2 * PAD
COLUMNS = 8
SUPERSAMPLE = 4  # tile shapes are drawn large and scaled down for smooth edges

LEAF = "#3FA66B"
CORAL = "#FF7A59"
SKY = "#4A9FE0"
SUN = "#F2B632"
LAVENDER = "#9A7FD1"
TEAL = "#2FAFA0"
ROSE = "#EE7FA0"
MOSS = "#86B84C"
INK = "#2B2D42"
CREAM = "#FFF8EC"

# Theme name, emoji, tile colour; the order is the atlas order.
THEMES = [
    ("FOOTBALL", "\u26BD", LEAF),
    ("ANIMAL", "\U0001F981", SUN),
    ("MOVIES", "\U0001F3AC", CORAL),
    ("CHRISTMAS", "\U0001F384", ROSE),
    ("IN_A_CAR", "\U0001F697", SKY),
    ("COLOR", "\U0001F3A8", LAVENDER),
    ("MILITARY", "\U0001FA96", MOSS),
    ("MUSIC", "\U0001F3B8", TEAL),
    ("FESTIVAL", "\U0001F3AA", SKY),
    ("GAMES", "\U0001F3B2", CORAL),
    ("AT_THE_BEACH", "\U0001F3D6", SKY),
    ("AT_THE_HOUSE", "\U0001F3E0", LEAF),
    ("AT_THE_STORE", "\U0001F6D2", SUN),
    ("CARTOON", "\U0001F430", LAVENDER),
    ("FITNESS", "\U0001F3CB", CORAL),
    ("OLYMPICS", "\U0001F3C5", SKY),
    ("FOOD", "\U0001F354", TEAL),
    ("FASHION", "\U0001F457", SUN),
    ("BUILDINGS", "\U0001F3E2", MOSS),
    ("COUNTRY", "\U0001F30D", SUN),
    ("JOBS", "\U0001F4BC", TEAL),
    ("AT_THE_ZOO", "\U0001F992", LEAF),
    ("AMERICAN_CITIES", "\U0001F5FD", CORAL),
    ("EUROPEAN_CITIES", "\U0001F3F0", SKY),
    ("HALLOWEEN", "\U0001F383", LAVENDER),
    ("NEW_YEARS", "\U0001F386", INK),
    ("LITERATURE", "\U0001F4DA", ROSE),
    ("COMPUTER", "\U0001F4BB", SKY),
    ("AT_THE_AIRPORT", "\u2708", TEAL),
    ("IN_THE_JUNGLE", "\U0001F412", MOSS),
    ("PREHISTORIC", "\U0001F995", SUN),
    ("SCARY_MOVIES", "\U0001F47B", INK),
]

# The house advert's pictures, at about the size its card shows them.
AD_THEMES = ["ANIMAL", "FOOD", "FOOTBALL", "AT_THE_BEACH", "MUSIC", "HALLOWEEN"]
AD_SPRITE = 224
AD_COLUMNS = 3


def hex_rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def render_emoji(font, char):
    """The emoji bitmap cropped to its ink, or None when the font has no colour glyph."""
    canvas = Image.new("RGBA", (EMOJI_FONT_SIZE * 2, EMOJI_FONT_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((8, 8), char, font=font, embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        return None
    glyph = canvas.crop(box)
    # A missing glyph comes out as a monochrome box; a real emoji has colour.
    colours = glyph.convert("RGB").getcolors(1 << 16)
    if colours is not None and len(colours) < 8:
        return None
    return glyph


def tile(colour):
    """Rounded tile with a soft drop shadow, a top-lit gradient and a rim highlight."""
    big = SPRITE * SUPERSAMPLE
    base = hex_rgb(colour)
    inset = 10 * SUPERSAMPLE
    radius = 52 * SUPERSAMPLE
    box = (inset, inset - 4 * SUPERSAMPLE, big - inset, big - inset - 6 * SUPERSAMPLE)

    shadow = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    sbox = (box[0], box[1] + 10 * SUPERSAMPLE, box[2], box[3] + 10 * SUPERSAMPLE)
    ImageDraw.Draw(shadow).rounded_rectangle(sbox, radius, fill=(43, 45, 66, 90))
    shadow = shadow.filter(ImageFilter.GaussianBlur(7 * SUPERSAMPLE))

    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius, fill=255)
    top, bottom = mix(base, (255, 255, 255), 0.22), mix(base, (0, 0, 0), 0.10)
    gradient = Image.new("RGBA", (1, big))
    for y in range(big):
        t = min(max((y - box[1]) / (box[3] - box[1]), 0.0), 1.0)
        gradient.putpixel((0, y), mix(top, bottom, t) + (255,))
    body = gradient.resize((big, big))

    out = shadow.copy()
    out.paste(body, (0, 0), mask)

    rim = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    w = 3 * SUPERSAMPLE
    ImageDraw.Draw(rim).rounded_rectangle(
        (box[0] + w, box[1] + w, box[2] - w, box[3] - w), radius - w,
        outline=(255, 255, 255, 70), width=w)
    out.alpha_composite(rim)

    # A soft cream disc behind the picture keeps dark emoji readable on any tile.
    glow = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    r = 84 * SUPERSAMPLE
    cx, cy = big // 2, (box[1] + box[3]) // 2
    ImageDraw.Draw(glow).ellipse((cx - r, cy - r, cx + r, cy + r), fill=hex_rgb(CREAM) + (60,))
    glow = glow.filter(ImageFilter.GaussianBlur(16 * SUPERSAMPLE))
    out.alpha_composite(glow)
    return out.resize((SPRITE, SPRITE), Image.LANCZOS), (cy // SUPERSAMPLE)


def place_emoji(picture, glyph, centre_y, size):
    scale = size / max(glyph.size)
    glyph = glyph.resize((max(1, round(glyph.width * scale)), max(1, round(glyph.height * scale))),
                         Image.LANCZOS)
    shadow = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    x = (SPRITE - glyph.width) // 2
    y = centre_y - glyph.height // 2
    alpha = glyph.getchannel("A").point(lambda a: a * 0.35)
    shadow.paste((43, 45, 66, 255), (x, y + 5), alpha)
    picture.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(4)))
    picture.alpha_composite(glyph, (x, y))


def theme_picture(font, char, colour):
    glyph = render_emoji(font, char)
    if glyph is None:
        raise SystemExit(f"the emoji font has no colour glyph for U+{ord(char):04X}")
    picture, centre_y = tile(colour)
    place_emoji(picture, glyph, centre_y, 150)
    return picture


def lock_badge(font):
    big = 84 * SUPERSAMPLE
    badge = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(badge)
    d.ellipse((0, 0, big - 1, big - 1), fill=hex_rgb(INK) + (255,))
    w = 5 * SUPERSAMPLE
    d.ellipse((w, w, big - 1 - w, big - 1 - w), fill=hex_rgb(CREAM) + (255,))
    badge = badge.resize((84, 84), Image.LANCZOS)
    lock = render_emoji(font, "\U0001F512")
    if lock is None:
        raise SystemExit("the emoji font has no padlock glyph")
    scale = 50 / max(lock.size)
    lock = lock.resize((round(lock.width * scale), round(lock.height * scale)), Image.LANCZOS)
    badge.alpha_composite(lock, ((84 - lock.width) // 2, (84 - lock.height) // 2))
    return badge


def locked(picture, badge):
    alpha = picture.getchannel("A")
    grey = ImageEnhance.Color(picture.convert("RGB")).enhance(0.12)
    grey = ImageEnhance.Brightness(grey).enhance(0.62)
    out = grey.convert("RGBA")
    out.putalpha(alpha)
    # The badge sits on the lower right corner of the tile, over its edge.
    shadow = Image.new("RGBA", out.size, (0, 0, 0, 0))
    bx, by = SPRITE - badge.width - 8, SPRITE - badge.height - 14
    shadow.paste((43, 45, 66, 255), (bx, by + 4), badge.getchannel("A").point(lambda a: a * 0.4))
    out.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(3)))
    out.alpha_composite(badge, (bx, by))
    return out


def write_atlas(out_dir, name, pictures, size=SPRITE, columns=COLUMNS):
    cell = size + 2 * PAD
    rows = (len(pictures) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * cell, rows * cell), (0, 0, 0, 0))
    sprites = []
    for i, (theme, picture) in enumerate(pictures):
        x = (i % columns) * cell + PAD
        y = (i // columns) * cell + PAD
        sheet.paste(picture, (x, y))
        sprites.append({"name": theme, "rect": [x, y, size, size]})
    sheet.save(os.path.join(out_dir, name + ".png"), optimize=True)
    with open(os.path.join(out_dir, name + ".atlas.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")


def write_ad_atlas(out_dir):
    """AdTheme: the house advert's pictures cut from the Theme atlas in out_dir and scaled down."""
    sheet = Image.open(os.path.join(out_dir, "Theme.png")).convert("RGBA")
    with open(os.path.join(out_dir, "Theme.atlas.json"), encoding="utf-8") as f:
        rects = {s["name"]: s["rect"] for s in json.load(f)["sprites"]}
    pictures = []
    for theme in AD_THEMES:
        if theme not in rects:
            raise SystemExit(f"the Theme atlas has no picture {theme} for the house advert")
        x, y, w, h = rects[theme]
        picture = sheet.crop((x, y, x + w, y + h)).resize((AD_SPRITE, AD_SPRITE), Image.LANCZOS)
        pictures.append((theme, picture))
    write_atlas(out_dir, "AdTheme", pictures, AD_SPRITE, AD_COLUMNS)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "Resources"))
    parser.add_argument("--font", default=EMOJI_FONT)
    parser.add_argument("--ad-only", action="store_true", help="only cut AdTheme from the Theme atlas")
    args = parser.parse_args(argv)
    if args.ad_only:
        write_ad_atlas(args.out)
        print(f"wrote {len(AD_THEMES)} sprites to AdTheme in {args.out}")
        return 0
    if not os.path.exists(args.font):
        print(f"missing {args.font}: apt-get install fonts-noto-color-emoji", file=sys.stderr)
        return 1
    font = ImageFont.truetype(args.font, EMOJI_FONT_SIZE)
    badge = lock_badge(font)
    pictures = [(name, theme_picture(font, char, colour)) for name, char, colour in THEMES]
    write_atlas(args.out, "Theme", pictures)
    write_atlas(args.out, "LockTheme", [(name, locked(p, badge)) for name, p in pictures])
    write_ad_atlas(args.out)
    print(f"wrote {len(pictures)} sprites to Theme and LockTheme, {len(AD_THEMES)} to AdTheme in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
