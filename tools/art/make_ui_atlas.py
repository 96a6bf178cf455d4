#!/usr/bin/python3
"""Draws the game's UI sprites into the "UI" sprite atlas and the tutorial's pictures into "Tutorial".

Every sprite is drawn by this script: shapes at four times their size, scaled down
for smooth edges. Icons are white so the game can tint them; the gem, logo, stars,
leaf, ribbon, confetti and badges carry their own colours. Sizes are in design
pixels (1080 x 1920 screens), so 9-slice borders map one to one.

Needs Debian's python3-pil. Writes assets/Resources/UI.png, Tutorial.png and their .atlas.json; the
output is byte-for-byte the same on every run.
"""

import argparse
import json
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DISPLAY_FONT = os.path.join(ROOT, "assets", "Resources", "Fonts", "GroveRounded-Bold.ttf")

S = 4  # supersampling factor
EXTRUDE = 2  # edge pixels copied outwards so bilinear sampling never reaches a neighbour
GAP = 2  # transparent pixels between extruded sprites
MAX_SIZE = 2048

CREAM = "#FFF8EC"
LEAF = "#3FA66B"
LEAF_DARK = "#2F8A57"
CORAL = "#FF7A59"
SKY = "#4A9FE0"
INK = "#2B2D42"
GREY = "#C9C9C9"
SUN = "#F2B632"
LAVENDER = "#9A7FD1"
TEAL = "#2FAFA0"
ROSE = "#EE7FA0"
GOLD = "#FFC93C"


def rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def rgba(colour, alpha=255):
    return rgb(colour) + (alpha,)


def mix(a, b, t):
    a, b = (rgb(a) if isinstance(a, str) else a), (rgb(b) if isinstance(b, str) else b)
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def hexof(c):
    return "#%02X%02X%02X" % c


# ---------------------------------------------------------------- drawing helpers

class Pad:
    """A supersampled canvas addressed in design pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.size = (w * S, h * S)
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))

    @staticmethod
    def p(*values):
        return [round(v * S) for v in values]

    @staticmethod
    def box(x0, y0, x1, y1):
        # PIL includes a box's far edge; stop one supersample short so shapes keep their size.
        return [round(x0 * S), round(y0 * S), round(x1 * S) - 1, round(y1 * S) - 1]

    def mask(self):
        return Image.new("L", self.size, 0)

    def draw(self, mask):
        return ImageDraw.Draw(mask)

    def rrect(self, box, radius, mask=None, fill=255):
        mask = mask or self.mask()
        self.draw(mask).rounded_rectangle(self.box(*box), round(radius * S), fill=fill)
        return mask

    def ellipse(self, box, mask=None, fill=255):
        mask = mask or self.mask()
        self.draw(mask).ellipse(self.box(*box), fill=fill)
        return mask

    def polygon(self, points, mask=None, fill=255):
        mask = mask or self.mask()
        self.draw(mask).polygon([tuple(self.p(x, y)) for x, y in points], fill=fill)
        return mask

    def line(self, points, width, mask=None, fill=255):
        """A stroke with round joints and round caps."""
        mask = mask or self.mask()
        d = self.draw(mask)
        pts = [tuple(self.p(x, y)) for x, y in points]
        d.line(pts, fill=fill, width=round(width * S), joint="curve")
        r = width * S / 2
        for x, y in (pts[0], pts[-1]):
            d.ellipse((x - r, y - r, x + r, y + r), fill=fill)
        return mask

    def arc(self, centre, radius, start, end, width, mask=None, fill=255):
        """An arc stroke with round caps; angles in degrees, clockwise from 3 o'clock."""
        cx, cy = centre
        pts = []
        steps = max(8, int(abs(end - start) / 3))
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
        return self.line(pts, width, mask, fill)

    def fill(self, mask, colour, alpha=1.0):
        """Composites a flat colour through `mask`."""
        layer = Image.new("RGBA", self.size, rgba(colour) if isinstance(colour, str) else colour + (255,))
        layer.putalpha(mask if alpha >= 1 else mask.point(lambda v: round(v * alpha)))
        self.img.alpha_composite(layer)

    def gradient(self, mask, top, bottom, y0, y1, alpha=1.0):
        """Composites a vertical gradient from `top` at y0 to `bottom` at y1 through `mask`."""
        column = Image.new("RGBA", (1, self.size[1]))
        a0, a1 = y0 * S, y1 * S
        for y in range(self.size[1]):
            t = min(max((y - a0) / max(a1 - a0, 1), 0.0), 1.0)
            column.putpixel((0, y), mix(top, bottom, t) + (255,))
        layer = column.resize(self.size)
        layer.putalpha(mask if alpha >= 1 else mask.point(lambda v: round(v * alpha)))
        self.img.alpha_composite(layer)

    def shadow(self, mask, dy, blur, alpha, colour=INK, dx=0):
        shifted = ImageChops.offset(mask, round(dx * S), round(dy * S))
        shifted = shifted.filter(ImageFilter.GaussianBlur(blur * S))
        self.fill(shifted, colour, alpha)

    def result(self):
        return bleed(self.img.resize((self.w, self.h), Image.LANCZOS))


def subtract(a, b):
    return ImageChops.subtract(a, b)


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.darker(a, b)


def soften(mask, radius):
    """Rounds the corners of a hard mask: blur, then pull the edge back to its place."""
    blurred = mask.filter(ImageFilter.GaussianBlur(radius * S))
    return blurred.point(lambda v: 0 if v < 96 else 255 if v > 160 else round((v - 96) * 255 / 64))


def grow(mask, radius):
    """The mask dilated by `radius` design pixels (round pen)."""
    # A blurred edge falls to about 2 % two sigmas out, so that level sits `radius` away.
    blurred = mask.filter(ImageFilter.GaussianBlur(radius * S / 2))
    return blurred.point(lambda v: 0 if v < 3 else 255 if v > 9 else round((v - 3) * 255 / 6))


