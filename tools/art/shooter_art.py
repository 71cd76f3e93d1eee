"""The arcade shooter's sprites: ship, enemies, shots, beam, explosion frames, health bar,
space backdrop and the weapon buttons.

Sizes are the pixels they cover on a 1080x1920 screen under the shooter's camera (177.8 px per
world unit); the scene draws them at scale 0.5625. Noses point up (+y up the screen); enemies are
turned 180 degrees in the scene, so they face down. all_sprites() maps file -> (svg, w, h, border).
"""

import math

from svgkit import Defs, circle, document, ellipse, group, n, path, polygon, rect, shade

INK = "#24304a"
NO_BORDER = [0, 0, 0, 0]


def _doc(w, h, body, defs=None):
    return document(w, h, body, defs.items if defs else ()), w, h, NO_BORDER


def ship():
    d = Defs()
    hull = d.linear([(0, "#7fe3ff"), (1, "#2b7fd8")])
    wing = d.linear([(0, "#4fb0ff"), (1, "#1d4f9c")])
    glass = d.linear([(0, "#ffffff"), (1, "#7fd1ff")])
    body = [
        ellipse(90, 186, 46, 10, fill="#000000", fill_opacity=0.18),
        polygon([(90, 70), (178, 150), (170, 170), (100, 150), (80, 150), (10, 170), (2, 150)],
                fill=wing, stroke=shade("#1d4f9c", -0.12), stroke_width=5, stroke_linejoin="round"),
        path("M90 6C104 28 112 60 112 100V168C112 176 104 182 90 182 76 182 68 176 68 168V100"
             "C68 60 76 28 90 6Z", fill=hull, stroke=shade("#2b7fd8", -0.18), stroke_width=5,
             stroke_linejoin="round"),
        ellipse(90, 78, 12, 24, fill=glass, stroke=INK, stroke_width=3),
        rect(18, 138, 14, 30, rx=6, fill="#ff5a5a", stroke=INK, stroke_width=3),
        rect(148, 138, 14, 30, rx=6, fill="#ff5a5a", stroke=INK, stroke_width=3),
        path("M78 120H102", stroke="#ffffff", stroke_width=4, stroke_linecap="round", stroke_opacity=0.6),
    ]
    return _doc(180, 200, body, d)


def flame(frame):
    d = Defs()
    fire = d.linear([(0, "#fff7b0"), (0.5, "#ffb030"), (1, "#ff4d1a")])
    length = 70 if frame == 0 else 54
    body = [path(f"M14 0H46C46 {length * 0.45} 38 {length * 0.8} 30 {length}"
                 f"C22 {length * 0.8} 14 {length * 0.45} 14 0Z", fill=fire, fill_opacity=0.92),
            path(f"M24 0H36C36 {length * 0.35} 33 {length * 0.55} 30 {length * 0.62}"
                 f"C27 {length * 0.55} 24 {length * 0.35} 24 0Z", fill="#ffffff", fill_opacity=0.85)]
    return _doc(60, 80, body, d)


ENEMIES = [
    # (width, height, base colour, kind)
    (160, 150, "#ff5d73", "drone"),
    (196, 180, "#a66bff", "raider"),
    (250, 230, "#3ccf7a", "heavy"),
]


