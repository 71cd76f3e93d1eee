"""The 41 plane levels in side view ("plane00".."plane40") and top view ("planetop00".."planetop40").

Seven tiers of six levels (the last tier has five): prop trainer, biplane, twin-prop, jet fighter,
airliner, supersonic, space plane. Tier sets the silhouette, size and colour family; the level inside
a tier shifts the hue and adds trim (stripe, tail star, nose colour, second stripe, wingtips). Every
plane carries its level number in a round badge. Side views face right; top views point their nose
right (+x), so a heading angle of atan2(dy, dx) needs no offset.
"""

from svgkit import (Defs, circle, digits, document, ellipse, group, hsl, n, path, polygon, rect,
                    shade)

LEVELS = 41
TIER_SIZE = 6
TIER_NAMES = ["prop trainer", "biplane", "twin-prop", "jet", "airliner", "supersonic", "space plane"]
INK = "#1d2440"
GLASS = "#9fe3ff"
METAL = "#aab4c3"
DARK = "#39404f"


def tier_of(index):
    return min(index // TIER_SIZE, 6)


def palette(index):
    """Body, accent and badge colours of a level (0-based index)."""
    t, s = tier_of(index), index - tier_of(index) * TIER_SIZE
    table = [  # base hue, hue step, saturation, lightness start, accent
        (352, 6, 0.78, 0.60, "#fff4d6"),
        (40, 4, 0.90, 0.58, "#e63946"),
        (92, 8, 0.62, 0.52, "#ffd23f"),
        (176, 6, 0.70, 0.48, "#ff8c2a"),
        (216, 5, 0.72, 0.56, "#ffc93c"),
        (270, 7, 0.58, 0.56, "#f4f1ff"),
        (222, 0, 0.14, 0.86, "#ffcc33"),
    ]
    h0, step, sat, l0, accent = table[t]
    body = hsl(h0 + step * s, sat, l0 - 0.025 * s)
    if t == 6:
        body = hsl([215, 190, 262, 320, 45][min(s, 4)], 0.32, 0.84)
    if t == 6:
        accent = hsl(48 - 8 * s, 0.95, 0.55) if s < 4 else "#ffd700"
    ring = shade(hsl(h0 + step * 2, sat, l0 - 0.05), -0.12)
    if t == 6:
        ring = "#c99700"
    return {"body": body, "light": shade(body, 0.14), "dark": shade(body, -0.14),
            "outline": shade(body, -0.36, -0.1), "accent": accent, "ring": ring, "tier": t, "sub": s}


def badge(cx, cy, r, level, ring):
    """Round level badge: white disc, tier-coloured ring, dark stroke-font number."""
    s = str(level)
    height = r * (1.0 if len(s) == 1 else 0.86)
    return "".join([
        circle(cx + r * 0.08, cy + r * 0.12, r, fill="#000000", fill_opacity=0.22),
        circle(cx, cy, r, fill=ring),
        circle(cx, cy, r * 0.8, fill="#ffffff"),
        digits(s, cx, cy, height, INK, weight=0.2),
    ])


def star(cx, cy, r, **kw):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, **kw)


# ---- side views: each draws into a 200-wide design box, nose at the right ----------------------

def _flame(x, y, h, lng, defs):
    g = defs.linear([(0, "#fff3a0"), (0.5, "#ffae2a"), (1, "#ff5a1f")], 100, 0, 0, 0)
    return path(f"M{n(x)} {n(y - h / 2)}Q{n(x - lng * 0.6)} {n(y - h / 2)} {n(x - lng)} {n(y)}"
                f"Q{n(x - lng * 0.6)} {n(y + h / 2)} {n(x)} {n(y + h / 2)}Z", fill=g)


