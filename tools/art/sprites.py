"""Hangar, runway, box, currency, button, dialog and effect sprites.

all_sprites() maps each file (relative to assets/) to (svg text, width, height, nine-slice border
[left, bottom, right, top] in px; all zero when the sprite is not meant to be sliced).
"""

import json
import math

from planes import INK, star
from svgkit import (Defs, circle, digits, document, ellipse, group, n, path, polygon, rect, shade)

OUTLINE = "#24304a"
# One colour per runway level 0..8: grey, bronze, silver, gold, emerald, sapphire, amethyst,
# ruby, diamond. Lane arrows are white and tinted with these; goal looks use them too.
RUNWAY_COLORS = ["#9aa5b1", "#d08a4a", "#cfd8e3", "#ffc83d", "#37d67a", "#3f8cff", "#a56bff",
                 "#ff4d6d", "#6ff3ff"]
NO_BORDER = [0, 0, 0, 0]


def _doc(w, h, body, defs=None, border=None):
    return document(w, h, body, defs.items if defs else ()), w, h, border or NO_BORDER


# ---- hangar -------------------------------------------------------------------------------------

def place(lit=False):
    d = Defs()
    fill = d.linear([(0, "#6f86a8"), (1, "#566c8e")])
    body = [rect(8, 14, 184, 180, rx=30, fill="#000000", fill_opacity=0.18),
            rect(8, 8, 184, 180, rx=30, fill=fill, stroke=OUTLINE, stroke_width=4),
            rect(22, 22, 156, 152, rx=20, fill="none", stroke="#8ea3c4", stroke_width=3,
                 stroke_dasharray="14 10")]
    for cx, cy, sx, sy in ((22, 22, 1, 1), (178, 22, -1, 1), (22, 174, 1, -1), (178, 174, -1, -1)):
        body.append(path(f"M{cx} {cy + 26 * sy}V{cy}H{cx + 26 * sx}", stroke="#ffd23f",
                         stroke_width=7, fill="none", stroke_linecap="round", stroke_linejoin="round"))
    body.append(circle(100, 98, 36, fill="none", stroke="#7a91b4", stroke_width=4))
    if lit:
        body.insert(0, rect(0, 0, 200, 200, rx=36, fill="#fff6a0", fill_opacity=0.55))
        body.append(rect(8, 8, 184, 180, rx=30, fill="#fff6a0", fill_opacity=0.25, stroke="#ffe14d",
                         stroke_width=6))
    return _doc(200, 200, body, d)


def background():
    d = Defs()
    sky = d.linear([(0, "#8fd3ff"), (1, "#cdeeff")])
    floor = d.linear([(0, "#56708f"), (1, "#3c5070")])
    body = [rect(0, 0, 1080, 1920, fill=floor), rect(0, 0, 1080, 760, fill=sky),
            path("M0 640Q270 560 540 620T1080 600V760H0Z", fill="#7cc36b"),
            rect(0, 740, 1080, 40, fill="#2d3b55")]
    for y in range(900, 1920, 170):
        body.append(path(f"M0 {y}H1080", stroke="#4a6282", stroke_width=3))
    for x in range(90, 1080, 180):
        body.append(path(f"M{x} 780V1920", stroke="#4a6282", stroke_width=3))
    for x, y, r in ((160, 150, 46), (220, 130, 60), (290, 155, 44), (760, 240, 40), (820, 220, 56), (880, 245, 38)):
        body.append(circle(x, y, r, fill="#ffffff", fill_opacity=0.85))
    return _doc(1080, 1920, body, d)


def sell_bin():
    d = Defs()
    can = d.linear([(0, "#ff8a65"), (1, "#e0483a")], 0, 0, 100, 0)
    body = [ellipse(80, 150, 56, 8, fill="#000000", fill_opacity=0.2),
            path("M30 50H130L118 146Q117 152 110 152H50Q43 152 42 146Z", fill=can, stroke=OUTLINE,
                 stroke_width=4, stroke_linejoin="round"),
            rect(22, 34, 116, 18, rx=8, fill="#ff7a59", stroke=OUTLINE, stroke_width=4),
            rect(64, 20, 32, 16, rx=6, fill="none", stroke=OUTLINE, stroke_width=4),
            path("M60 68L64 136M80 68V136M100 68L96 136", stroke="#b8342a", stroke_width=5,
                 stroke_linecap="round"),
            circle(112, 112, 26, fill="#ffd23f", stroke="#b07a00", stroke_width=4),
            digits("+", 112, 112, 26, "#8a5a00", weight=0.22)]
    return _doc(160, 160, body, d)


# ---- runway -------------------------------------------------------------------------------------

ROAD_W, ROAD_H, ROAD_R, ROAD_BAND = 1040, 560, 220, 72


def road_centre():
    """Centre line of the track loop: straights at y=60 and y=500, half circles of radius 220."""
    x0, x1, y0, y1, r = 300, ROAD_W - 300, 60, ROAD_H - 60, ROAD_R
    return f"M{x0} {y0}H{x1}A{r} {r} 0 0 1 {x1} {y1}H{x0}A{r} {r} 0 0 1 {x0} {y0}Z"


