"""Small SVG writing kit: numbers, colours, gradients and a stroke font for digits.

Everything written here stays inside what nanosvg (SDL2_image's SVG loader) draws: paths, rect,
circle, ellipse, polygon, linear/radial gradients with percentage coordinates, transforms, strokes.
No text, filters, masks or clip paths.
"""

import colorsys


def n(v):
    """Compact number text: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{n(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def path(d, **kw):
    return el("path", d=d, **kw)


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def polygon(points, **kw):
    return el("polygon", points=" ".join(f"{n(x)},{n(y)}" for x, y in points), **kw)


def group(children, **kw):
    a = attrs(**kw)
    return f"<g{' ' + a if a else ''}>" + "".join(children) + "</g>"


def document(width, height, body, defs=()):
    """A whole SVG file whose width/height are its native size in design pixels."""
    d = "<defs>" + "".join(defs) + "</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(width)}" height="{n(height)}" '
            f'viewBox="0 0 {n(width)} {n(height)}">{d}{"".join(body)}</svg>\n')


class Defs:
    """Collects gradient definitions under unique ids for one document."""

    def __init__(self):
        self.items = []
        self._count = 0

    def _id(self, stem):
        self._count += 1
        return f"{stem}{self._count}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        """Gradient across the shape's box; coordinates in percent (nanosvg needs percent)."""
        gid = self._id("l")
        s = "".join(f'<stop offset="{n(o)}" stop-color="{c}"/>' for o, c in stops)
        self.items.append(f'<linearGradient id="{gid}" x1="{n(x1)}%" y1="{n(y1)}%" '
                          f'x2="{n(x2)}%" y2="{n(y2)}%">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=50, cy=50, r=50):
        gid = self._id("r")
        s = "".join(f'<stop offset="{n(o)}" stop-color="{c}"' +
                    (f' stop-opacity="{n(a)}"' if a is not None else "") + "/>"
                    for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops))
        self.items.append(f'<radialGradient id="{gid}" cx="{n(cx)}%" cy="{n(cy)}%" r="{n(r)}%">'
                          f'{s}</radialGradient>')
        return f"url(#{gid})"


def hsl(h, s, l):
    """Colour text from hue in degrees, saturation and lightness in 0..1."""
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, max(0, min(1, l)), max(0, min(1, s)))
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def shade(color, dl, ds=0.0):
    """The colour with lightness moved by dl and saturation by ds."""
    r, g, b = (int(color[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    return hsl(h * 360, s + ds, l + dl)


# Stroke font for digits and a few signs, drawn in a 10 x 16 box (y down), advance 13.
GLYPHS = {
    "0": "M5 0C1.2 0 0 3.8 0 8S1.2 16 5 16 10 12.2 10 8 8.8 0 5 0Z",
    "1": "M2.2 3.6L6 0V16",
    "2": "M0.6 3.6C1.2 1.2 3 0 5.2 0 8 0 9.8 1.9 9.8 4.4 9.8 7.6 6.8 9.8 0.2 16H10",
    "3": "M0.6 1.4C1.8 0.4 3.4 0 5 0 7.8 0 9.4 1.8 9.4 4 9.4 6.4 7.4 7.8 4.4 7.8 8 7.8 10 9.6 10 12"
         " 10 14.6 8 16 5 16 3.2 16 1.6 15.5 0.2 14.4",
    "4": "M7.4 16V0L0 11H10",
    "5": "M9.4 0H1.6L0.9 7C2.1 6.3 3.4 6 5 6 8 6 10 8 10 11 10 14 8 16 5 16 3.2 16 1.6 15.5 0.2 14.4",
    "6": "M9 1.2C8 0.4 6.8 0 5.6 0 2 0 0 3.6 0 9 0 13.6 2 16 5 16 8 16 10 14 10 11 10 8 8 6.4 5.2 6.4"
         " 3 6.4 1 7.4 0.2 9.6",
    "7": "M0 0H10L3.8 16",
    "8": "M5 7.4C2.6 7.4 1 6 1 3.8 1 1.5 2.8 0 5 0S9 1.5 9 3.8 7.4 7.4 5 7.4C2 7.4 0 9.2 0 11.8"
         " 0 14.3 2.2 16 5 16S10 14.3 10 11.8 8 7.4 5 7.4Z",
    "9": "M1 14.8C2 15.6 3.2 16 4.4 16 8 16 10 12.4 10 7 10 2.4 8 0 5 0 2 0 0 2 0 5 0 8 2 9.6 4.8 9.6"
         " 7 9.6 9 8.6 9.8 6.4",
    "x": "M0.5 5.5L9.5 16M9.5 5.5L0.5 16",
    "+": "M5 3.5V14.5M-0.5 9H10.5",
}
ADVANCE = 13.0


def text_width(s, height):
    k = height / 16.0
    return (len(s) * ADVANCE - (ADVANCE - 10)) * k


def digits(s, cx, cy, height, color, weight=0.19, outline=None):
    """Stroke-drawn characters of s centred on (cx, cy), glyph height `height` px.

    weight is the stroke width as a fraction of the height; outline draws a wider stroke of that
    colour underneath so the digits stay readable on any background.
    """
    k = height / 16.0
    x0 = cx - text_width(s, height) / 2.0
    y0 = cy - height / 2.0
    d = ""
    for i, ch in enumerate(s):
        ox = x0 + i * ADVANCE * k
        d += _place(GLYPHS[ch], ox, y0, k)
    out = []
    common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    if outline:
        out.append(path(d, stroke=outline, stroke_width=height * weight * 2.1, **common))
    out.append(path(d, stroke=color, stroke_width=height * weight, **common))
    return "".join(out)


def _place(d, ox, oy, k):
    """Scale and move a glyph path; every command above uses absolute coordinate pairs except H/V."""
    out = []
    tok = d.replace(",", " ")
    i = 0
    cmd = None
    nums = []

    def flush():
        if cmd is None:
            return
        if cmd in "HV":
            vals = [float(v) for v in nums]
            out.append(cmd + " ".join(n((v * k + (ox if cmd == "H" else oy))) for v in vals))
        elif cmd == "Z":
            out.append("Z")
        else:
            vals = [float(v) for v in nums]
            pts = []
            for j in range(0, len(vals), 2):
                pts.append(n(vals[j] * k + ox) + " " + n(vals[j + 1] * k + oy))
            out.append(cmd + " ".join(pts))

    buf = ""
    while i < len(tok):
        c = tok[i]
        if c.isalpha():
            if buf:
                nums.append(buf)
                buf = ""
            flush()
            cmd, nums = c, []
        elif c == " ":
            if buf:
                nums.append(buf)
                buf = ""
        elif c == "-" and buf:
            nums.append(buf)
            buf = c
        else:
            buf += c
        i += 1
    if buf:
        nums.append(buf)
    flush()
    return "".join(out)