def white_sprite(mask, w, h):
    """A white glyph: the shape lives in alpha only, so tinting stays clean at the edges."""
    alpha = mask.resize((w, h), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    out.putalpha(alpha)
    return out


def bleed(img):
    """Gives transparent pixels the colour of their nearest ink.

    The renderer samples straight (not premultiplied) alpha, so a transparent pixel's
    colour shows as a fringe when a sprite is scaled; black there reads as a dark halo.
    """
    alpha = img.getchannel("A")
    if alpha.getextrema()[0] > 0:
        return img
    premultiplied = img.convert("RGBa")
    out = img.copy()
    hole = alpha.point(lambda v: 255 if v == 0 else 0)
    # The sprite's average colour, then nearer averages over it.
    box = alpha.getbbox()
    if box is None:
        return img
    fill = premultiplied.resize((1, 1), Image.BOX, box=box).convert("RGBA").getpixel((0, 0))
    layer = Image.new("RGBA", img.size, fill[:3] + (0,))
    for radius in (24, 8, 3, 1):
        blurred = premultiplied.filter(ImageFilter.GaussianBlur(radius))
        reliable = blurred.split()[3].point(lambda v: 255 if v >= 24 else 0)
        colours = blurred.convert("RGBA")
        layer.paste(colours, (0, 0), reliable)
    layer.putalpha(0)
    out.paste(layer, (0, 0), hole)
    return out


def font(size):
    return ImageFont.truetype(DISPLAY_FONT, round(size * S))


def text_mask(pad, text, size, centre, mask=None, stroke=0):
    """Text in the display face centred on `centre` by its ink box."""
    mask = mask or pad.mask()
    f = font(size)
    box = ImageDraw.Draw(mask).textbbox((0, 0), text, font=f, stroke_width=round(stroke * S))
    x = centre[0] * S - (box[0] + box[2]) / 2
    y = centre[1] * S - (box[1] + box[3]) / 2
    ImageDraw.Draw(mask).text((x, y), text, font=f, fill=255, stroke_width=round(stroke * S), stroke_fill=255)
    return mask


# ---------------------------------------------------------------- sprites

SPRITES = []  # (name, function, border [l, b, r, t] or None)


def sprite(name, border=None):
    def register(fn):
        SPRITES.append((name, fn, border))
        return fn
    return register


# Panels and buttons -------------------------------------------------------

@sprite("panel", border=[68, 80, 68, 64])
def panel():
    pad = Pad(200, 200)
    body = pad.rrect((16, 12, 184, 172), 52)
    pad.shadow(body, 8, 10, 0.22)
    pad.shadow(body, 2, 2, 0.10)
    pad.fill(body, "#FFFFFF")
    return pad.result()


@sprite("panel_flat", border=[48, 48, 48, 48])
def panel_flat():
    pad = Pad(144, 144)
    pad.fill(pad.rrect((2, 2, 142, 142), 44), "#FFFFFF")
    return pad.result()


BUTTON_W, BUTTON_H = 240, 184
BUTTON_BORDER = [64, 84, 64, 60]


def button(face, lip, pressed=False, highlight=0.18):
    """A rounded button: a face over a darker lip, a soft shadow under both.

    The pressed face sits lower on a thinner lip, in the same frame, so swapping the
    sprite moves the face without moving the layout.
    """
    pad = Pad(BUTTON_W, BUTTON_H)
    top = 12 + (8 if pressed else 0)
    bottom = 156
    lip_h = 6 if pressed else 14
    whole = pad.rrect((14, top, 226, bottom), 46)
    face_mask = pad.rrect((14, top, 226, bottom - lip_h), 46)
    pad.shadow(whole, 6 if pressed else 10, 8, 0.20)
    pad.fill(whole, lip)
    pad.gradient(face_mask, mix(face, "#FFFFFF", highlight), face, top, bottom - lip_h)
    # A thin light rim along the top edge catches the light.
    inner = pad.rrect((18, top + 4, 222, bottom - lip_h - 3), 42)
    rim = subtract(face_mask, ImageChops.offset(inner, 0, 0))
    rim = intersect(rim, pad.rrect((14, top, 226, top + 40), 0))
    pad.fill(rim, "#FFFFFF", 0.30)
    return pad.result()


for _name, _face, _lip in [
    ("btn_green", LEAF, "#2A7A4C"),
    ("btn_blue", SKY, "#2F78B5"),
    ("btn_coral", CORAL, "#D9573A"),
    ("btn_grey", GREY, "#A3A3A3"),
    ("btn_white", "#FFFFFF", "#E6DDCB"),
]:
    sprite(_name, border=BUTTON_BORDER)(
        lambda face=_face, lip=_lip: button(face, lip, highlight=0.0 if face == "#FFFFFF" else 0.18))

sprite("btn_green_pressed", border=BUTTON_BORDER)(lambda: button(LEAF_DARK, "#236A41", pressed=True, highlight=0.10))


@sprite("pill", border=[48, 46, 48, 46])
def pill():
    pad = Pad(160, 96)
    pad.fill(pad.rrect((1, 1, 159, 95), 47), "#FFFFFF")
    return pad.result()


@sprite("cell", border=[36, 36, 36, 36])
def cell():
    pad = Pad(128, 128)
    pad.fill(pad.rrect((2, 2, 126, 126), 30), "#FFFFFF")
    return pad.result()


@sprite("progress_bg", border=[30, 29, 30, 29])
def progress_bg():
    pad = Pad(128, 60)
    track = pad.rrect((2, 2, 126, 58), 28)
    pad.fill(track, "#FFFFFF")
    # An inner shadow at the top reads as a groove under any tint.
    hollow = subtract(track, ImageChops.offset(track, 0, 6 * S))
    pad.fill(intersect(hollow.filter(ImageFilter.GaussianBlur(3 * S)), track), INK, 0.16)
    pad.fill(subtract(track, pad.rrect((4, 4, 124, 56), 26)), INK, 0.08)
    return pad.result()


@sprite("progress_fill", border=[30, 29, 30, 29])
def progress_fill():
    pad = Pad(128, 60)
    bar = pad.rrect((2, 2, 126, 58), 28)
    pad.gradient(bar, "#FFFFFF", "#D8D8D8", 4, 58)
    shine = pad.rrect((16, 10, 112, 24), 7)
    pad.fill(shine.filter(ImageFilter.GaussianBlur(1.5 * S)), "#FFFFFF", 0.85)
    return pad.result()


@sprite("tab_on", border=[52, 60, 52, 48])
def tab_on():
    pad = Pad(200, 128)
    whole = pad.rrect((10, 8, 190, 112), 38)
    face_mask = pad.rrect((10, 8, 190, 104), 38)
    pad.shadow(whole, 6, 6, 0.18)
    pad.fill(whole, "#E6DDCB")
    pad.fill(face_mask, "#FFFFFF")
    return pad.result()


@sprite("tab_off", border=[52, 60, 52, 48])
def tab_off():
    pad = Pad(200, 128)
    face_mask = pad.rrect((10, 16, 190, 112), 38)
    pad.fill(face_mask, "#FFFFFF", 0.55)
    return pad.result()


@sprite("white")
def white():
    return Image.new("RGBA", (8, 8), (255, 255, 255, 255))


@sprite("tip_bg", border=[44, 44, 44, 44])
def tip_bg():
    pad = Pad(144, 112)
    pad.fill(pad.rrect((2, 2, 142, 110), 40), INK, 0.86)
    return pad.result()


# Circular button and icons ------------------------------------------------

@sprite("btn_circle")
def btn_circle():
    # The face is centred in the sprite, so an icon centred on the button sits on it.
    pad = Pad(152, 180)
    whole = pad.ellipse((10, 24, 142, 164))
    face = pad.ellipse((10, 24, 142, 156))
    pad.shadow(whole, 6, 5, 0.22)
    pad.fill(whole, "#E6DDCB")
    pad.fill(face, "#FFFFFF")
    return pad.result()


ICON = 96


def icon(name):
    """Registers a white 96 x 96 glyph drawn as a mask on a Pad."""
    def register(fn):
        def build():
            pad = Pad(ICON, ICON)
            return white_sprite(fn(pad), ICON, ICON)
        SPRITES.append((name, build, None))
        return fn
    return register


@icon("icon_pause")
def icon_pause(pad):
    m = pad.rrect((26, 20, 42, 76), 7)
    return pad.rrect((54, 20, 70, 76), 7, m)


@icon("icon_settings")
def icon_settings(pad):
    m = pad.ellipse((20, 20, 76, 76))
    for k in range(8):
        a = math.radians(k * 45)
        pts = []
        for r, half in ((24, 9.5), (38, 7)):
            for sign in (-1, 1):
                ox, oy = -math.sin(a) * half * sign, math.cos(a) * half * sign
                pts.append((48 + math.cos(a) * r + ox, 48 + math.sin(a) * r + oy))
        pad.polygon([pts[0], pts[1], pts[3], pts[2]], m)
    m = soften(m, 1.5)
    return subtract(m, pad.ellipse((36, 36, 60, 60)))


@icon("icon_share")
def icon_share(pad):
    a, b, c = (28, 48), (68, 26), (68, 70)
    m = pad.line([a, b], 7)
    pad.line([a, c], 7, m)
    for x, y in (a, b, c):
        pad.ellipse((x - 12, y - 12, x + 12, y + 12), m)
    return m


@icon("icon_leaderboard")
def icon_leaderboard(pad):
    m = pad.mask()
    for box in ((14, 50, 36, 82), (37, 34, 59, 82), (60, 58, 82, 82)):
        pad.rrect(box, 4, m)
    m = soften(m, 1.0)
    pad.polygon(star_points(48, 18, 12, 5.2), m)
    return m


@icon("icon_daily")
def icon_daily(pad):
    m = pad.rrect((20, 48, 76, 82), 6)
    pad.rrect((14, 32, 82, 46), 6, m)
    m = subtract(m, pad.rrect((44, 30, 52, 84), 0))
    # The bow: two loops over the lid.
    pad.arc((36, 24), 9, 0, 360, 6, m)
    pad.arc((60, 24), 9, 0, 360, 6, m)
    pad.ellipse((43, 26, 53, 34), m)
    return m


@icon("icon_hint")
def icon_hint(pad):
    m = pad.ellipse((28, 22, 68, 62))
    pad.polygon([(34, 54), (62, 54), (57, 68), (39, 68)], m)
    m = soften(m, 1.5)
    pad.rrect((38, 70, 58, 76), 3, m)
    pad.rrect((41, 79, 55, 85), 3, m)
    for deg in (-160, -125, -90, -55, -20):
        a = math.radians(deg)
        pad.line([(48 + math.cos(a) * 28, 42 + math.sin(a) * 28), (48 + math.cos(a) * 36, 42 + math.sin(a) * 36)], 5, m)
    # A glint cut out of the glass.
    return subtract(m, pad.arc((48, 42), 12, 190, 250, 4))


@icon("icon_font")
def icon_font(pad):
    m = text_mask(pad, "A", 62, (34, 50))
    return text_mask(pad, "a", 50, (66, 56), m)


@icon("icon_close")
def icon_close(pad):
    m = pad.line([(28, 28), (68, 68)], 12)
    return pad.line([(68, 28), (28, 68)], 12, m)


@icon("icon_back")
def icon_back(pad):
    m = pad.line([(46, 24), (22, 48), (46, 72)], 12)
    return pad.line([(24, 48), (74, 48)], 12, m)


@icon("icon_video")
def icon_video(pad):
    frame = subtract(pad.rrect((12, 20, 84, 76), 16), pad.rrect((19, 27, 77, 69), 10))
    play = soften(pad.polygon([(40, 35), (40, 61), (61, 48)]), 1.2)
    return union(frame, play)


def lock_shape(pad, cx=48, cy=48, k=1.0, opened=False):
    """A padlock; opened, its shackle is lifted clear of the body on the right."""
    def p(x, y):
        return cx + (x - 48) * k, cy + (y - 48) * k
    top = 24 if opened else 36
    m = pad.arc(p(48, top), 15 * k, 180, 360, 8 * k)
    pad.line([p(33, top), p(33, 48)], 8 * k, m)
    pad.line([p(63, top), p(63, 30 if opened else 48)], 8 * k, m)
    x0, y0 = p(22, 44)
    x1, y1 = p(74, 82)
    pad.rrect((x0, y0, x1, y1), 10 * k, m)
    hx, hy = p(48, 59)
    hole = pad.ellipse((hx - 6 * k, hy - 6 * k, hx + 6 * k, hy + 6 * k))
    pad.rrect((hx - 3 * k, hy, hx + 3 * k, hy + 12 * k), 2 * k, hole)
    return subtract(m, hole)


@icon("icon_lock")
def icon_lock(pad):
    return lock_shape(pad)


@icon("icon_check")
def icon_check(pad):
    return pad.line([(22, 50), (40, 68), (74, 30)], 13)


@icon("icon_music")
def icon_music(pad):
    m = pad.mask()
    for cx, cy in ((32, 70), (66, 62)):
        head = Image.new("L", (28 * S, 20 * S), 0)
        ImageDraw.Draw(head).ellipse((0, 0, 28 * S - 1, 20 * S - 1), fill=255)
        head = head.rotate(20, resample=Image.BICUBIC, expand=True)
        m.paste(255, (round(cx * S - head.width / 2), round(cy * S - head.height / 2)), head)
    pad.rrect((38, 24, 45, 70), 2, m)
    pad.rrect((72, 16, 79, 62), 2, m)
    pad.polygon([(38, 24), (79, 14), (79, 28), (38, 38)], m)
    return m


@icon("icon_sound")
def icon_sound(pad):
    m = pad.polygon([(14, 38), (28, 38), (46, 20), (46, 76), (28, 58), (14, 58)])
    m = soften(m, 1.5)
    pad.arc((50, 48), 15, -45, 45, 7, m)
    pad.arc((50, 48), 29, -50, 50, 7, m)
    return m


@icon("icon_home")
def icon_home(pad):
    roof = pad.line([(12, 48), (48, 16), (84, 48)], 10)
    body = pad.polygon([(24, 44), (48, 24), (72, 44), (72, 82), (24, 82)])
    pad.rrect((60, 18, 70, 40), 2, body)
    m = soften(union(roof, body), 1.2)
    return subtract(m, pad.rrect((40, 58, 56, 84), 5))


@icon("icon_classic")
def icon_classic(pad):
    m = pad.mask()
    cells = [("W", 12, 12), ("O", 50, 12), ("R", 12, 50), ("D", 50, 50)]
    for _, x, y in cells:
        pad.rrect((x, y, x + 34, y + 34), 8, m)
    letters = pad.mask()
    for ch, x, y in cells:
        text_mask(pad, ch, 26, (x + 17, y + 17), letters)
    return subtract(m, letters)


@icon("icon_question")
def icon_question(pad):
    return text_mask(pad, "?", 88, (48, 48))


@icon("icon_star")
def icon_star(pad):
    return soften(pad.polygon(star_points(48, 51, 40, 19)), 2.5)


@icon("icon_feedback")
def icon_feedback(pad):
    bubble = pad.rrect((12, 16, 84, 68), 20)
    pad.polygon([(26, 60), (46, 60), (24, 84)], bubble)
    bubble = soften(bubble, 1.2)
    for x in (32, 48, 64):
        bubble = subtract(bubble, pad.ellipse((x - 6, 36, x + 6, 48)))
    return bubble


@sprite("icon_new")
def icon_new():
    # In colour: a tint would swallow its white lettering.
    pad = Pad(112, 56)
    body = pad.rrect((8, 6, 104, 46), 14)
    pad.shadow(body, 3, 3, 0.20)
    pad.gradient(body, mix(CORAL, "#FFFFFF", 0.15), "#F0623F", 6, 48)
    pad.fill(text_mask(pad, "NEW", 25, (56, 26)), "#FFFFFF")
    return pad.result()


# Game ---------------------------------------------------------------------

def gem(size):
    """A faceted cyan gem, facets lit from the upper left."""
    pad = Pad(size, size)
    k = size

    def P(x, y):
        return x * k, y * k
    t = [P(0.28, 0.13), P(0.50, 0.13), P(0.72, 0.13)]
    g = [P(0.07, 0.34), P(0.37, 0.34), P(0.63, 0.34), P(0.93, 0.34)]
    tip = P(0.50, 0.85)
    outline = [g[0], t[0], t[2], g[3], tip]
    body = pad.polygon(outline)
    body = soften(body, 0.012 * k)
    edge = grow(body, max(1.2, 0.035 * k))
    pad.shadow(edge, 0.04 * k, 0.03 * k, 0.25)
    pad.fill(edge, "#0E6A99")
    facets = [
        ([g[0], t[0], g[1]], "#8FE9FA"),
        ([t[0], t[1], g[1]], "#D8FAFF"),
        ([t[1], g[2], g[1]], "#B5F3FF"),
        ([t[1], t[2], g[2]], "#8FE9FA"),
        ([t[2], g[3], g[2]], "#4FD0EE"),
        ([g[0], g[1], tip], "#3CC2E6"),
        ([g[1], g[2], tip], "#22A9D9"),
        ([g[2], g[3], tip], "#1488C0"),
    ]
    for points, colour in facets:
        pad.fill(intersect(pad.polygon(points), body), colour)
    # Facet seams in a lighter line keep the cut readable when small.
    seams = pad.mask()
    w = max(0.6, 0.012 * k)
    for a, b in ((g[0], g[3]), (t[0], g[1]), (g[1], t[1]), (t[1], g[2]), (g[2], t[2]), (g[1], tip), (g[2], tip)):
        pad.line([a, b], w, seams)
    pad.fill(intersect(seams, body), "#FFFFFF", 0.45)
    # A sparkle on the upper left.
    sx, sy, r = 0.31 * k, 0.23 * k, 0.085 * k
    spark = pad.polygon([(sx, sy - r), (sx + r * 0.25, sy - r * 0.25), (sx + r, sy), (sx + r * 0.25, sy + r * 0.25),
                         (sx, sy + r), (sx - r * 0.25, sy + r * 0.25), (sx - r, sy), (sx - r * 0.25, sy - r * 0.25)])
    pad.fill(spark, "#FFFFFF")
    return pad.result()


sprite("diamond")(lambda: gem(96))
sprite("diamond_small")(lambda: gem(48))


@sprite("red_dot")
def red_dot():
    pad = Pad(36, 36)
    pad.fill(pad.ellipse((2, 2, 34, 34)), "#FFFFFF")
    pad.gradient(pad.ellipse((5, 5, 31, 31)), "#FF6A55", "#E8412F", 5, 31)
    return pad.result()


@sprite("badge", border=[33, 37, 33, 31])
def badge():
    pad = Pad(68, 70)
    disc = pad.ellipse((4, 2, 64, 62))
    pad.shadow(disc, 3, 2, 0.20)
    pad.fill(disc, "#FFFFFF")
    pad.gradient(pad.ellipse((8, 6, 60, 58)), mix(CORAL, "#FFFFFF", 0.12), "#F0623F", 6, 58)
    return pad.result()


def star_points(cx, cy, r, inner=None):
    inner = inner if inner is not None else r * 0.5
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


def star(filled):
    pad = Pad(96, 96)
    shape = soften(pad.polygon(star_points(48, 51, 44, 22)), 2.2)
    edge = grow(shape, 3)
    pad.shadow(edge, 3, 2.5, 0.22)
    if filled:
        pad.fill(edge, "#E08A12")
        pad.gradient(shape, "#FFE27A", "#FFB21E", 10, 88)
        inner = soften(pad.polygon(star_points(48, 51, 30, 15)), 2)
        shine = subtract(shape, ImageChops.offset(shape, round(-3 * S), round(5 * S)))
        pad.fill(intersect(shine, pad.rrect((0, 0, 60, 60), 0)), "#FFFFFF", 0.55)
        pad.fill(inner, "#FFFFFF", 0.12)
    else:
        pad.fill(edge, "#C4B9A6")
        pad.gradient(shape, "#DCD3C3", "#ECE6DA", 10, 88)
    return pad.result()


sprite("star")(lambda: star(True))
sprite("star_empty")(lambda: star(False))


def leaf_mask(pad, base, tip, width):
    """A leaf from `base` to `tip`: a lens whose halves swell to `width`."""
    (bx, by), (tx, ty) = base, tip
    length = math.hypot(tx - bx, ty - by)
    ux, uy = (tx - bx) / length, (ty - by) / length
    nx, ny = -uy, ux
    pts = []
    n = 48
    for i in range(n + 1):
        s = i / n
        h = width * math.sin(math.pi * s) ** 0.8 * (1 - 0.25 * s)
        pts.append((bx + ux * length * s + nx * h, by + uy * length * s + ny * h))
    for i in range(n, -1, -1):
        s = i / n
        h = width * math.sin(math.pi * s) ** 0.8 * (1 - 0.25 * s) * 0.92
        pts.append((bx + ux * length * s - nx * h, by + uy * length * s - ny * h))
    return pad.polygon(pts)


def draw_leaf(pad, base, tip, width, light="#6CC784", dark=LEAF_DARK, shadow=True):
    m = leaf_mask(pad, base, tip, width)
    if shadow:
        pad.shadow(m, 2, 2, 0.18)
    ys = [base[1], tip[1]]
    pad.gradient(m, light, dark, min(ys) - width, max(ys) + width)
    # The half away from the light is a shade darker.
    (bx, by), (tx, ty) = base, tip
    far = pad.polygon([(bx, by), (tx, ty), (tx + (ty - by), ty - (tx - bx)), (bx + (ty - by), by - (tx - bx))])
    pad.fill(intersect(m, far), LEAF_DARK, 0.25)
    vein = pad.line([base, (bx + (tx - bx) * 0.82, by + (ty - by) * 0.82)], max(1.0, width * 0.12))
    pad.fill(intersect(vein, grow(m, 1)), "#FFFFFF", 0.5)
    return m


@sprite("leaf")
def leaf():
    pad = Pad(96, 96)
    pad.fill(pad.line([(16, 82), (26, 72)], 5), "#2F8A57")
    draw_leaf(pad, (24, 74), (82, 16), 20)
    return pad.result()


@sprite("title_logo")
def title_logo():
    word = "Wordgrove"
    colours = [LEAF, SUN, CORAL, SKY, TEAL, LAVENDER, CORAL, SUN, LEAF]
    size = 150
    w, h = 900, 300
    pad = Pad(w, h)
    f = font(size)
    probe = ImageDraw.Draw(pad.mask())
    advances = [f.getlength(ch) / S for ch in word]
    kerning = -4
    total = sum(advances) + kerning * (len(word) - 1)
    x = (w - total) / 2
    base_y = 196
    letters = []
    for i, ch in enumerate(word):
        bob = -8 if i % 2 else 4
        angle = (-5, 4, -3, 5, -4, 3, -5, 4, -3)[i]
        glyph = Image.new("L", pad.size, 0)
        ImageDraw.Draw(glyph).text((x * S, (base_y + bob) * S), ch, font=f, fill=255, anchor="ls")
        box = glyph.getbbox()
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        glyph = glyph.rotate(angle, resample=Image.BICUBIC, center=(cx, cy))
        letters.append((glyph, colours[i], box))
        x += advances[i] + kerning
    del probe
    shapes = union(*[g for g, _, _ in letters])
    outline = grow(shapes, 9)
    rim = grow(shapes, 14)
    pad.shadow(rim, 8, 4, 0.30)
    pad.fill(rim, INK)
    pad.fill(outline, "#FFFFFF")
    for glyph, colour, box in letters:
        top, bottom = box[1] / S, box[3] / S
        pad.gradient(glyph, mix(colour, "#FFFFFF", 0.28), mix(colour, "#000000", 0.08), top, bottom)
        # A gloss on the upper part of each letter.
        gloss = intersect(glyph, pad.rrect((0, 0, w, top + (bottom - top) * 0.38), 0))
        pad.fill(gloss, "#FFFFFF", 0.22)
    # A sprout on the second "o": two leaves out of its top.
    o_box = letters[6][2]
    ox, oy = (o_box[0] + o_box[2]) / 2 / S, o_box[1] / S - 8
    stem = pad.line([(ox, oy + 10), (ox + 2, oy - 12)], 7)
    stem_rim = grow(stem, 8)
    leaf_a = leaf_mask(pad, (ox + 2, oy - 10), (ox + 48, oy - 52), 17)
    leaf_b = leaf_mask(pad, (ox + 1, oy - 6), (ox - 38, oy - 36), 13)
    sprout = union(stem, leaf_a, leaf_b)
    pad.fill(union(grow(sprout, 14), stem_rim), INK)
    pad.fill(grow(sprout, 9), "#FFFFFF")
    pad.fill(stem, LEAF_DARK)
    draw_leaf(pad, (ox + 2, oy - 10), (ox + 48, oy - 52), 17, shadow=False)
    draw_leaf(pad, (ox + 1, oy - 6), (ox - 38, oy - 36), 13, shadow=False)
    return trim(pad.result(), 6)


def trim(img, margin):
    box = img.getchannel("A").getbbox()
    x0, y0 = max(box[0] - margin, 0), max(box[1] - margin, 0)
    x1, y1 = min(box[2] + margin, img.width), min(box[3] + margin, img.height)
    return img.crop((x0, y0, x1, y1))


@sprite("highlight_capsule", border=[48, 0, 48, 0])
def highlight_capsule():
    pad = Pad(128, 96)
    pad.fill(pad.rrect((1, 1, 127, 95), 47), "#FFFFFF")
    return pad.result()


@sprite("highlight_end")
def highlight_end():
    pad = Pad(96, 96)
    pad.fill(pad.ellipse((1, 1, 95, 95)), "#FFFFFF")
    return pad.result()


def radial(size, profile):
    """A white sprite whose alpha is profile(distance from centre / radius)."""
    img = Image.new("L", (size, size), 0)
    c = (size - 1) / 2
    r = size / 2
    img.putdata([round(255 * max(0.0, min(1.0, profile(math.hypot(x - c, y - c) / r))))
                 for y in range(size) for x in range(size)])
    out = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    out.putalpha(img)
    return out


@sprite("highlight_glow")
def highlight_glow():
    return radial(128, lambda d: 0.85 * max(0.0, 1 - d * d) ** 2)


@sprite("tip_circle")
def tip_circle():
    pad = Pad(96, 96)
    ring = subtract(pad.ellipse((4, 4, 92, 92)), pad.ellipse((13, 13, 83, 83)))
    return white_sprite(ring, 96, 96)


@sprite("strike", border=[6, 0, 6, 0])
def strike():
    pad = Pad(64, 12)
    return white_sprite(pad.rrect((1, 1, 63, 11), 5), 64, 12)


@sprite("ribbon", border=[100, 56, 100, 36])
def ribbon():
    # In colour (coral for rewards): the folds need their own darker shades.
    pad = Pad(480, 156)
    band = pad.rrect((44, 16, 436, 108), 14)
    tails = pad.mask()
    for side in (1, -1):
        def X(x):
            return x if side == 1 else 480 - x
        tail = pad.polygon([(X(4), 50), (X(92), 50), (X(92), 136), (X(4), 136), (X(28), 93)])
        fold = pad.polygon([(X(44), 108), (X(92), 108), (X(92), 136)])
        tails = union(tails, tail)
        pad.shadow(tail, 6, 5, 0.18)
        pad.gradient(tail, "#F0663F", "#D9512F", 50, 136)
        pad.fill(fold, "#A93C24")
    pad.shadow(band, 7, 6, 0.22)
    pad.gradient(band, "#FF9273", "#F4633F", 16, 108)
    top_rim = subtract(band, ImageChops.offset(band, 0, round(5 * S)))
    pad.fill(top_rim, "#FFFFFF", 0.35)
    bottom_rim = subtract(band, ImageChops.offset(band, 0, round(-5 * S)))
    pad.fill(bottom_rim, "#C9472A", 0.5)
    return pad.result()


@sprite("sunburst")
def sunburst():
    size = 512
    pad = Pad(size, size)
    rays = pad.mask()
    c = size / 2
    n = 18
    for i in range(n):
        a0 = math.radians(i * 360 / n - 5.5)
        a1 = math.radians(i * 360 / n + 5.5)
        pad.polygon([(c, c), (c + math.cos(a0) * c * 1.5, c + math.sin(a0) * c * 1.5),
                     (c + math.cos(a1) * c * 1.5, c + math.sin(a1) * c * 1.5)], rays)
    rays = rays.filter(ImageFilter.GaussianBlur(3 * S)).resize((size, size), Image.LANCZOS)
    fade = radial(size, lambda d: max(0.0, 1 - d) ** 1.4).getchannel("A")
    glow = radial(size, lambda d: 0.9 * max(0.0, 1 - d * 1.6) ** 2).getchannel("A")
    alpha = ImageChops.lighter(ImageChops.multiply(rays, fade).point(lambda v: round(v * 0.8)), glow)
    out = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    out.putalpha(alpha)
    return out


@sprite("confetti")
def confetti():
    pad = Pad(160, 160)
    rnd = random.Random(7)
    colours = [CORAL, SKY, SUN, LEAF, LAVENDER, ROSE, TEAL, GOLD]
    spots = [(26, 30), (80, 18), (132, 34), (50, 72), (112, 80), (22, 118), (76, 126), (136, 128), (96, 50),
             (40, 148)]
    for i, (x, y) in enumerate(spots):
        colour = colours[i % len(colours)]
        kind = i % 3
        if kind == 0:
            w, h = rnd.uniform(18, 24), rnd.uniform(8, 11)
            a = math.radians(rnd.uniform(0, 180))
            pts = [(x + dx * math.cos(a) - dy * math.sin(a), y + dx * math.sin(a) + dy * math.cos(a))
                   for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]
            m = soften(pad.polygon(pts), 0.8)
        elif kind == 1:
            r = rnd.uniform(6, 8)
            m = pad.ellipse((x - r, y - r, x + r, y + r))
        else:
            a = rnd.uniform(0, 360)
            m = pad.arc((x, y), 11, a, a + 150, 6)
        pad.fill(m, colour)
    return pad.result()


def lock_badge(rim, lock, opened):
    """A padlock on a cream disc with a coloured rim; an open one sits a little lower."""
    pad = Pad(128, 128)
    disc = pad.ellipse((12, 6, 116, 110))
    pad.shadow(disc, 4, 3.5, 0.25)
    pad.fill(disc, rim)
    pad.fill(pad.ellipse((19, 13, 109, 103)), CREAM)
    pad.fill(lock_shape(pad, 64, 62 if opened else 58, 0.9, opened=opened), lock)
    return pad.result()


@sprite("lock_overlay")
def lock_overlay():
    return lock_badge(INK, INK, opened=False)


@sprite("unlock_overlay")
def unlock_overlay():
    return lock_badge(LEAF, LEAF_DARK, opened=True)


@sprite("check_mark")
def check_mark():
    pad = Pad(96, 96)
    disc = pad.ellipse((8, 4, 88, 84))
    pad.shadow(disc, 3, 2.5, 0.22)
    pad.fill(disc, "#FFFFFF")
    pad.gradient(pad.ellipse((14, 10, 82, 78)), "#5CC485", LEAF_DARK, 10, 78)
    pad.fill(pad.line([(31, 45), (43, 57), (66, 32)], 9), "#FFFFFF")
    return pad.result()


@sprite("calendar_day", border=[44, 56, 44, 44])
def calendar_day():
    pad = Pad(160, 192)
    whole = pad.rrect((10, 6, 150, 178), 30)
    face = pad.rrect((10, 6, 150, 170), 30)
    pad.shadow(whole, 6, 6, 0.18)
    pad.fill(whole, "#E6DDCB")
    pad.fill(face, "#FFFFFF")
    return pad.result()


# Settings and tutorial ------------------------------------------------------

SWITCH_W, SWITCH_H = 176, 104


def switch(on):
    """A sliding switch: a pill track with a white knob, on the right and green when on."""
    pad = Pad(SWITCH_W, SWITCH_H)
    track = pad.rrect((10, 14, 166, 90), 38)
    pad.shadow(track, 3, 3, 0.16)
    if on:
        pad.gradient(track, mix(LEAF, "#000000", 0.10), mix(LEAF, "#FFFFFF", 0.12), 14, 90)
    else:
        pad.gradient(track, "#C4B9A6", "#DCD3C3", 14, 90)
    # An inner shadow under the top edge reads as a groove.
    hollow = subtract(track, ImageChops.offset(track, 0, 5 * S))
    pad.fill(intersect(hollow.filter(ImageFilter.GaussianBlur(2.5 * S)), track), INK, 0.18)
    # On shows a bar, off a ring, for players who cannot tell the colours apart.
    if on:
        pad.fill(pad.line([(48, 42), (48, 62)], 6), "#FFFFFF", 0.9)
    else:
        pad.fill(subtract(pad.ellipse((118, 42, 138, 62)), pad.ellipse((123, 47, 133, 57))), "#FFFFFF", 0.9)
    cx = 128 if on else 48
    knob = pad.ellipse((cx - 32, 20, cx + 32, 84))
    pad.shadow(knob, 3, 2.5, 0.28)
    pad.gradient(knob, "#FFFFFF", "#EFE9DD", 20, 84)
    return pad.result()


sprite("switch_on")(lambda: switch(True))
sprite("switch_off")(lambda: switch(False))


@sprite("page_dot")
def page_dot():
    pad = Pad(40, 40)
    return white_sprite(pad.ellipse((4, 4, 36, 36)), 40, 40)


# The tutorial's pictures go to their own "Tutorial" sheet, loaded only with the tutorial.
TUTORIAL = []  # (name, function)

TUTORIAL_W, TUTORIAL_H = 640, 560
TUTORIAL_GRID = ["TREEK", "SUNOL", "BLEAF", "MOSSQ", "RAINW"]
TUTORIAL_WORDS = [  # word, first and last cell (row, column), capsule colour
    ("TREE", (0, 0), (0, 3), LEAF),
    ("SUN", (1, 0), (1, 2), SUN),
    ("LEAF", (2, 1), (2, 4), TEAL),
    ("MOSS", (3, 0), (3, 3), LAVENDER),
    ("RAIN", (4, 0), (4, 3), SKY),
]
CELL = 72
GRID_X, GRID_Y = (TUTORIAL_W - 5 * CELL) / 2, 40


def tutorial(name):
    def register(fn):
        TUTORIAL.append((name, fn))
        return fn
    return register


def cell_centre(row, col):
    return GRID_X + (col + 0.5) * CELL, GRID_Y + (row + 0.5) * CELL


def touch(pad, at):
    """A fingertip pressing at `at`: a ring of touch, the finger coming in from the lower right."""
    x, y = at
    pad.fill(pad.ellipse((x - 34, y - 34, x + 34, y + 34)), "#FFFFFF", 0.35)
    ring = subtract(pad.ellipse((x - 34, y - 34, x + 34, y + 34)), pad.ellipse((x - 28, y - 28, x + 28, y + 28)))
    pad.fill(ring, "#FFFFFF", 0.9)
    finger = pad.line([(x + 8, y + 8), (x + 60, y + 80)], 34)
    hand = pad.rrect((x + 40, y + 62, x + 124, y + 150), 36)
    shape = soften(union(finger, hand), 2)
    edge = grow(shape, 4)
    pad.shadow(edge, 6, 5, 0.25)
    pad.fill(edge, INK)
    pad.gradient(shape, "#FFE0C2", "#F4BE95", y, y + 150)
    pad.fill(pad.line([(x + 10, y + 14), (x + 19, y + 27)], 12), "#FFFFFF", 0.55)


def board_card(pad, found, struck, dragging=None):
    """The little board: cream card, letter cells, the capsules of found words, the word list."""
    card = pad.rrect((16, 12, TUTORIAL_W - 16, TUTORIAL_H - 24), 40)
    pad.shadow(card, 8, 9, 0.20)
    pad.fill(card, CREAM)
    cells = pad.mask()
    for r in range(5):
        for c in range(5):
            x, y = GRID_X + c * CELL, GRID_Y + r * CELL
            pad.rrect((x + 3, y + 3, x + CELL - 3, y + CELL - 3), 16, cells)
    pad.fill(cells, "#FFFFFF")
    on_capsule = set()
    for word, (r0, c0), (r1, c1), colour in TUTORIAL_WORDS:
        if word in found or word == dragging:
            # The word under the finger is still a lighter capsule being drawn.
            alpha = 0.92 if word in found else 0.6
            pad.fill(pad.line([cell_centre(r0, c0), cell_centre(r1, c1)], CELL - 14), colour, alpha)
            on_capsule.update((r0, c) for c in range(c0, c1 + 1))
    letters_on, letters_off = pad.mask(), pad.mask()
    for r, row in enumerate(TUTORIAL_GRID):
        for c, ch in enumerate(row):
            text_mask(pad, ch, 40, cell_centre(r, c), letters_on if (r, c) in on_capsule else letters_off)
    pad.fill(letters_off, INK)
    pad.fill(letters_on, "#FFFFFF")
    chip_w, gap, top = 104, 10, GRID_Y + 5 * CELL + 26
    left = (TUTORIAL_W - (5 * chip_w + 4 * gap)) / 2
    for i, (word, _, _, colour) in enumerate(TUTORIAL_WORDS):
        x = left + i * (chip_w + gap)
        pad.fill(pad.rrect((x, top, x + chip_w, top + 56), 28), "#FFFFFF")
        label = text_mask(pad, word, 28, (x + chip_w / 2, top + 28))
        if word in struck:
            pad.fill(label, GREY)
            pad.fill(pad.line([(x + 14, top + 28), (x + chip_w - 14, top + 28)], 5), colour)
        else:
            pad.fill(label, INK)


@tutorial("tutorial_find")
def tutorial_find():
    pad = Pad(TUTORIAL_W, TUTORIAL_H)
    board_card(pad, found={"TREE"}, struck={"TREE"}, dragging="SUN")
    touch(pad, cell_centre(1, 2))
    return pad.result()


@tutorial("tutorial_clear")
def tutorial_clear():
    pad = Pad(TUTORIAL_W, TUTORIAL_H)
    every = {w for w, _, _, _ in TUTORIAL_WORDS}
    board_card(pad, found=every, struck=every)
    # The board done: a check badge on its corner and a few stars around it.
    cx, cy = (GRID_X + 5 * CELL + TUTORIAL_W - 16) / 2, GRID_Y + 56
    disc = pad.ellipse((cx - 46, cy - 46, cx + 46, cy + 46))
    pad.shadow(disc, 4, 4, 0.25)
    pad.fill(disc, "#FFFFFF")
    pad.gradient(pad.ellipse((cx - 38, cy - 38, cx + 38, cy + 38)), "#5CC485", LEAF_DARK, cy - 38, cy + 38)
    pad.fill(pad.line([(cx - 18, cy + 1), (cx - 5, cy + 14), (cx + 20, cy - 13)], 10), "#FFFFFF")
    for sx, sy, r in ((GRID_X - 58, GRID_Y + 50, 22), (GRID_X - 34, GRID_Y + 130, 12), (cx, cy + 96, 14)):
        shape = soften(pad.polygon(star_points(sx, sy, r, r * 0.48)), 0.8)
        pad.fill(grow(shape, 2), "#E08A12")
        pad.fill(shape, GOLD)
    return pad.result()


# ---------------------------------------------------------------- packing

def extrude(img):
    """The sprite with its outermost pixels repeated EXTRUDE times on every side."""
    w, h = img.size
    e = EXTRUDE
    out = Image.new("RGBA", (w + 2 * e, h + 2 * e), (0, 0, 0, 0))
    out.paste(img, (e, e))
    out.paste(img.crop((0, 0, w, 1)).resize((w, e)), (e, 0))
    out.paste(img.crop((0, h - 1, w, h)).resize((w, e)), (e, h + e))
    out.paste(out.crop((e, 0, e + 1, h + 2 * e)).resize((e, h + 2 * e)), (0, 0))
    out.paste(out.crop((w + e - 1, 0, w + e, h + 2 * e)).resize((e, h + 2 * e)), (w + e, 0))
    return out


def pack(images, width):
    """Shelf packing, tallest first; returns {name: (x, y)} and the sheet height.

    "white" goes first, at the sheet's origin: full-screen backgrounds are drawn from it,
    and SDL's software triangles sample a texture far from its origin imprecisely over
    so large an area (they land on other sprites' pixels)."""
    order = sorted(images, key=lambda n: (n != "white", -images[n].height, -images[n].width, n))
    places = {}
    x = y = shelf = 0
    for name in order:
        w = images[name].width + 2 * EXTRUDE + GAP
        h = images[name].height + 2 * EXTRUDE + GAP
        if w > width:
            return None, 0
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + EXTRUDE, y + EXTRUDE)
        x += w
        shelf = max(shelf, h)
    return places, y + shelf