def road():
    c = road_centre()
    body = [path(c, fill="none", stroke="#2d3346", stroke_width=ROAD_BAND + 14),
            path(c, fill="none", stroke="#5b6377", stroke_width=ROAD_BAND),
            path(c, fill="none", stroke="#ffffff", stroke_width=4, stroke_dasharray="26 22",
                 stroke_opacity=0.8)]
    return _doc(ROAD_W, ROAD_H, body)


def strip():
    d = Defs()
    asphalt = d.linear([(0, "#4b5264"), (1, "#3a4052")], 0, 0, 100, 0)
    body = [rect(4, 4, 112, 632, rx=18, fill=asphalt, stroke=OUTLINE, stroke_width=4),
            rect(14, 14, 92, 612, rx=10, fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_opacity=0.7)]
    for y in range(60, 600, 70):
        body.append(rect(56, y, 8, 36, rx=3, fill="#ffffff", fill_opacity=0.85))
    for y in range(30, 620, 60):
        body += [circle(10, y, 3.5, fill="#ffe14d"), circle(110, y, 3.5, fill="#ffe14d")]
    for i, x in enumerate(range(22, 100, 14)):
        body.append(rect(x, 600, 8, 22, fill="#ffffff"))
    return _doc(120, 640, body, d)


def goal(level):
    c = RUNWAY_COLORS[level]
    dark = shade(c, -0.3)
    body = [rect(14, 8, 16, 124, fill="#ffffff", stroke=OUTLINE, stroke_width=3)]
    for k in range(12):
        for j in range(2):
            if (k + j) % 2 == 0:
                body.append(rect(14 + 8 * j, 8 + k * 10.33, 8, 10.33, fill=INK))
    body += [rect(2, 2, 12, 136, rx=5, fill=c, stroke=dark, stroke_width=3),
             rect(30, 2, 12, 136, rx=5, fill=c, stroke=dark, stroke_width=3),
             circle(8, 6, 7, fill=c, stroke=dark, stroke_width=3),
             circle(36, 6, 7, fill=c, stroke=dark, stroke_width=3)]
    for k in range(level):  # one pip per runway level above the first
        body.append(circle(8 if k % 2 == 0 else 36, 26 + (k // 2) * 14, 3.5, fill="#ffffff"))
    return _doc(44, 140, body)


def _plane_glyph(cx=50, cy=22):
    """A small top-view plane outline, nose right, 40 px long."""
    half = [(20, 0), (15, -2.5), (7, -2.5), (-1, -14), (-5, -14), (-1, -2.5), (-13, -2.5), (-17, -8),
            (-20, -8), (-18, 0)]
    pts = half + [(x, -y) for x, y in reversed(half[1:-1])]
    return [(cx + x, cy + y) for x, y in pts]


def lane(full):
    d = Defs()
    body = [rect(3, 3, 94, 38, rx=19, fill="#1e2638", fill_opacity=0.75, stroke="#8ea3c4",
                 stroke_width=3)]
    if full:
        lit = d.linear([(0, "#9dffb0"), (1, "#22c55e")])
        body = [rect(3, 3, 94, 38, rx=19, fill=lit, stroke="#136b35", stroke_width=3),
                polygon(_plane_glyph(), fill="#ffffff", stroke="#136b35", stroke_width=2,
                        stroke_linejoin="round")]
    else:
        body.append(polygon(_plane_glyph(), fill="#8ea3c4", fill_opacity=0.35))
    return _doc(100, 44, body, d)


def lane_arrow():
    body = [path("M6 8L20 20L6 32M18 8L32 20L18 32", stroke="#ffffff", stroke_width=7, fill="none",
                 stroke_linecap="round", stroke_linejoin="round")]
    return _doc(40, 40, body)


# ---- boxes --------------------------------------------------------------------------------------

def gift_box(higher, frame):
    """frame 0 = closed, 1..3 = the "open" animation (lid lifts, flies off, light bursts)."""
    d = Defs()
    if higher:
        base, rib = "#8b5cf6", "#ffd23f"
    else:
        base, rib = "#ef4444", "#ffd23f"
    body_fill = d.linear([(0, shade(base, 0.1)), (1, shade(base, -0.12))])
    ol = shade(base, -0.4)
    o = dict(stroke=ol, stroke_width=4, stroke_linejoin="round")
    out = [ellipse(80, 170, 60, 8, fill="#000000", fill_opacity=0.2)]
    if frame >= 1:
        glow = d.radial([(0, "#fff7b0", 1), (0.6, "#ffe14d", 0.6), (1, "#ffe14d", 0)])
        r = [0, 40, 62, 80][frame]
        out.append(circle(80, 84, r, fill=glow))
    if frame == 3:
        for k in range(8):
            a = k * math.pi / 4
            out.append(path(f"M{n(80 + 30 * math.cos(a))} {n(84 + 30 * math.sin(a))}"
                            f"L{n(80 + 74 * math.cos(a))} {n(84 + 74 * math.sin(a))}",
                            stroke="#fff3a0", stroke_width=7, stroke_linecap="round"))
        out += [star(34, 34, 10, fill="#ffffff"), star(130, 44, 8, fill="#ffffff"),
                star(120, 130, 6, fill="#ffffff")]
    out += [rect(24, 86, 112, 80, rx=8, fill=body_fill, **o),
            rect(70, 86, 20, 80, fill=rib, stroke=ol, stroke_width=3)]
    if higher:
        out.append(star(47, 128, 13, fill="#ffd23f", stroke=ol, stroke_width=2.5))
        out.append(star(113, 128, 13, fill="#ffd23f", stroke=ol, stroke_width=2.5))
    if frame < 3:
        lift, turn = [(0, 0), (14, -8), (36, -16)][frame]
        lid = [rect(16, 64, 128, 26, rx=8, fill=shade(base, 0.06), **o),
               rect(70, 64, 20, 26, fill=rib, stroke=ol, stroke_width=3),
               ellipse(62, 54, 18, 11, fill=rib, stroke=ol, stroke_width=3, transform="rotate(-20 62 54)"),
               ellipse(98, 54, 18, 11, fill=rib, stroke=ol, stroke_width=3, transform="rotate(20 98 54)"),
               circle(80, 60, 8, fill=shade(rib, -0.1), stroke=ol, stroke_width=3)]
        out.append(group(lid, transform=f"translate(0 {-lift}) rotate({turn} 80 77)"))
    return _doc(170, 200, [group(out, transform="translate(5 24)")], d)


# ---- currency and icons -------------------------------------------------------------------------

def coin(size=64):
    d = Defs()
    face = d.linear([(0, "#fff1a8"), (0.5, "#ffcf33"), (1, "#f0a500")])
    k = size / 64.0
    body = [group([circle(32, 33, 29, fill="#b87800"),
                   circle(32, 31, 29, fill=face, stroke="#a86d00", stroke_width=3),
                   circle(32, 31, 21, fill="none", stroke="#ffe57a", stroke_width=3),
                   star(32, 31, 13, fill="#e09a00", stroke="#a86d00", stroke_width=1.5)],
                  transform=f"scale({n(k)})")]
    return _doc(size, size, body, d)


def ruby(size=64):
    k = size / 64.0
    ol = "#7a0f2d"
    body = [group([polygon([(14, 10), (50, 10), (62, 26), (32, 60), (2, 26)], fill="#e11d48",
                           stroke=ol, stroke_width=3, stroke_linejoin="round"),
                   polygon([(14, 10), (50, 10), (42, 26), (22, 26)], fill="#fb7185"),
                   polygon([(2, 26), (22, 26), (32, 60)], fill="#be123c"),
                   polygon([(22, 26), (42, 26), (32, 60)], fill="#f43f5e"),
                   polygon([(18, 14), (28, 14), (22, 22)], fill="#ffffff", fill_opacity=0.8)],
                  transform=f"scale({n(k)})")]
    return _doc(size, size, body)


def icon(kind, color="#ffffff"):
    """White 64x64 pictograms used inside buttons and dialogs."""
    w = dict(stroke=color, stroke_width=6, fill="none", stroke_linecap="round", stroke_linejoin="round")
    f = dict(fill=color)
    if kind == "cart":
        return [path("M6 12H14L22 42H50L56 20H18", **w), circle(25, 52, 5, **f), circle(47, 52, 5, **f)]
    if kind == "ruby":
        return [polygon([(16, 10), (48, 10), (60, 26), (32, 58), (4, 26)], **f),
                polygon([(16, 10), (48, 10), (40, 26), (24, 26)], fill="#000000", fill_opacity=0.15)]
    if kind == "x2":
        return [digits("x2", 32, 30, 36, color, weight=0.2)]
    if kind == "merge":
        return [path("M14 8V20Q14 32 32 38M50 8V20Q50 32 32 38V56", **w),
                path("M21 46L32 57L43 46", **w)]
    if kind == "tasks":
        return [rect(12, 8, 40, 50, rx=6, **w), path("M20 24L25 29L34 20M20 42L25 47L34 38", **w),
                path("M40 26H46M40 44H46", **w)]
    if kind == "calendar":
        return [rect(8, 12, 48, 44, rx=6, **w), path("M8 24H56M20 6V16M44 6V16", **w),
                path("M20 40L28 48L44 32", **w)]
    if kind == "wheel":
        out = [circle(32, 32, 24, **w)]
        for k in range(4):
            a = k * math.pi / 4
            out.append(path(f"M{n(32 + 24 * math.cos(a))} {n(32 + 24 * math.sin(a))}"
                            f"L{n(32 - 24 * math.cos(a))} {n(32 - 24 * math.sin(a))}",
                            stroke=color, stroke_width=4))
        return out + [circle(32, 32, 7, **f), polygon([(26, 2), (38, 2), (32, 12)], **f)]
    if kind == "trophy":
        return [path("M18 8H46V22Q46 40 32 40Q18 40 18 22Z", **f),
                path("M18 14H8Q8 28 20 30M46 14H56Q56 28 44 30", **w),
                path("M32 40V50M20 56H44", **w)]
    if kind == "video":
        return [rect(4, 14, 42, 36, rx=8, **f), polygon([(48, 26), (60, 18), (60, 46), (48, 38)], **f),
                polygon([(20, 22), (34, 32), (20, 42)], fill="#000000", fill_opacity=0.35)]
    if kind == "plus":
        return [path("M32 12V52M12 32H52", **dict(w, stroke_width=10))]
    if kind == "lock":
        return [rect(12, 28, 40, 30, rx=6, **f), path("M20 28V20Q20 8 32 8Q44 8 44 20V28", **w)]
    if kind == "check":
        return [path("M10 34L26 50L54 16", **dict(w, stroke_width=10))]
    if kind == "close":
        return [path("M16 16L48 48M48 16L16 48", **dict(w, stroke_width=10))]
    if kind == "music":
        return [path("M24 48V14L52 8V42", **w), ellipse(18, 48, 9, 7, **f), ellipse(46, 42, 9, 7, **f)]
    if kind == "sound":
        return [polygon([(6, 24), (18, 24), (32, 10), (32, 54), (18, 40), (6, 40)], **f),
                path("M42 22Q48 32 42 42M50 14Q60 32 50 50", **w)]
    if kind == "slash":
        return [path("M8 56L56 8", stroke="#e11d48", stroke_width=9, stroke_linecap="round")]
    if kind == "gear":
        out = []
        for k in range(8):
            a = k * math.pi / 4
            out.append(rect(28, 2, 8, 14, rx=2, transform=f"rotate({n(math.degrees(a))} 32 32)", **f))
        return out + [circle(32, 32, 18, **f), circle(32, 32, 8, fill="#000000", fill_opacity=0.3)]
    raise KeyError(kind)


def icon_svg(kind, size=64, color="#ffffff", outline=True):
    parts = icon(kind, color)
    k = size / 64.0
    body = []
    if outline:
        body.append(group(icon(kind, INK), transform=f"translate({n(1.5 * k)} {n(2.5 * k)}) scale({n(k)})",
                          opacity=0.35))
    body.append(group(parts, transform=f"scale({n(k)})"))
    return _doc(size, size, body)


def round_button(kind, base):
    d = Defs()
    face = d.linear([(0, shade(base, 0.16)), (1, shade(base, -0.08))])
    ol = shade(base, -0.38)
    body = [circle(64, 68, 58, fill=ol),
            circle(64, 62, 58, fill=face, stroke=ol, stroke_width=4),
            path("M22 50Q30 14 74 10", stroke="#ffffff", stroke_width=7, fill="none",
                 stroke_linecap="round", stroke_opacity=0.45),
            group(icon(kind, "#ffffff"), transform="translate(28 26) scale(1.125)")]
    return _doc(128, 128, body, d)


def slice_button(base, w=240, h=100):
    d = Defs()
    face = d.linear([(0, shade(base, 0.14)), (1, shade(base, -0.06))])
    ol = shade(base, -0.38)
    body = [rect(3, 9, w - 6, h - 12, rx=36, fill=ol),
            rect(3, 3, w - 6, h - 14, rx=36, fill=face, stroke=ol, stroke_width=4),
            rect(22, 12, w - 44, 12, rx=6, fill="#ffffff", fill_opacity=0.35)]
    return _doc(w, h, body, d, [44, 44, 44, 44])


def buy_button():
    d = Defs()
    base = "#22c55e"
    face = d.linear([(0, "#7cf0a4"), (1, base)])
    ol = "#11643a"
    body = [rect(4, 16, 372, 130, rx=56, fill=ol),
            rect(4, 4, 372, 130, rx=56, fill=face, stroke=ol, stroke_width=5),
            rect(36, 16, 308, 18, rx=9, fill="#ffffff", fill_opacity=0.35)]
    return _doc(380, 150, body, d, [70, 70, 70, 70])


# ---- dialogs, backdrops and small widgets -------------------------------------------------------

def panel():
    body = [rect(4, 10, 312, 306, rx=48, fill="#1d2a4a", fill_opacity=0.35),
            rect(4, 4, 312, 306, rx=48, fill="#3f63b8", stroke="#22315a", stroke_width=5),
            rect(20, 20, 280, 274, rx=34, fill="#fff7e8"),
            rect(28, 26, 264, 14, rx=7, fill="#ffffff", fill_opacity=0.7)]
    return _doc(320, 320, body, None, [80, 80, 80, 80])


def panel_inner():
    body = [rect(2, 2, 156, 156, rx=24, fill="#f1e2c6", stroke="#d9c39b", stroke_width=4)]
    return _doc(160, 160, body, None, [40, 40, 40, 40])


def title_ribbon():
    d = Defs()
    face = d.linear([(0, "#ffb347"), (1, "#ff7a1a")])
    body = [polygon([(4, 40), (80, 40), (80, 100), (4, 100), (26, 70)], fill="#c2530a"),
            polygon([(556, 40), (480, 40), (480, 100), (556, 100), (534, 70)], fill="#c2530a"),
            rect(40, 6, 480, 84, rx=24, fill=face, stroke="#8a3a06", stroke_width=5),
            rect(60, 14, 440, 12, rx=6, fill="#ffffff", fill_opacity=0.35)]
    return _doc(560, 110, body, d, [110, 20, 110, 20])


def backdrop(alpha):
    """Plain black at `alpha`, stretched over the screen behind a dialog."""
    return _doc(64, 64, [rect(0, 0, 64, 64, fill="#000000", fill_opacity=alpha)])


def edge_bar():
    """Deep navy with a rim, sliced over the parts of a wide or tall window outside the playing area."""
    d = Defs()
    fill = d.linear([(0, "#1f2a44"), (1, "#151c2e")])
    body = [rect(0, 0, 64, 64, fill=fill), rect(3, 3, 58, 58, fill="none", stroke="#2f3e63", stroke_width=3)]
    return _doc(64, 64, body, d, [12, 12, 12, 12])


def toast():
    body = [rect(2, 2, 636, 106, rx=53, fill="#141b2d", fill_opacity=0.82, stroke="#ffffff",
                 stroke_width=3, stroke_opacity=0.5)]
    return _doc(640, 110, body, None, [56, 54, 56, 54])


def counter_panel():
    body = [rect(2, 6, 296, 70, rx=35, fill="#0f1628", fill_opacity=0.55),
            rect(2, 2, 296, 70, rx=35, fill="#1f2b48", fill_opacity=0.85, stroke="#8ea3c4",
                 stroke_width=3)]
    return _doc(300, 80, body, None, [40, 38, 40, 38])


def finger(tap):
    """A gloved hand pointing up-left; fingertip near (32, 18) of the 150 x 190 canvas (tap frame: (36, 24))."""
    o = dict(stroke=OUTLINE, stroke_width=5, stroke_linejoin="round")
    hand = [rect(14, 6, 26, 78, rx=13, fill="#ffffff", **o),
            path("M20 70Q18 56 34 52L88 52Q104 54 104 74L104 106Q102 130 80 134L52 134Q26 130 22 104Z",
                 fill="#ffffff", **o),
            path("M50 56V80M70 56V80M88 58V82", stroke="#c9d3e3", stroke_width=4, stroke_linecap="round"),
            rect(44, 128, 50, 20, rx=6, fill="#3f8cff", **o)]
    body = []
    if tap:
        body += [circle(27, 18, 20, fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.9),
                 circle(27, 18, 10, fill="#ffffff", fill_opacity=0.6)]
        body.append(group(hand, transform="translate(4 6) rotate(-14 27 18)"))
    else:
        body.append(group(hand, transform="rotate(-14 27 18)"))
    return _doc(150, 190, [group(body, transform="translate(8 12)")])


def five_times():
    pts = []
    for k in range(24):
        a = -math.pi / 2 + k * math.pi / 12
        r = 66 if k % 2 == 0 else 54
        pts.append((80 + r * math.cos(a) * 1.0, 70 + r * math.sin(a) * 0.9))
    d = Defs()
    face = d.radial([(0, "#fff3a0"), (1, "#ff9f1a")])
    body = [polygon(pts, fill=face, stroke="#a0520a", stroke_width=4, stroke_linejoin="round"),
            digits("x5", 80, 72, 52, "#ffffff", weight=0.2, outline="#a0320a")]
    return _doc(160, 140, body, d)


def level_badge():
    d = Defs()
    face = d.linear([(0, "#6aa8ff"), (1, "#2f5fd0")])
    body = [circle(65, 69, 58, fill="#1a2f6a"),
            circle(65, 65, 58, fill="#ffd23f", stroke="#1a2f6a", stroke_width=4),
            circle(65, 65, 46, fill=face, stroke="#1a2f6a", stroke_width=3),
            path("M30 48Q40 26 66 22", stroke="#ffffff", stroke_width=6, fill="none",
                 stroke_linecap="round", stroke_opacity=0.45)]
    return _doc(130, 130, body, d)


def level_bar_bg():
    body = [rect(2, 2, 276, 72, rx=30, fill="#1a2340", fill_opacity=0.85, stroke="#8ea3c4", stroke_width=3)]
    return _doc(280, 76, body, None, [32, 32, 32, 32])


def level_bar_fill():
    d = Defs()
    face = d.linear([(0, "#b4ff8a"), (1, "#3fbf2a")])
    body = [rect(0, 0, 263, 64, rx=28, fill=face),
            rect(14, 8, 235, 12, rx=6, fill="#ffffff", fill_opacity=0.45)]
    return _doc(263, 64, body, d, [30, 30, 30, 30])


def red_dot():
    body = [circle(18, 18, 15, fill="#ff3b30", stroke="#ffffff", stroke_width=4),
            circle(14, 13, 4, fill="#ffffff", fill_opacity=0.6)]
    return _doc(36, 36, body)


def sparkle():
    d = Defs()
    g = d.radial([(0, "#ffffff", 1), (0.4, "#fff3a0", 0.8), (1, "#ffd23f", 0)])
    body = [circle(24, 24, 24, fill=g),
            path("M24 2Q27 21 46 24Q27 27 24 46Q21 27 2 24Q21 21 24 2Z", fill="#ffffff")]
    return _doc(48, 48, body, d)


def glow():
    d = Defs()
    g = d.radial([(0, "#fff7c2", 0.95), (0.5, "#ffe14d", 0.45), (1, "#ffd23f", 0)])
    body = [circle(128, 128, 128, fill=g)]
    for k in range(12):
        a = k * math.pi / 6
        body.append(polygon([(128, 128), (128 + 128 * math.cos(a - 0.1), 128 + 128 * math.sin(a - 0.1)),
                             (128 + 128 * math.cos(a + 0.1), 128 + 128 * math.sin(a + 0.1))],
                            fill="#fff7c2", fill_opacity=0.25))
    return _doc(256, 256, body, d)


BUTTONS = [("Shop", "cart", "#ff9f1a"), ("RubyShop", "ruby", "#ec4899"), ("Speed", "x2", "#3f8cff"),
           ("AutoMerge", "merge", "#22c55e"), ("Tasks", "tasks", "#14b8a6"), ("SignIn", "calendar", "#f97316"),
           ("Spin", "wheel", "#a855f7"), ("Career", "trophy", "#eab308"), ("Settings", "gear", "#64748b"),
           ("Video", "video", "#22c55e")]
ICONS = ["cart", "ruby", "x2", "merge", "tasks", "calendar", "wheel", "trophy", "video", "plus", "lock",
         "check", "close", "music", "sound", "slash", "gear"]


def all_sprites():
    out = {
        "Sprites/Hangar/Place.svg": place(False),
        "Sprites/Hangar/PlaceLight.svg": place(True),
        "Sprites/Hangar/Background.svg": background(),
        "Sprites/Hangar/SellBin.svg": sell_bin(),
        "Sprites/Runway/Road.svg": road(),
        "Sprites/Runway/Strip.svg": strip(),
        "Sprites/Runway/LaneEmpty.svg": lane(False),
        "Sprites/Runway/LaneFull.svg": lane(True),
        "Sprites/Runway/LaneArrow.svg": lane_arrow(),
        "Sprites/Currency/Coin.svg": coin(64),
        "Sprites/Currency/CoinBig.svg": coin(128),
        "Sprites/Currency/Ruby.svg": ruby(64),
        "Sprites/Currency/RubyBig.svg": ruby(128),
        "Sprites/Buttons/Buy.svg": buy_button(),
        "Sprites/Buttons/Green.svg": slice_button("#22c55e"),
        "Sprites/Buttons/Blue.svg": slice_button("#3f8cff"),
        "Sprites/Buttons/Orange.svg": slice_button("#ff9f1a"),
        "Sprites/Buttons/Grey.svg": slice_button("#94a3b8"),
        "Sprites/Buttons/Close.svg": _close_button(),
        "Sprites/UI/Panel.svg": panel(),
        "Sprites/UI/PanelInner.svg": panel_inner(),
        "Sprites/UI/TitleRibbon.svg": title_ribbon(),
        "Sprites/UI/BackdropDim.svg": backdrop(0.66),
        "Sprites/UI/BackdropSoft.svg": backdrop(0.4),
        "Sprites/UI/BackdropBlock.svg": backdrop(0.01),
        "Sprites/UI/Toast.svg": toast(),
        "Sprites/UI/EdgeBar.svg": edge_bar(),
        "Sprites/UI/CounterPanel.svg": counter_panel(),
        "Sprites/UI/Finger.svg": finger(False),
        "Sprites/UI/FingerTap.svg": finger(True),
        "Sprites/UI/FiveTimes.svg": five_times(),
        "Sprites/UI/LevelBadge.svg": level_badge(),
        "Sprites/UI/LevelBarBg.svg": level_bar_bg(),
        "Sprites/UI/LevelBarFill.svg": level_bar_fill(),
        "Sprites/UI/RedDot.svg": red_dot(),
        "Sprites/Effects/CoinParticle.svg": coin(40),
        "Sprites/Effects/Sparkle.svg": sparkle(),
        "Sprites/Effects/Glow.svg": glow(),
    }
    for level in range(len(RUNWAY_COLORS)):
        out[f"Sprites/Runway/Goal{level}.svg"] = goal(level)
    for higher, stem in ((False, "GiftBox"), (True, "HigherBox")):
        out[f"Sprites/Box/{stem}.svg"] = gift_box(higher, 0)
        for f in (1, 2, 3):
            out[f"Sprites/Box/{stem}Open{f}.svg"] = gift_box(higher, f)
    for name, kind, color in BUTTONS:
        out[f"Sprites/Buttons/{name}.svg"] = round_button(kind, color)
    for kind in ICONS:
        out[f"Sprites/Icons/{kind.capitalize()}.svg"] = icon_svg(kind)
    out.update(booster_sprites())
    out.update(iap_sprites())
    out.update(daily_sprites())
    return out


# ---- boosters: speed x2 gauge and banner, countdown badge --------------------------------------

def gauge_dial():
    """A half dial, 360 x 200; the needle's pivot sits at (180, 180): red (empty) left, green (full) right."""
    d = Defs()
    face = d.linear([(0, "#2b3a66"), (1, "#17213f")])
    body = [path("M12 184A168 168 0 0 1 348 184Z", fill=face, stroke=OUTLINE, stroke_width=6)]
    colours = ["#ff4d6d", "#ff9f1a", "#ffd23f", "#b4ff8a", "#37d67a"]
    for k, c in enumerate(colours):
        a0 = math.pi + k * math.pi / 5
        a1 = a0 + math.pi / 5
        x0, y0 = 180 + 140 * math.cos(a0), 184 + 140 * math.sin(a0)
        x1, y1 = 180 + 140 * math.cos(a1), 184 + 140 * math.sin(a1)
        body.append(path(f"M{n(x0)} {n(y0)}A140 140 0 0 1 {n(x1)} {n(y1)}", stroke=c, stroke_width=22,
                         fill="none"))
    for k in range(11):
        a = math.pi + k * math.pi / 10
        body.append(path(f"M{n(180 + 110 * math.cos(a))} {n(184 + 110 * math.sin(a))}"
                         f"L{n(180 + 124 * math.cos(a))} {n(184 + 124 * math.sin(a))}",
                         stroke="#ffffff", stroke_width=4, stroke_linecap="round", fill="none"))
    return _doc(360, 200, body, d)


def gauge_needle():
    """A needle pointing up, 40 x 150; its hub (the rotation point) is the bottom centre."""
    d = Defs()
    face = d.linear([(0, "#ffffff"), (1, "#cfd8e3")], x1=0, y1=0, x2=100, y2=0)
    body = [polygon([(20, 4), (30, 128), (10, 128)], fill=face, stroke=OUTLINE, stroke_width=3,
                    stroke_linejoin="round"),
            circle(20, 130, 16, fill="#ff4d6d", stroke=OUTLINE, stroke_width=4)]
    return _doc(40, 150, body, d)


def speed_banner():
    """The wide ribbon of the speed x2 banner, 1080 x 240, with speed streaks."""
    d = Defs()
    face = d.linear([(0, "#6aa8ff"), (1, "#2f5fd0")])
    body = [polygon([(60, 20), (1080, 20), (1020, 220), (0, 220)], fill="#1a2f6a"),
            polygon([(60, 10), (1080, 10), (1020, 210), (0, 210)], fill=face, stroke="#1a2f6a",
                    stroke_width=6, stroke_linejoin="round")]
    for k, (y, w) in enumerate(((50, 260), (100, 380), (150, 220), (180, 300))):
        x = 90 + 40 * k
        body.append(rect(x, y, w, 10, rx=5, fill="#ffffff", fill_opacity=0.35))
    body.append(digits("x2", 820, 110, 110, "#ffd23f", weight=0.22, outline="#8a3a06"))
    return _doc(1080, 240, body, d)


def timer_badge():
    """A dark capsule behind a button's countdown, 150 x 48 (sliced)."""
    body = [rect(2, 4, 146, 42, rx=21, fill="#0f1628", fill_opacity=0.55),
            rect(2, 2, 146, 42, rx=21, fill="#1f2b48", fill_opacity=0.92, stroke="#ffd23f", stroke_width=3)]
    return _doc(150, 48, body, None, [24, 22, 24, 22])


def booster_sprites():
    return {
        "Sprites/UI/GaugeDial.svg": gauge_dial(),
        "Sprites/UI/GaugeNeedle.svg": gauge_needle(),
        "Sprites/UI/SpeedBanner.svg": speed_banner(),
        "Sprites/UI/TimerBadge.svg": timer_badge(),
    }


# ---- ruby shop: product pictures, piles of gems growing with the pack ---------------------------

def _gem(x, y, scale):
    ol = "#7a0f2d"
    return group([polygon([(14, 10), (50, 10), (62, 26), (32, 60), (2, 26)], fill="#e11d48",
                          stroke=ol, stroke_width=3, stroke_linejoin="round"),
                  polygon([(14, 10), (50, 10), (42, 26), (22, 26)], fill="#fb7185"),
                  polygon([(2, 26), (22, 26), (32, 60)], fill="#be123c"),
                  polygon([(22, 26), (42, 26), (32, 60)], fill="#f43f5e"),
                  polygon([(18, 14), (28, 14), (22, 22)], fill="#ffffff", fill_opacity=0.8)],
                 transform=f"translate({n(x - 32 * scale)} {n(y - 30 * scale)}) scale({n(scale)})")


# Gem positions (centre x, centre y, scale) of each pack on a 220 x 220 picture, back to front.
IAP_PILES = [
    [(110, 118, 2.2)],
    [(82, 122, 1.7), (138, 112, 1.8)],
    [(70, 132, 1.5), (150, 132, 1.5), (110, 104, 1.8)],
    [(58, 146, 1.2), (162, 146, 1.2), (84, 120, 1.4), (136, 120, 1.4), (110, 92, 1.6)],
    [(46, 156, 1.1), (110, 160, 1.1), (174, 156, 1.1), (74, 128, 1.2), (146, 128, 1.2), (96, 98, 1.3),
     (126, 84, 1.4)],
    [(40, 164, 1.0), (88, 168, 1.0), (134, 168, 1.0), (180, 164, 1.0), (60, 138, 1.1), (110, 136, 1.1),
     (160, 138, 1.1), (84, 108, 1.2), (136, 108, 1.2), (110, 78, 1.4)],
]


def iap_image(pack):
    """The shop picture of pack 1..6: a glow, a soft shadow and a pile of gems."""
    d = Defs()
    halo = d.radial([(0, "#fff1f5", 0.95), (0.6, "#fda4af", 0.35), (1, "#fda4af", 0)])
    body = [circle(110, 110, 108, fill=halo),
            ellipse(110, 190, 84, 16, fill="#24304a", fill_opacity=0.18)]
    body += [_gem(x, y, k) for x, y, k in IAP_PILES[pack - 1]]
    if pack >= 5:
        body += [star(46, 52, 12, fill="#ffe57a", stroke="#e09a00", stroke_width=2),
                 star(178, 60, 9, fill="#ffe57a", stroke="#e09a00", stroke_width=2)]
    return _doc(220, 220, body, d)


def iap_sprites():
    return {f"IAPImage/Diamonds{k}.svg": iap_image(k) for k in range(1, len(IAP_PILES) + 1)}


# ---- daily sign-in and prize wheel ----------------------------------------------------------------

WHEEL_COLORS = ["#ffd23f", "#3f8cff", "#ff7a1a", "#22c55e", "#ec4899", "#a855f7"]


def wheel(size=760):
    """Six 60-degree sectors; sector i is centred at 120 + 60 i degrees counter-clockwise from +x,
    so a turn of -(30 + 60 i) degrees brings it under a pointer at the top."""
    c = size / 2
    r = c - 26
    d = Defs()
    rim = d.linear([(0, "#ffe58a"), (1, "#d89a12")])
    body = [circle(c, c + 8, c - 4, fill="#000000", fill_opacity=0.2),
            circle(c, c, c - 4, fill=rim, stroke="#8a5a06", stroke_width=6)]
    for i, color in enumerate(WHEEL_COLORS):
        a0 = math.radians(90 + 60 * i)
        a1 = math.radians(150 + 60 * i)
        x0, y0 = c + r * math.cos(a0), c - r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c - r * math.sin(a1)
        shade_id = d.radial([(0, "#ffffff", 0.35), (0.6, color, 1), (1, color, 1)])
        body.append(path(f"M{n(c)} {n(c)}L{n(x0)} {n(y0)}A{n(r)} {n(r)} 0 0 0 {n(x1)} {n(y1)}Z",
                         fill=color, stroke="#ffffff", stroke_width=6, stroke_linejoin="round"))
        body.append(path(f"M{n(c)} {n(c)}L{n(x0)} {n(y0)}A{n(r)} {n(r)} 0 0 0 {n(x1)} {n(y1)}Z",
                         fill=shade_id, fill_opacity=0.35))
    for k in range(24):
        a = math.radians(k * 15)
        body.append(circle(c + (c - 14) * math.cos(a), c - (c - 14) * math.sin(a), 7,
                           fill="#fff7c2" if k % 2 == 0 else "#ffffff", stroke="#8a5a06", stroke_width=2))
    hub = d.linear([(0, "#ffffff"), (1, "#cfd8e3")])
    body += [circle(c, c, 70, fill=hub, stroke=OUTLINE, stroke_width=6),
             circle(c, c, 30, fill="#ffd23f", stroke=OUTLINE, stroke_width=4)]
    return _doc(size, size, body, d)


def wheel_pointer():
    d = Defs()
    face = d.linear([(0, "#ff7a7a"), (1, "#e11d48")])
    body = [polygon([(12, 14), (108, 14), (60, 132)], fill="#7a0f2d"),
            polygon([(12, 8), (108, 8), (60, 126)], fill=face, stroke="#7a0f2d", stroke_width=5,
                    stroke_linejoin="round"),
            circle(60, 34, 14, fill="#ffffff", stroke="#7a0f2d", stroke_width=4)]
    return _doc(120, 140, body, d)


def sign_cell(kind):
    """A day of the calendar: normal, today (warm, lit) or taken (grey)."""
    top, bottom, edge = {"normal": ("#fff4dc", "#f1dcb0", "#d9c39b"),
                         "today": ("#ffe58a", "#ffb347", "#e07b00"),
                         "taken": ("#e2e8f0", "#b8c2cf", "#94a3b8")}[kind]
    d = Defs()
    face = d.linear([(0, top), (1, bottom)])
    body = [rect(4, 10, 152, 146, rx=26, fill="#000000", fill_opacity=0.15),
            rect(4, 4, 152, 146, rx=26, fill=face, stroke=edge, stroke_width=5)]
    return _doc(160, 160, body, d, [44, 44, 44, 44])


def daily_sprites():
    return {
        "Sprites/Daily/Wheel.svg": wheel(),
        "Sprites/Daily/WheelPointer.svg": wheel_pointer(),
        "Sprites/Daily/SignCell.svg": sign_cell("normal"),
        "Sprites/Daily/SignCellToday.svg": sign_cell("today"),
        "Sprites/Daily/SignCellTaken.svg": sign_cell("taken"),
    }


def _close_button():
    d = Defs()
    face = d.linear([(0, "#ff7a7a"), (1, "#e11d48")])
    body = [circle(44, 47, 38, fill="#7a0f2d"),
            circle(44, 43, 38, fill=face, stroke="#7a0f2d", stroke_width=4),
            group(icon("close"), transform="translate(22 21) scale(0.69)")]
    return _doc(88, 88, body, d)


def data_files():
    road = {"width": ROAD_W, "height": ROAD_H, "band": ROAD_BAND, "radius": ROAD_R,
            "centre": road_centre(),
            "note": "centre line of Road.svg in its own pixels, y down; clockwise from the top-left"}
    return {
        "Sprites/Runway/RunwayColors.json": json.dumps({"colors": RUNWAY_COLORS}, indent=1) + "\n",
        "Sprites/Runway/RoadGeometry.json": json.dumps(road, indent=1) + "\n",
    }
