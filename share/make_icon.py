#!/usr/bin/env python3
"""Draws the game's icon, a ragdoll flung over a hill with a coin, as an SVG and as a 256 x 256 PNG
from one list of shapes (no image library needed):

    python3 share/make_icon.py        # writes share/icons/hurtle.svg and share/icons/hurtle.png
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 256
SAMPLES = 3  # per pixel and axis, for smooth edges

# Shapes in a 256 x 256 square, y down, painted in order:
#   ("rect", x, y, w, h, radius, colour), ("circle", cx, cy, r, colour), ("line", x0, y0, x1, y1, width, colour)
SKY, HILL, FIGURE, GOLD, GOLD_DARK, TRAIL = "#9FD3F0", "#4E9A45", "#22335A", "#FFD84A", "#C99A1E", "#FFFFFF"
SHAPES = [
    ("rect", 8, 8, 240, 240, 48, SKY),
    ("circle", 128, 420, 230, HILL),
    ("line", 40, 168, 78, 150, 7, TRAIL),
    ("line", 52, 196, 90, 176, 7, TRAIL),
    # the figure: body from the hips up to the neck, then the limbs thrown out
    ("line", 112, 150, 146, 104, 16, FIGURE),
    ("circle", 160, 84, 20, FIGURE),
    ("line", 140, 112, 186, 120, 11, FIGURE),
    ("line", 186, 120, 204, 146, 11, FIGURE),
    ("line", 140, 112, 112, 86, 11, FIGURE),
    ("line", 112, 86, 118, 58, 11, FIGURE),
    ("line", 112, 150, 132, 190, 12, FIGURE),
    ("line", 132, 190, 116, 214, 12, FIGURE),
    ("line", 112, 150, 80, 170, 12, FIGURE),
    ("line", 80, 170, 70, 200, 12, FIGURE),
    ("circle", 210, 50, 24, GOLD_DARK),
    ("circle", 210, 50, 18, GOLD),
    ("rect", 206, 39, 8, 22, 4, GOLD_DARK),
]


def rgba(colour):
    c = colour.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def inside(shape, x, y):
    kind = shape[0]
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "rect":
        _, rx, ry, w, h, rad, _ = shape
        qx = max(rx + rad - x, 0, x - (rx + w - rad))
        qy = max(ry + rad - y, 0, y - (ry + h - rad))
        return rx <= x <= rx + w and ry <= y <= ry + h and qx * qx + qy * qy <= rad * rad
    _, x0, y0, x1, y1, width, _ = shape
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    px, py = x0 + t * dx - x, y0 + t * dy - y
    return px * px + py * py <= (width / 2) ** 2


def covered(shape, x, y):
    """Inside the shape and inside the rounded tile, as the SVG's clip path keeps everything."""
    tile = SHAPES[0]
    return inside(shape, x, y) and (shape is tile or inside(tile, x, y))


def bounds(shape):
    kind = shape[0]
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return cx - r, cy - r, cx + r, cy + r
    if kind == "rect":
        _, rx, ry, w, h, _, _ = shape
        return rx, ry, rx + w, ry + h
    _, x0, y0, x1, y1, width, _ = shape
    return min(x0, x1) - width, min(y0, y1) - width, max(x0, x1) + width, max(y0, y1) + width


def render_png(path):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for shape in SHAPES:
        colour = rgba(shape[-1])
        x0, y0, x1, y1 = bounds(shape)
        for py in range(max(0, int(y0)), min(SIZE, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(x0)), min(SIZE, int(math.ceil(x1)) + 1)):
                hits = sum(covered(shape, px + (i + 0.5) / SAMPLES, py + (j + 0.5) / SAMPLES)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if not hits:
                    continue
                a = hits / (SAMPLES * SAMPLES)
                r, g, b, da = pixels[py][px]
                out_a = a + da / 255 * (1 - a)
                mix = lambda s, d: round((s * a + d * da / 255 * (1 - a)) / out_a)  # noqa: E731
                pixels[py][px] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), round(out_a * 255))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    chunk = lambda tag, data: (struct.pack(">I", len(data)) + tag + data +  # noqa: E731
                               struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render_svg(path):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % ((SIZE,) * 4),
             '<defs><clipPath id="tile"><rect x="8" y="8" width="240" height="240" rx="48"/></clipPath></defs>',
             '<g clip-path="url(#tile)">']
    for s in SHAPES:
        if s[0] == "circle":
            parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % s[1:])
        elif s[0] == "rect":
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % s[1:])
        else:
            parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke-width="%g" stroke="%s" stroke-linecap="round"/>'
                         % s[1:])
    parts.append("</g></svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    render_svg(os.path.join(HERE, "icons", "hurtle.svg"))
    render_png(os.path.join(HERE, "icons", "hurtle.png"))