def side_prop(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.55, p["body"]), (1, p["dark"])])
    out = [
        path("M14 50L10 16Q11 11 17 13L48 46Z", fill=p["body"], **o),
        ellipse(30, 53, 20, 4.5, fill=p["dark"], **o),
        path("M134 68L138 84", stroke=p["outline"], stroke_width=4),
        circle(138, 86, 8, fill=DARK, **o), circle(138, 86, 3, fill=METAL),
        circle(20, 62, 4, fill=DARK, **o),
        path("M10 48Q40 42 70 40L150 38Q178 38 186 52Q186 64 172 68L80 70Q40 68 10 56Z", fill=body, **o),
        path("M108 40Q124 22 150 27Q158 30 162 39Z", fill=GLASS, **o),
        path("M118 36Q128 28 142 29", stroke="#ffffff", stroke_width=3, fill="none", stroke_linecap="round"),
        ellipse(106, 60, 42, 5.5, fill=p["dark"], **o),
    ]
    return out, {"stripe": "M14 53Q70 56 180 57", "nose": "M170 40Q184 44 186 52Q186 64 172 68Z",
                 "tail": (22, 30), "tip": (66, 60),
                 "front": [ellipse(192, 53, 4, 32, fill="#5b6272", fill_opacity=0.35),
                           rect(189.5, 24, 5, 58, rx=2.5, fill="#5b6272", **o),
                           ellipse(188, 53, 7, 8, fill=METAL, **o)]}, 100


def side_biplane(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.55, p["body"]), (1, p["dark"])])
    out = [
        path("M14 52L12 20Q14 15 20 17L46 48Z", fill=p["body"], **o),
        ellipse(30, 57, 18, 4, fill=p["dark"], **o),
        path("M120 72L130 92M142 72L130 92", stroke=p["outline"], stroke_width=3.5, fill="none"),
        circle(130, 94, 9, fill=DARK, **o), circle(130, 94, 3.5, fill=METAL),
        path("M16 60L10 70", stroke=p["outline"], stroke_width=3, stroke_linecap="round"),
        rect(76, 64, 84, 8, rx=4, fill=p["dark"], **o),
        path("M12 52Q50 44 80 42L162 42Q178 42 180 50L180 66Q178 72 162 72L80 72Q45 70 12 60Z", fill=body, **o),
        circle(116, 36, 7, fill="#8a5a3a", **o),
        path("M109 34H123", stroke=INK, stroke_width=3, stroke_linecap="round"),
        ellipse(116, 43, 12, 3.2, fill=DARK),
        path("M126 42L130 32", stroke=GLASS, stroke_width=3, stroke_linecap="round"),
        path("M88 26V64M152 26V64M108 26L116 42", stroke=METAL, stroke_width=3, fill="none"),
        rect(70, 18, 94, 9, rx=4.5, fill=p["dark"], **o),
    ]
    return out, {"stripe": "M16 56Q70 58 176 58", "nose": "M164 42H172V72H164Z", "tail": (24, 34),
                 "tip": (150, 22),
                 "front": [rect(176, 44, 10, 26, rx=3, fill=METAL, **o),
                           ellipse(193, 57, 4, 36, fill="#5b6272", fill_opacity=0.35),
                           rect(190.5, 26, 5, 62, rx=2.5, fill="#5b6272", **o),
                           ellipse(189, 57, 5, 7, fill=p["accent"], **o)]}, 106


def side_twin(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.55, p["body"]), (1, p["dark"])])
    out = [
        path("M12 44L6 12Q7 8 13 9L42 42Z", fill=p["body"], **o),
        path("M120 68L120 82", stroke=p["outline"], stroke_width=4),
        circle(120, 86, 7, fill=DARK, **o), circle(120, 86, 2.8, fill=METAL),
        path("M172 66L172 80", stroke=p["outline"], stroke_width=3.5),
        circle(172, 84, 5.5, fill=DARK, **o),
        path("M8 44Q40 40 70 40L160 40Q186 40 194 54Q190 66 170 68L60 68Q30 66 8 52Z", fill=body, **o),
        ellipse(14, 11, 17, 3.5, fill=p["dark"], **o),
        path("M168 44Q182 44 188 51L170 51Z", fill=GLASS, **o),
        ellipse(110, 60, 44, 5, fill=p["dark"], **o),
        path("M92 53L150 53Q160 55 160 61Q160 67 150 68L100 68Z", fill=p["light"], **o),
    ]
    out += [circle(x, 50, 4, fill=GLASS, **o) for x in range(70, 160, 14)]
    return out, {"stripe": "M12 56Q80 60 190 58", "nose": "M180 42Q192 48 194 54Q190 66 176 68Z",
                 "tail": (20, 28), "tip": (70, 60),
                 "front": [ellipse(164, 61, 4, 22, fill="#5b6272", fill_opacity=0.35),
                           rect(162, 42, 4, 38, rx=2, fill="#5b6272", **o),
                           ellipse(161, 61, 4, 5, fill=METAL, **o)]}, 96