def build(sprites=None, widths=(1024, 2048)):
    """Packs (name, function, border) sprites, the UI's by default, into the narrowest of `widths`."""
    images, borders = {}, {}
    for name, fn, border in SPRITES if sprites is None else sprites:
        if name in images:
            raise SystemExit(f"sprite {name} is drawn twice")
        images[name] = fn()
        if border is not None:
            borders[name] = border
    for width in widths:
        places, height = pack(images, width)
        if places is not None and height <= MAX_SIZE:
            break
    else:
        raise SystemExit("the sprites do not fit a 2048 x 2048 sheet")
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = []
    for name, img in images.items():
        x, y = places[name]
        sheet.paste(extrude(img), (x - EXTRUDE, y - EXTRUDE))
        entry = {"name": name, "rect": [x, y, img.width, img.height]}
        if name in borders:
            entry["border"] = borders[name]
        entries.append(entry)
    return sheet, entries


def write(out, atlas, sheet, entries):
    sheet.save(os.path.join(out, atlas + ".png"), optimize=True)
    with open(os.path.join(out, atlas + ".atlas.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": entries}, f, indent=1)
        f.write("\n")
    print(f"wrote {len(entries)} sprites to {atlas}.png ({sheet.width}x{sheet.height}) in {out}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "Resources"))
    args = parser.parse_args(argv)
    if not os.path.exists(DISPLAY_FONT):
        print(f"missing {DISPLAY_FONT}", file=sys.stderr)
        return 1
    write(args.out, "UI", *build())
    # One picture a row: the sheet is as narrow as a picture.
    write(args.out, "Tutorial", *build([(name, fn, None) for name, fn in TUTORIAL],
                                       widths=(TUTORIAL_W + 2 * EXTRUDE + GAP,)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