def enemy(index):
    w, h, base, kind = ENEMIES[index]
    d = Defs()
    face = d.linear([(0, shade(base, 0.14)), (1, shade(base, -0.14))])
    line = shade(base, -0.3)
    cx = w / 2
    body = [ellipse(cx, h - 8, w * 0.3, 7, fill="#000000", fill_opacity=0.16)]
    if kind == "drone":
        body += [polygon([(cx, 8), (w - 8, h * 0.62), (cx, h * 0.84), (8, h * 0.62)], fill=face,
                         stroke=line, stroke_width=5, stroke_linejoin="round"),
                 circle(cx, h * 0.5, 20, fill="#2a1c3a", stroke=INK, stroke_width=3),
                 circle(cx, h * 0.5, 9, fill="#ffe14d")]
    elif kind == "raider":
        body += [path(f"M{n(cx)} 10L{n(w - 10)} {n(h * 0.55)}L{n(w - 40)} {n(h * 0.86)}L{n(cx)} {n(h * 0.7)}"
                      f"L40 {n(h * 0.86)}L10 {n(h * 0.55)}Z", fill=face, stroke=line, stroke_width=5,
                      stroke_linejoin="round"),
                 ellipse(cx, h * 0.42, 22, 30, fill="#1d2440", stroke=INK, stroke_width=3),
                 ellipse(cx, h * 0.36, 8, 12, fill="#ff6b9a"),
                 rect(22, h * 0.5, 16, 34, rx=6, fill=shade(base, -0.25)),
                 rect(w - 38, h * 0.5, 16, 34, rx=6, fill=shade(base, -0.25))]
    else:
        body += [rect(20, 40, w - 40, h - 80, rx=40, fill=face, stroke=line, stroke_width=6),
                 polygon([(cx, 6), (cx + 46, 50), (cx - 46, 50)], fill=shade(base, 0.08), stroke=line,
                         stroke_width=5, stroke_linejoin="round"),
                 rect(4, h * 0.35, 34, h * 0.36, rx=12, fill=shade(base, -0.2), stroke=line, stroke_width=4),
                 rect(w - 38, h * 0.35, 34, h * 0.36, rx=12, fill=shade(base, -0.2), stroke=line,
                      stroke_width=4),
                 circle(cx, h * 0.48, 34, fill="#15301f", stroke=INK, stroke_width=4),
                 circle(cx, h * 0.48, 14, fill="#b6ff5a")]
    return _doc(w, h, body, d)


def bullet():
    d = Defs()
    core = d.linear([(0, "#ffffff"), (1, "#ffd23f")])
    body = [rect(1, 1, 24, 70, rx=12, fill="#ffb020", fill_opacity=0.45),
            rect(6, 4, 14, 64, rx=7, fill=core)]
    return _doc(26, 72, body, d)


def trace_bullet():
    d = Defs()
    metal = d.linear([(0, "#f4f7ff"), (1, "#9aa7c0")], x1=0, y1=0, x2=100, y2=0)
    body = [path("M20 0C28 8 30 18 30 30V56H10V30C10 18 12 8 20 0Z", fill=metal, stroke=INK,
                 stroke_width=3, stroke_linejoin="round"),
            polygon([(10, 44), (2, 62), (10, 58)], fill="#ff5a5a", stroke=INK, stroke_width=2),
            polygon([(30, 44), (38, 62), (30, 58)], fill="#ff5a5a", stroke=INK, stroke_width=2),
            path("M13 58H27L20 72Z", fill="#ffb030")]
    return _doc(40, 72, body, d)


def beam():
    d = Defs()
    glow = d.linear([(0, "#46e0ff"), (0.5, "#e8fdff"), (1, "#46e0ff")], x1=0, y1=0, x2=100, y2=0)
    body = [rect(0, 0, 64, 256, rx=30, fill="#46e0ff", fill_opacity=0.35),
            rect(14, 0, 36, 256, rx=18, fill=glow),
            rect(26, 0, 12, 256, rx=6, fill="#ffffff")]
    return _doc(64, 256, body, d)


def explosion(frame):
    d = Defs()
    fire = d.radial([(0, "#ffffff", 1), (0.35, "#ffe36b", 1), (0.7, "#ff7a1a", 0.9), (1, "#ff3d1a", 0)])
    radius = [40, 78, 100, 104][frame]
    alpha = [1.0, 1.0, 0.8, 0.4][frame]
    body = [circle(108, 108, radius, fill=fire, fill_opacity=alpha)]
    for k in range(8):
        a = k * math.pi / 4 + frame * 0.3
        r = radius * (0.7 + 0.25 * frame)
        x, y = 108 + math.cos(a) * r, 108 + math.sin(a) * r
        body.append(circle(x, y, max(4, 14 - frame * 3), fill="#ffb030", fill_opacity=alpha))
    if frame >= 2:
        body.append(circle(108, 108, radius * 0.5, fill="#4a4a5a", fill_opacity=0.35 * (4 - frame)))
    return _doc(216, 216, body, d)