def side_jet(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.55, p["body"]), (1, p["dark"])])
    glass = defs.linear([(0, "#e4f8ff"), (1, "#57b8e6")])
    out = [
        _flame(26, 49, 12, 24, defs),
        rect(20, 42, 12, 14, rx=3, fill=DARK, **o),
        path("M36 40L22 8L38 8L76 38Z", fill=p["body"], **o),
        path("M30 40L70 36L140 36Q172 38 199 50Q172 58 140 60L50 60L30 56Z", fill=body, **o),
        ellipse(46, 56, 22, 3.5, fill=p["dark"], **o),
        path("M96 44L118 44L118 54L100 54Z", fill=DARK),
        path("M126 37Q146 20 170 41Z", fill=glass, **o),
        path("M68 52L128 50L98 59L64 59Z", fill=p["dark"], **o),
    ]
    return out, {"stripe": "M34 49Q110 50 180 50", "nose": "M174 42Q188 46 199 50Q188 55 174 58Z",
                 "tail": (36, 22), "tip": (70, 56), "front": []}, 80


def side_airliner(p, o, defs):
    body = defs.linear([(0, "#ffffff"), (0.5, "#eef2f8"), (1, "#c9d2e0")])
    out = [
        path("M120 60L120 76", stroke=DARK, stroke_width=3.5),
        circle(116, 80, 5.5, fill=DARK, **o), circle(125, 80, 5.5, fill=DARK, **o),
        path("M178 56L178 74", stroke=DARK, stroke_width=3),
        circle(178, 78, 4.5, fill=DARK, **o),
        path("M14 34L6 2L22 2L54 32Z", fill=p["body"], **o),
        path("M8 38Q20 30 40 30L170 30Q190 30 197 44Q194 56 176 58L40 58Q22 56 8 46Z", fill=body, **o),
        ellipse(26, 45, 18, 3, fill=p["dark"], **o),
        path("M182 36L191 38L193 42L182 42Z", fill=INK),
        ellipse(112, 52, 42, 4, fill="#c0c8d6", **o),
        path("M98 56L132 56Q138 61 132 66L98 66Q94 61 98 56Z", fill=p["light"], **o),
        ellipse(134, 61, 2.5, 5, fill=DARK),
    ]
    out += [circle(x, 39, 2.6, fill=INK) for x in range(48, 172, 9)]
    out += [path("M20 48Q100 50 194 47", stroke=p["body"], stroke_width=4, fill="none")]
    return out, {"stripe": "M22 52Q100 54 190 51", "nose": None, "tail": (22, 18), "tip": (72, 52),
                 "front": []}, 88


def side_supersonic(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.55, p["body"]), (1, p["dark"])])
    out = [
        _flame(36, 56, 7, 20, defs),
        path("M96 60V70", stroke=DARK, stroke_width=3),
        circle(96, 73, 4.5, fill=DARK, **o),
        path("M168 48V68", stroke=DARK, stroke_width=2.5), circle(168, 71, 3.5, fill=DARK, **o),
        path("M18 38L14 6Q18 3 22 8L60 36Z", fill=p["body"], **o),
        path("M12 38L40 34L170 34Q186 36 199 46Q186 47 170 46L40 46L12 42Z", fill=body, **o),
        path("M50 46L150 44L170 46L150 51L72 55L50 52Z", fill=p["dark"], **o),
        rect(36, 52, 60, 8, rx=2, fill=METAL, **o),
        path("M170 37L182 39L182 41L170 41Z", fill=INK),
    ]
    out += [circle(x, 39, 1.8, fill=INK) for x in range(52, 166, 8)]
    return out, {"stripe": "M16 42Q100 43 194 45", "nose": "M176 35Q190 39 199 46Q188 47 176 46Z",
                 "tail": (26, 22), "tip": (150, 48), "front": []}, 76


