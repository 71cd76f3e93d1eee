"""House-ad art: the dialog's scan badge (SVG, under assets/) and the development back-end's ad
pictures (PNG, under backend/assets/houseads/).

all_sprites() maps each SVG file (relative to assets/) to (svg text, width, height, border), as
sprites.all_sprites() does. ad_pictures() maps each PNG file name to its bytes. The pictures are
drawn by a small scanline rasterizer (2x2 supersampled) in the same flat style: soft vertical
gradients, rounded shapes, ink outlines.
"""

import struct
import zlib

from sprites import OUTLINE, _doc
from svgkit import Defs, circle, path, rect

AD_W, AD_H = 640, 360
SS = 2  # supersampling per axis


def scan_badge():
    """A phone with a QR mark: "scan with your phone", beside the dialog's QR code."""
    d = Defs()
    shell = d.linear([(0, "#5b6b8c"), (1, "#34405c")])
    screen = d.linear([(0, "#ffffff"), (1, "#dfe7f3")])
    body = [rect(30, 10, 68, 118, rx=14, fill=shell, stroke=OUTLINE, stroke_width=4),
            rect(38, 24, 52, 86, rx=6, fill=screen),
            circle(64, 118, 4, fill="#ffffff", fill_opacity=0.7)]
    for x, y in ((42, 30), (70, 30), (42, 88)):
        body.append(rect(x, y, 16, 16, rx=2, fill="none", stroke=OUTLINE, stroke_width=3))
        body.append(rect(x + 5, y + 5, 6, 6, fill=OUTLINE))
    body.append(rect(72, 90, 6, 6, fill=OUTLINE))
    body.append(rect(82, 100, 6, 6, fill=OUTLINE))
    body.append(path("M14 58H114", stroke="#37d67a", stroke_width=5, stroke_linecap="round"))
    return _doc(128, 138, body, d)


def all_sprites():
    return {"Sprites/HouseAd/Scan.svg": scan_badge()}


# ---- PNG pictures ------------------------------------------------------------------------------

def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    """RGB float pixels at SS times the picture size; shapes are painted in order."""

    def __init__(self, w, h):
        self.w, self.h = w * SS, h * SS
        self.px = [[(0.0, 0.0, 0.0)] * self.w for _ in range(self.h)]

    def gradient(self, top, bottom):
        a, b = _rgb(top), _rgb(bottom)
        for y in range(self.h):
            c = _mix(a, b, y / (self.h - 1))
            self.px[y] = [c] * self.w

    def _span(self, y, x0, x1, colour, alpha):
        row = self.px[y]
        for x in range(max(0, int(x0)), min(self.w, int(x1 + 0.999))):
            row[x] = _mix(row[x], colour, alpha)

    def ellipse(self, cx, cy, rx, ry, fill, alpha=1.0):
        c = _rgb(fill)
        cx, cy, rx, ry = cx * SS, cy * SS, rx * SS, ry * SS
        for y in range(max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)):
            t = (y + 0.5 - cy) / ry
            if abs(t) >= 1:
                continue
            half = rx * (1 - t * t) ** 0.5
            self._span(y, cx - half, cx + half, c, alpha)

    def polygon(self, points, fill, alpha=1.0):
        c = _rgb(fill)
        pts = [(x * SS, y * SS) for x, y in points]
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            sy = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    xs.append(x0 + (sy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self._span(y, xs[i], xs[i + 1], c, alpha)

    def round_rect(self, x, y, w, h, r, fill, alpha=1.0):
        self.polygon([(x + r, y), (x + w - r, y), (x + w, y + r), (x + w, y + h - r), (x + w - r, y + h),
                      (x + r, y + h), (x, y + h - r), (x, y + r)], fill, alpha)
        for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
            self.ellipse(cx, cy, r, r, fill, alpha)

    def png(self):
        rows = []
        for y in range(0, self.h, SS):
            line = bytearray([0])
            for x in range(0, self.w, SS):
                acc = [0.0, 0.0, 0.0]
                for dy in range(SS):
                    for dx in range(SS):
                        p = self.px[y + dy][x + dx]
                        for i in range(3):
                            acc[i] += p[i]
                line.extend(max(0, min(255, int(round(v / (SS * SS))))) for v in acc)
            rows.append(bytes(line))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w // SS, self.h // SS, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def _plane(c, x, y, k, body, trim):
    """A side-view cartoon plane facing right, nose at about (x + 250k, y)."""
    def p(pts):
        return [(x + px * k, y + py * k) for px, py in pts]
    c.polygon(p([(60, -8), (110, -70), (140, -70), (120, -8)]), OUTLINE)          # tail fin
    c.polygon(p([(66, -10), (112, -62), (130, -62), (114, -10)]), trim)
    c.ellipse(x + 150 * k, y, 112 * k, 34 * k, OUTLINE)                          # fuselage
    c.ellipse(x + 150 * k, y - 2 * k, 106 * k, 28 * k, body)
    c.ellipse(x + 150 * k, y - 12 * k, 90 * k, 10 * k, "#ffffff", 0.35)
    c.polygon(p([(120, 6), (210, 6), (170, 70), (130, 70)]), OUTLINE)            # wing
    c.polygon(p([(128, 10), (202, 10), (166, 62), (136, 62)]), trim)
    for i in range(4):
        c.ellipse(x + (170 + 22 * i) * k, y - 6 * k, 7 * k, 7 * k, "#bfe3ff")     # windows
    c.ellipse(x + 248 * k, y - 8 * k, 14 * k, 12 * k, "#bfe3ff")                  # cockpit


AD_THEMES = (
    # sky top, sky bottom, ground, plane body, plane trim, banner
    ("#7fd0ff", "#d9f3ff", "#5cc27a", "#ff6f4f", "#ffd23f", "#3f8cff"),
    ("#ffb36b", "#ffe6c2", "#d08a4a", "#3f8cff", "#ffffff", "#a56bff"),
    ("#8a7dff", "#d6d1ff", "#37d67a", "#ffc83d", "#ff4d6d", "#ff6f91"),
)


def ad_picture(index):
    sky_top, sky_bottom, ground, body, trim, banner = AD_THEMES[index]
    c = Canvas(AD_W, AD_H)
    c.gradient(sky_top, sky_bottom)
    c.ellipse(540, 70, 44, 44, "#fff6a0")
    for cx, cy, s in ((120, 70, 1.0), (420, 120, 0.8), (260, 40, 0.6)):
        for dx, dy, r in ((-40, 8, 30), (0, 0, 40), (40, 8, 30)):
            c.ellipse(cx + dx * s, cy + dy * s, r * s * 1.3, r * s, "#ffffff", 0.9)
    c.ellipse(AD_W / 2, AD_H + 150, AD_W * 0.9, 230, ground)
    c.ellipse(AD_W / 2, AD_H + 150, AD_W * 0.9, 222, ground)
    _plane(c, 150 + 20 * index, 170, 1.1, body, trim)
    c.round_rect(20, AD_H - 70, AD_W - 40, 54, 18, OUTLINE)
    c.round_rect(24, AD_H - 66, AD_W - 48, 46, 15, banner)
    for i in range(3):
        c.ellipse(AD_W / 2 - 40 + 40 * i, AD_H - 43, 10, 10, "#ffffff")
    return c.png()


def ad_pictures():
    return {f"ad{i + 1}.png": ad_picture(i) for i in range(len(AD_THEMES))}
