#!/usr/bin/python3
"""Renders the UI atlas for a person to look at: every sprite on a swatch, and a
mock 1080 x 1920 screen built from the sprites with 9-slice scaling and tints.

Usage: preview_ui.py [--atlas assets/Resources] [--out /tmp]
Writes ui_sheet.png and ui_screen.png into --out.
"""

import argparse
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FONT = os.path.join(ROOT, "assets", "Resources", "Fonts", "GroveRounded-Bold.ttf")


def load(atlas_dir):
    sheet = Image.open(os.path.join(atlas_dir, "UI.png")).convert("RGBA")
    with open(os.path.join(atlas_dir, "UI.atlas.json"), encoding="utf-8") as f:
        entries = json.load(f)["sprites"]
    sprites = {}
    for e in entries:
        x, y, w, h = e["rect"]
        sprites[e["name"]] = (sheet.crop((x, y, x + w, y + h)), e.get("border"))
    return sprites


def tint(img, colour):
    if colour is None:
        return img
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    bands = img.split()
    out = Image.merge("RGBA", (bands[0].point(lambda v: v * r // 255), bands[1].point(lambda v: v * g // 255),
                               bands[2].point(lambda v: v * b // 255), bands[3]))
    return out


def sliced(sprite, size):
    """Nine patches scaled like the engine's sliced image."""
    img, border = sprite
    if not border:
        return img.resize(size, Image.BILINEAR)
    l, b, r, t = border
    w, h = img.size
    W, H = size
    xs_src = [0, l, w - r, w]
    ys_src = [0, t, h - b, h]
    xs_dst = [0, l, W - r, W]
    ys_dst = [0, t, H - b, H]
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for j in range(3):
        for i in range(3):
            sw, sh = xs_src[i + 1] - xs_src[i], ys_src[j + 1] - ys_src[j]
            dw, dh = xs_dst[i + 1] - xs_dst[i], ys_dst[j + 1] - ys_dst[j]
            if sw <= 0 or sh <= 0 or dw <= 0 or dh <= 0:
                continue
            patch = img.crop((xs_src[i], ys_src[j], xs_src[i + 1], ys_src[j + 1])).resize((dw, dh), Image.BILINEAR)
            out.alpha_composite(patch, (xs_dst[i], ys_dst[j]))
    return out


def contact_sheet(sprites):
    f = ImageFont.truetype(FONT, 18)
    cols, cell = 6, 220
    rows = (len(sprites) + cols - 1) // cols
    out = Image.new("RGBA", (cols * cell, rows * cell), (0, 0, 0, 255))
    d = ImageDraw.Draw(out)
    for i, (name, (img, border)) in enumerate(sprites.items()):
        x, y = (i % cols) * cell, (i // cols) * cell
        d.rectangle((x + 2, y + 2, x + cell - 3, y + cell - 3), fill=(120, 150, 170, 255) if i % 2 else (150, 120, 130, 255))
        fit = img.copy()
        fit.thumbnail((cell - 20, cell - 44))
        out.alpha_composite(fit, (x + (cell - fit.width) // 2, y + 8 + (cell - 44 - fit.height) // 2))
        if border:
            bx = x + (cell - fit.width) // 2
            by = y + 8 + (cell - 44 - fit.height) // 2
            k = fit.width / img.width
            l, b, r, t = border
            d.line((bx + l * k, by, bx + l * k, by + fit.height), fill=(255, 0, 255, 160))
            d.line((bx + fit.width - r * k, by, bx + fit.width - r * k, by + fit.height), fill=(255, 0, 255, 160))
            d.line((bx, by + t * k, bx + fit.width, by + t * k), fill=(255, 0, 255, 160))
            d.line((bx, by + fit.height - b * k, bx + fit.width, by + fit.height - b * k), fill=(255, 0, 255, 160))
        d.text((x + 8, y + cell - 30), name, font=f, fill=(255, 255, 255, 255))
    return out


def screen(sprites):
    W, H = 1080, 1920
    out = Image.new("RGBA", (W, H), (0xFF, 0xF8, 0xEC, 255))
    d = ImageDraw.Draw(out)
    big = ImageFont.truetype(FONT, 72)
    mid = ImageFont.truetype(FONT, 48)
    small = ImageFont.truetype(FONT, 36)

    def put(name, box, colour=None):
        x, y, w, h = box
        out.alpha_composite(tint(sliced(sprites[name], (w, h)), colour), (x, y))

    def label(text, box, fnt, fill=(255, 255, 255, 255)):
        x, y, w, h = box
        d.text((x + w / 2, y + h / 2 - 6), text, font=fnt, fill=fill, anchor="mm")

    put("title_logo", (90, 120, 900, int(900 * sprites["title_logo"][0].height / sprites["title_logo"][0].width)))
    # Top bar: circle buttons with icons.
    for i, ic in enumerate(["icon_settings", "icon_leaderboard", "icon_share"]):
        x = 40 + i * 160
        put("btn_circle", (x, 430, 152, 180))
        put(ic, (x + 28, 472, 96, 96), "#4A9FE0")
    put("red_dot", (40 + 2 * 160 + 112, 442, 36, 36))
    put("pill", (700, 470, 340, 90))
    put("diamond_small", (716, 490, 48, 48))
    d.text((780, 510), "1,250", font=mid, fill=(0x2B, 0x2D, 0x42, 255), anchor="lm")
    # Level button and secondary buttons.
    put("btn_green", (240, 700, 600, 200))
    label("Level 12", (240, 700, 600, 180), big)
    put("btn_blue", (240, 940, 600, 170))
    label("Classic", (240, 940, 600, 150), mid)
    put("btn_coral", (240, 1150, 280, 150))
    label("Daily", (240, 1150, 280, 130), mid)
    put("btn_green_pressed", (560, 1150, 280, 150))
    label("Pressed", (560, 1158, 280, 130), mid)
    put("btn_white", (240, 1330, 280, 150))
    label("Later", (240, 1330, 280, 130), mid, (0x2B, 0x2D, 0x42, 255))
    put("btn_grey", (560, 1330, 280, 150))
    label("Locked", (560, 1330, 280, 130), mid)
    # A panel with a progress bar, stars and a calendar card.
    put("white", (0, 1500, W, 420), None)
    out.alpha_composite(Image.new("RGBA", (W, 420), (0, 0, 0, 150)), (0, 1500))
    put("panel", (60, 1520, 960, 380))
    put("progress_bg", (120, 1580, 600, 60), "#E9E1D1")
    put("progress_fill", (120, 1580, 380, 60), "#3FA66B")
    for i in range(3):
        put("star" if i < 2 else "star_empty", (760 + i * 80, 1570, 80, 80))
    for i in range(4):
        put("calendar_day", (120 + i * 190, 1680, 160, 192), "#FFFFFF" if i else "#FFE9B8")
        put("diamond", (152 + i * 190, 1710, 96, 96))
        if i == 0:
            put("check_mark", (196 + i * 190, 1780, 72, 72))
    put("badge", (990, 1500, 64, 68))
    d.text((1022, 1532), "3", font=small, fill=(255, 255, 255, 255), anchor="mm")
    put("ribbon", (560, 560, 480, 120))
    label("Great!", (560, 560, 480, 90), mid)
    put("tip_bg", (600, 300, 420, 100))
    label("Not a word", (600, 300, 420, 100), small)
    return out


def grid_screen(sprites):
    W, H = 1080, 1920
    out = Image.new("RGBA", (W, H), (0xFF, 0xF8, 0xEC, 255))
    d = ImageDraw.Draw(out)
    letters = ImageFont.truetype(os.path.join(ROOT, "assets", "Resources", "Fonts", "NotoSans-Bold.ttf"), 80)
    small = ImageFont.truetype(FONT, 40)

    def put(name, box, colour=None):
        x, y, w, h = box
        out.alpha_composite(tint(sliced(sprites[name], (w, h)), colour), (x, y))

    for i, ic in enumerate(["icon_pause", "icon_hint", "icon_font", "icon_video", "icon_home", "icon_back"]):
        put("btn_circle", (30 + i * 170, 50, 152, 180))
        put(ic, (58 + i * 170, 92, 96, 96), ["#3FA66B", "#FF7A59", "#4A9FE0", "#2B2D42"][i % 4])
    for i, ic in enumerate(["icon_close", "icon_lock", "icon_check", "icon_music", "icon_sound", "icon_classic",
                            "icon_question", "icon_daily", "icon_settings", "icon_share", "icon_leaderboard"]):
        put(ic, (30 + (i % 6) * 170, 260 + (i // 6) * 110, 96, 96), "#2B2D42")
    put("icon_new", (960, 380, 112, 56))
    size, ox, oy = 140, 120, 520
    grid = "WORDSEGROVELEAFSTARMOON"
    for r in range(6):
        for c in range(6):
            put("cell", (ox + c * size + 6, oy + r * size + 6, size - 12, size - 12), "#FFFFFF")
    # A found word on row 1: a tinted capsule under the letters.
    put("highlight_capsule", (ox + 10, oy + size + 18, size * 5 - 20, size - 36), "#FF7A59")
    put("highlight_glow", (ox + 4 * size, oy + 3 * size, size, size))
    put("tip_circle", (ox + 2 * size + 10, oy + 4 * size + 10, size - 20, size - 20), "#F2B632")
    for r in range(6):
        for c in range(6):
            ch = grid[(r * 6 + c) % len(grid)]
            fill = (255, 255, 255, 255) if r == 1 and c < 5 else (0x2B, 0x2D, 0x42, 255)
            d.text((ox + c * size + size / 2, oy + r * size + size / 2), ch, font=letters, fill=fill, anchor="mm")
    put("strike", (100, 1420, 300, 12), "#2B2D42")
    d.text((250, 1400), "GROVE", font=small, fill=(0x2B, 0x2D, 0x42, 255), anchor="mm")
    put("sunburst", (540, 1380, 480, 480), "#FFD66B")
    put("diamond", (732, 1572, 96, 96))
    put("confetti", (100, 1500, 160, 160))
    put("leaf", (300, 1520, 96, 96))
    put("lock_overlay", (420, 1520, 128, 128))
    put("tab_on", (60, 1700, 280, 110), "#3FA66B")
    put("tab_off", (360, 1700, 280, 110), "#3FA66B")
    put("panel_flat", (680, 1700, 160, 110), "#E9E1D1")
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--atlas", default=os.path.join(ROOT, "assets", "Resources"))
    parser.add_argument("--out", default="/tmp")
    args = parser.parse_args(argv)
    sprites = load(args.atlas)
    contact_sheet(sprites).save(os.path.join(args.out, "ui_sheet.png"))
    screen(sprites).save(os.path.join(args.out, "ui_screen.png"))
    grid_screen(sprites).save(os.path.join(args.out, "ui_grid.png"))
    print(f"wrote ui_sheet.png, ui_screen.png and ui_grid.png to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