def side_space(p, o, defs):
    body = defs.linear([(0, "#ffffff"), (0.6, p["body"]), (1, shade(p["body"], -0.2))])
    out = [
        _flame(20, 40, 10, 20, defs), _flame(20, 54, 10, 20, defs),
        rect(12, 34, 14, 12, rx=3, fill=DARK, **o), rect(12, 48, 14, 12, rx=3, fill=DARK, **o),
        path("M30 30L18 2L36 2L76 30Z", fill=p["body"], **o),
        path("M24 30L150 30Q186 32 197 56Q190 70 160 72L24 72Z", fill=body, **o),
        path("M24 63L172 63Q188 62 196 58Q190 70 160 72L24 72Z", fill="#2b2f3c"),
        path("M184 38Q194 46 197 56Q194 60 190 60Q186 48 180 42Z", fill="#2b2f3c"),
        path("M164 38L178 40L182 46L166 46Z", fill=INK),
        ellipse(48, 32, 22, 5, fill="#e8ecf4", **o),
        path("M60 40H150M60 50H150", stroke="#c3cad8", stroke_width=1.5),
        path("M56 64L150 62L122 74L40 76Z", fill="#2b2f3c", **o),
    ]
    return out, {"stripe": "M28 56Q100 57 186 55", "nose": None, "tail": (32, 18), "tip": (44, 72),
                 "front": []}, 80


SIDE = [side_prop, side_biplane, side_twin, side_jet, side_airliner, side_supersonic, side_space]


def side_size(index):
    t, s = tier_of(index), index - tier_of(index) * TIER_SIZE
    return 180 + 11 * t + 2 * s


def side_svg(index):
    p = palette(index)
    defs = Defs()
    width = side_size(index)
    margin = 6
    scale = (width - 2 * margin) / 200.0
    sw = 3.0 / scale
    o = {"stroke": p["outline"], "stroke_width": sw, "stroke_linejoin": "round"}
    parts, anchors, h0 = SIDE[p["tier"]](p, o, defs)
    height = round(h0 * scale + 2 * margin)
    trim = []
    s = p["sub"]
    if s >= 1:
        trim.append(path(anchors["stripe"], stroke=p["accent"], stroke_width=4.5, fill="none",
                         stroke_linecap="round"))
    if s >= 4:
        trim.append(path(anchors["stripe"], stroke=p["accent"], stroke_width=1.8, fill="none",
                         transform="translate(0 6)", stroke_linecap="round"))
    if s >= 3 and anchors["nose"]:
        trim.append(path(anchors["nose"], fill=p["accent"], **o))
    if s >= 2:
        tx, ty = anchors["tail"]
        trim.append(star(tx, ty, 7 if s < 5 else 9, fill=p["accent"] if s < 5 else "#ffd700",
                         stroke=p["outline"], stroke_width=sw * 0.6, stroke_linejoin="round"))
    if s >= 5 or (p["tier"] == 6 and s >= 4):
        x, y = anchors["tip"]
        trim.append(circle(x, y, 3.5, fill="#ffd700", stroke=p["outline"], stroke_width=sw * 0.6))
    art = group(parts + trim + anchors["front"],
                transform=f"translate({n(margin)} {n(margin)}) scale({n(scale)})")
    r = 27
    b = badge(margin + r, height - margin - r, r, index + 1, p["ring"])
    return document(width, height, [art, b], defs.items), width, height


# ---- top views: 200 x 200 design box, nose right, centre (100, 100) ----------------------------

def mirror(points):
    return [(x, 200 - y) for x, y in reversed(points)]


def top_prop(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.5, p["body"]), (1, p["dark"])])
    out = [
        rect(98, 18, 36, 164, rx=14, fill=p["body"], **o),
        rect(22, 72, 22, 56, rx=9, fill=p["dark"], **o),
        path("M20 100Q30 91 60 90L150 91Q180 93 186 100Q180 107 150 109L60 110Q30 109 20 100Z", fill=body, **o),
        rect(14, 97, 32, 6, rx=3, fill=p["dark"], **o),
        ellipse(140, 100, 16, 7, fill=GLASS, **o),
        ellipse(192, 100, 3, 28, fill="#5b6272", fill_opacity=0.35),
        ellipse(189, 100, 6, 6, fill=METAL, **o),
    ]
    return out, {"badge": (116, 48), "tips": [(116, 24), (116, 176)], "stripe": "M24 100H176"}


