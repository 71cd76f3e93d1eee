"""Shop upgrade pictures and the flyer of the rewards screens.

all_sprites() maps each file (relative to assets/) to (svg text, width, height, border), as
sprites.all_sprites() does.
"""

from sprites import OUTLINE, RUNWAY_COLORS, _doc, coin
from svgkit import Defs, circle, group, path, polygon, rect, shade

LEVELS = 8


def _badge(d, level):
    """The round upgrade badge in the runway level's colour, with the level's pips below."""
    base = RUNWAY_COLORS[level]
    face = d.linear([(0, shade(base, 0.18)), (1, shade(base, -0.12))])
    body = [circle(75, 78, 66, fill=shade(base, -0.35)),
            circle(75, 74, 66, fill=face, stroke=shade(base, -0.35), stroke_width=5),
            circle(75, 74, 52, fill="#ffffff", fill_opacity=0.22)]
    for k in range(level):
        x = 75 + (k - (level - 1) / 2.0) * 14
        body.append(circle(x, 132, 5, fill="#ffffff", stroke=OUTLINE, stroke_width=2))
    return body


def runway_image(level):
    """Runway upgrade: a coin with an up arrow."""
    d = Defs()
    body = _badge(d, level)
    coin_svg = coin(64)[0]
    inner = coin_svg[coin_svg.index(">", coin_svg.index("<svg")) + 1:coin_svg.rindex("</svg>")]
    body.append(group([inner], transform="translate(28 38) scale(1.05)"))
    body.append(polygon([(112, 30), (134, 58), (120, 58), (120, 86), (104, 86), (104, 58), (90, 58)],
                        fill="#37d67a", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    return _doc(150, 150, body, d)


def discount_image(level):
    """Discount upgrade: a price tag with a down arrow."""
    d = Defs()
    body = _badge(d, level)
    tag = d.linear([(0, "#ffe07a"), (1, "#ffb020")])
    body.append(path("M34 52L70 34H104V74L68 110Z", fill=tag, stroke=OUTLINE, stroke_width=4,
                     stroke_linejoin="round"))
    body.append(circle(92, 48, 6, fill="#ffffff", stroke=OUTLINE, stroke_width=3))
    body.append(path("M52 86L80 58", stroke=OUTLINE, stroke_width=5, stroke_linecap="round"))
    body.append(circle(54, 64, 5, fill=OUTLINE))
    body.append(circle(78, 82, 5, fill=OUTLINE))
    body.append(polygon([(112, 86), (134, 58), (120, 58), (120, 30), (104, 30), (104, 58), (90, 58)],
                        fill="#ff4d6d", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    return _doc(150, 150, body, d)


def flyer():
    """The flyer: a small blimp towing a gift banner."""
    d = Defs()
    hull = d.linear([(0, "#ffd6e0"), (1, "#ff6f91")])
    body = [path("M150 60Q180 60 196 44", stroke=OUTLINE, stroke_width=3, fill="none"),
            rect(8, 30, 120, 60, rx=14, fill="#ffe14d", stroke=OUTLINE, stroke_width=4),
            rect(58, 30, 20, 60, fill="#ff4d6d"),
            rect(8, 52, 120, 16, fill="#ff4d6d"),
            path("M150 20Q210 -6 240 24Q262 44 240 62Q210 90 150 66Z", fill=hull, stroke=OUTLINE,
                 stroke_width=4, stroke_linejoin="round"),
            polygon([(150, 24), (136, 8), (146, 40)], fill="#ff6f91", stroke=OUTLINE, stroke_width=3),
            polygon([(150, 62), (136, 80), (146, 48)], fill="#ff6f91", stroke=OUTLINE, stroke_width=3),
            rect(188, 70, 30, 14, rx=5, fill="#3f8cff", stroke=OUTLINE, stroke_width=3),
            path("M176 30Q206 18 232 30", stroke="#ffffff", stroke_width=5, fill="none",
                 stroke_opacity=0.6, stroke_linecap="round")]
    return _doc(264, 100, [group(body, transform="translate(0 6)")], d)


def all_sprites():
    out = {"Sprites/Rewards/Flyer.svg": flyer()}
    for level in range(1, LEVELS + 1):
        out[f"ShopImg/i_coins_{level}.svg"] = runway_image(level)
        out[f"ShopImg/i_dis_{level}.svg"] = discount_image(level)
    return out