def hp_back():
    return _doc(144, 18, [rect(1, 1, 142, 16, rx=8, fill="#1d2440", fill_opacity=0.8, stroke="#ffffff",
                               stroke_width=2, stroke_opacity=0.5)])


def hp_fill():
    d = Defs()
    fill = d.linear([(0, "#9dff7a"), (1, "#2fbf4f")])
    return _doc(140, 14, [rect(0, 0, 140, 14, rx=7, fill=fill)], d)


def space():
    """Deep space with stars; the top and bottom edges match so two tiles scroll without a seam."""
    d = Defs()
    sky = d.linear([(0, "#0d1330"), (0.5, "#1a1f4a"), (1, "#0d1330")])
    body = [rect(0, 0, 1080, 1920, fill=sky)]
    seed = 12345
    for i in range(140):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % 1080
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = 20 + seed % 1880
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        r = 1.5 + (seed % 30) / 10.0
        body.append(circle(x, y, r, fill="#ffffff", fill_opacity=0.35 + (seed % 60) / 100.0))
    for x, y, r, c in ((220, 420, 90, "#3a2f7a"), (860, 1320, 130, "#1f4a6a")):
        body.append(circle(x, y, r, fill=c, fill_opacity=0.35))
        body.append(circle(x - r * 0.3, y - r * 0.3, r * 0.5, fill="#ffffff", fill_opacity=0.06))
    return _doc(1080, 1920, body, d)


def control_button(kind):
    d = Defs()
    base = {"up": "#22c55e", "down": "#ff9f1a", "switch": "#3f8cff"}[kind]
    face = d.linear([(0, shade(base, 0.12)), (1, shade(base, -0.1))])
    body = [circle(64, 68, 58, fill=shade(base, -0.3)),
            circle(64, 62, 58, fill=face, stroke=shade(base, -0.3), stroke_width=5)]
    if kind == "up":
        body.append(path("M64 34V90M36 62H92", stroke="#ffffff", stroke_width=14, stroke_linecap="round"))
    elif kind == "down":
        body.append(path("M36 62H92", stroke="#ffffff", stroke_width=14, stroke_linecap="round"))
    else:
        body.append(path("M38 50H84L72 38M90 74H44L56 86", stroke="#ffffff", stroke_width=10,
                         stroke_linecap="round", stroke_linejoin="round", fill="none"))
    return _doc(128, 128, body, d)


def all_sprites():
    out = {
        "Sprites/Shooter/Ship.svg": ship(),
        "Sprites/Shooter/Flame0.svg": flame(0),
        "Sprites/Shooter/Flame1.svg": flame(1),
        "Sprites/Shooter/Bullet.svg": bullet(),
        "Sprites/Shooter/TraceBullet.svg": trace_bullet(),
        "Sprites/Shooter/Beam.svg": beam(),
        "Sprites/Shooter/HpBack.svg": hp_back(),
        "Sprites/Shooter/HpFill.svg": hp_fill(),
        "Sprites/Shooter/Space.svg": space(),
        "Sprites/Shooter/BtnUp.svg": control_button("up"),
        "Sprites/Shooter/BtnDown.svg": control_button("down"),
        "Sprites/Shooter/BtnSwitch.svg": control_button("switch"),
    }
    for i in range(len(ENEMIES)):
        out[f"Sprites/Shooter/Enemy{i + 1}.svg"] = enemy(i)
    for f in range(4):
        out[f"Sprites/Shooter/Explosion{f}.svg"] = explosion(f)
    return out