def top_biplane(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.5, p["body"]), (1, p["dark"])])
    out = [
        rect(22, 72, 20, 56, rx=8, fill=p["dark"], **o),
        path("M14 100Q30 90 60 89L160 89Q178 90 180 100Q178 110 160 111L60 111Q30 110 14 100Z", fill=body, **o),
        rect(12, 97, 30, 6, rx=3, fill=p["dark"], **o),
        rect(94, 12, 38, 176, rx=10, fill=p["body"], **o),
        circle(104, 40, 2.5, fill=METAL), circle(104, 160, 2.5, fill=METAL),
        circle(122, 40, 2.5, fill=METAL), circle(122, 160, 2.5, fill=METAL),
        circle(80, 100, 8, fill="#8a5a3a", **o),
        rect(176, 88, 10, 24, rx=3, fill=METAL, **o),
        ellipse(193, 100, 3, 34, fill="#5b6272", fill_opacity=0.35),
        ellipse(190, 100, 5, 5, fill=p["accent"], **o),
    ]
    return out, {"badge": (113, 62), "tips": [(113, 20), (113, 180)], "stripe": "M20 100H70"}


def top_twin(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.5, p["body"]), (1, p["dark"])])
    out = [rect(96, 14, 30, 172, rx=10, fill=p["body"], **o)]
    for y in (58, 142):
        out += [ellipse(120, y, 32, 9, fill=p["light"], **o),
                ellipse(154, y, 3, 24, fill="#5b6272", fill_opacity=0.35),
                ellipse(152, y, 4, 4, fill=METAL, **o)]
    out += [
        rect(14, 66, 24, 68, rx=9, fill=p["dark"], **o),
        path("M8 100Q20 91 50 90L160 90Q188 92 196 100Q188 108 160 110L50 110Q20 109 8 100Z", fill=body, **o),
        path("M178 94Q188 96 190 100Q188 104 178 106Z", fill=GLASS, **o),
    ]
    return out, {"badge": (111, 35), "tips": [(111, 20), (111, 180)], "stripe": "M12 100H170"}


def top_jet(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.5, p["body"]), (1, p["dark"])])
    glass = defs.linear([(0, "#e4f8ff"), (1, "#57b8e6")])
    wing = [(132, 92), (70, 92), (40, 24), (60, 24)]
    stab = [(52, 94), (26, 94), (14, 64), (26, 64)]
    out = [
        _flame(26, 100, 14, 22, defs),
        polygon(wing, fill=p["body"], **o), polygon(mirror(wing), fill=p["body"], **o),
        polygon(stab, fill=p["dark"], **o), polygon(mirror(stab), fill=p["dark"], **o),
        path("M22 92L40 89L150 89Q182 93 199 100Q182 107 150 111L40 111L22 108Z", fill=body, **o),
        ellipse(152, 100, 18, 6.5, fill=glass, **o),
    ]
    return out, {"badge": (78, 62), "tips": [(50, 26), (50, 174)], "stripe": "M30 100H130"}


def top_airliner(p, o, defs):
    body = defs.linear([(0, "#ffffff"), (0.5, "#eef2f8"), (1, "#c9d2e0")])
    wing = [(130, 94), (98, 94), (62, 10), (76, 10)]
    stab = [(44, 95), (24, 95), (8, 62), (16, 62)]
    out = [polygon(wing, fill="#d6dce8", **o), polygon(mirror(wing), fill="#d6dce8", **o)]
    for y in (60, 140):
        out += [ellipse(108, y, 15, 6, fill=p["light"], **o), ellipse(122, y, 2, 5, fill=DARK)]
    out += [
        polygon(stab, fill=p["body"], **o), polygon(mirror(stab), fill=p["body"], **o),
        path("M6 100Q10 93 30 92L170 92Q194 93 199 100Q194 107 170 108L30 108Q10 107 6 100Z", fill=body, **o),
        path("M6 100L44 100", stroke=p["body"], stroke_width=5, stroke_linecap="round"),
        path("M186 95Q192 97 193 100Q192 103 186 105", stroke=INK, stroke_width=2.5, fill="none"),
    ]
    return out, {"badge": (94, 38), "tips": [(70, 12), (70, 188)], "stripe": "M40 100H180"}


def top_supersonic(p, o, defs):
    body = defs.linear([(0, p["light"]), (0.5, p["body"]), (1, p["dark"])])
    out = [
        _flame(34, 70, 8, 18, defs), _flame(34, 130, 8, 18, defs),
        path("M162 96C124 90 72 64 44 26L26 26L30 96Z", fill=p["body"], **o),
        path("M162 104C124 110 72 136 44 174L26 174L30 104Z", fill=p["body"], **o),
        rect(34, 64, 44, 12, rx=3, fill=METAL, **o), rect(34, 124, 44, 12, rx=3, fill=METAL, **o),
        path("M8 100L22 95L170 95Q190 97 199 100Q190 103 170 105L22 105Z", fill=body, **o),
        rect(10, 98, 40, 4, rx=2, fill=p["dark"]),
    ]
    return out, {"badge": (62, 52), "tips": [(34, 28), (34, 172)], "stripe": "M24 100H160"}


def top_space(p, o, defs):
    body = defs.linear([(0, "#ffffff"), (0.5, p["body"]), (1, shade(p["body"], -0.2))])
    wing = [(134, 90), (22, 90), (22, 22), (44, 22)]
    out = [
        _flame(16, 88, 10, 16, defs), _flame(16, 112, 10, 16, defs), _flame(14, 100, 10, 18, defs),
        polygon(wing, fill="#e3e7ef", **o), polygon(mirror(wing), fill="#e3e7ef", **o),
        path("M134 90L44 22", stroke="#2b2f3c", stroke_width=7, stroke_linecap="round"),
        path("M134 110L44 178", stroke="#2b2f3c", stroke_width=7, stroke_linecap="round"),
        path("M16 82L130 80Q182 84 197 100Q182 116 130 120L16 118Z", fill=body, **o),
        path("M176 92Q190 95 192 100Q190 105 176 108Z", fill=INK),
        path("M50 90H140M50 110H140", stroke="#c3cad8", stroke_width=1.5),
        rect(16, 97, 44, 6, rx=3, fill=p["body"], **o),
    ]
    return out, {"badge": (64, 50), "tips": [(32, 26), (32, 174)], "stripe": "M20 100H170"}


TOP = [top_prop, top_biplane, top_twin, top_jet, top_airliner, top_supersonic, top_space]


def top_size(index):
    t, s = tier_of(index), index - tier_of(index) * TIER_SIZE
    return round(150 + 8 * t + 1.5 * s)


def top_svg(index):
    p = palette(index)
    defs = Defs()
    size = top_size(index)
    margin = 4
    scale = (size - 2 * margin) / 200.0
    sw = 3.0 / scale
    o = {"stroke": p["outline"], "stroke_width": sw, "stroke_linejoin": "round"}
    parts, anchors = TOP[p["tier"]](p, o, defs)
    s = p["sub"]
    trim = []
    if s >= 1:
        trim.append(path(anchors["stripe"], stroke=p["accent"], stroke_width=5, stroke_linecap="round"))
    if s >= 4:
        trim += [circle(x, y, 5, fill=p["accent"], stroke=p["outline"], stroke_width=sw * 0.6)
                 for x, y in anchors["tips"]]
    art = group(parts + trim, transform=f"translate({n(margin)} {n(margin)}) scale({n(scale)})")
    bx, by = anchors["badge"]
    r = 21
    b = badge(margin + bx * scale, margin + by * scale, r, index + 1, p["ring"])
    return document(size, size, [art, b], defs.items), size, size


# ---- the program's icon: a level-19 jet climbing over a sky tile ------------------------------

def icon_svg(size=256):
    """The desktop icon: a rounded sky tile with a side-view jet (no level badge), size x size."""
    index = 18
    p = palette(index)
    defs = Defs()
    sky = defs.linear([(0, "#8fd3ff"), (0.6, "#3f8cff"), (1, "#2a5fc2")])
    ground = defs.linear([(0, "#5cc27a"), (1, "#2f8a4c")])
    plane_scale = 1.18
    sw = 3.0 / plane_scale
    o = {"stroke": p["outline"], "stroke_width": sw, "stroke_linejoin": "round"}
    parts, anchors, h0 = SIDE[p["tier"]](p, o, defs)
    art = group(parts + anchors["front"],
                transform=f"translate(124 132) rotate(-14) scale({n(plane_scale)}) translate(-100 {n(-h0 / 2)})")
    body = [
        rect(8, 8, 240, 240, rx=44, fill=sky, stroke="#24304a", stroke_width=6),
        path("M14 196Q80 170 128 182Q186 196 242 176L242 204Q242 242 204 242L52 242Q14 242 14 204Z",
             fill=ground),
        circle(196, 62, 22, fill="#ffe27a", stroke="#24304a", stroke_width=3),
        art,
    ]
    inner = document(256, 256, body, defs.items)
    return inner.replace('width="256" height="256"', f'width="{size}" height="{size}"', 1)
