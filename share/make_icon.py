#!/usr/bin/env python3
"""Draws the game's icon, a figure flung over a hill with a coin, as an SVG and as a 256 x 256 PNG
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
#   ("rect", x, y, w, h, radius, colour), ("circle", cx, cy, r, colour), ("line", x0, y0, x1, y1, width, colour),
#   ("ring", x, y, w, h, radius, width, colour): the outline of a rounded rectangle, `width` inwards.
# Drawn as the game's pictures are: chunky shapes with a dark outline of their own hue, two tones
# (a shade on the lower right, light from the top left), the level's palette behind.
INK = "#2A2230"
SKY, MOUNTAIN, MOUNTAIN_SHADE = "#9FD3F0", "#D5E8D8", "#BFD6C3"
HILL, HILL_SHADE, GRASS = "#5E8C3A", "#46692B", "#76B947"
SHIRT, SHIRT_SHADE, TROUSERS, SKIN, SKIN_SHADE = "#E8503A", "#B8362A", "#3D5A99", "#F2C9A0", "#D9A477"
GOLD, GOLD_DARK, GOLD_INK, TRAIL = "#FFD23F", "#E0A81E", "#7A5300", "#FFFFFF"
OUTLINE = 7  # the outline's width


def outlined_line(x0, y0, x1, y1, width, colour, ink=INK):
    return [("line", x0, y0, x1, y1, width + OUTLINE, ink), ("line", x0, y0, x1, y1, width, colour)]


def outlined_circle(cx, cy, r, colour, ink=INK, shade=None):
    out = [("circle", cx, cy, r + OUTLINE / 2, ink), ("circle", cx, cy, r, shade or colour)]
    if shade:  # the lit part, shifted to the top left: the shade stays on the lower right
        out.append(("circle", cx - r * 0.12, cy - r * 0.12, r * 0.86, colour))
    return out


# The figure, thrown over the hill: trousered legs, a red shirt, bare arms and a head.
HIP, NECK = (112, 152), (146, 106)
FIGURE = (
    outlined_line(*HIP, 132, 190, 15, TROUSERS) + outlined_line(132, 190, 116, 216, 15, TROUSERS) +
    outlined_line(*HIP, 80, 172, 15, TROUSERS) + outlined_line(80, 172, 68, 202, 15, TROUSERS) +
    outlined_line(140, 114, 186, 122, 12, SKIN) + outlined_line(186, 122, 204, 148, 12, SKIN) +
    outlined_line(140, 114, 112, 88, 12, SKIN) + outlined_line(112, 88, 118, 60, 12, SKIN) +
    outlined_line(*HIP, *NECK, 24, SHIRT) + [("line", HIP[0] + 4, HIP[1] + 2, NECK[0] + 4, NECK[1] + 2, 10, SHIRT_SHADE)] +
    outlined_circle(162, 84, 19, SKIN, shade=SKIN_SHADE)
)
SHAPES = [
    ("rect", 8, 8, 240, 240, 48, SKY),
    ("circle", 60, 300, 130, MOUNTAIN_SHADE),
    ("circle", 52, 292, 124, MOUNTAIN),
    ("circle", 128, 430, 232, INK),
    ("circle", 128, 434, 226, GRASS),
    ("circle", 128, 448, 222, HILL_SHADE),
    ("circle", 120, 452, 216, HILL),
    ("line", 36, 170, 76, 152, 7, TRAIL),
    ("line", 48, 198, 88, 178, 7, TRAIL),
    *FIGURE,
    *outlined_circle(210, 50, 21, GOLD, ink=GOLD_INK, shade=GOLD_DARK),
    ("rect", 206, 38, 8, 24, 4, GOLD_DARK),
    ("ring", 8, 8, 240, 240, 48, 7, INK),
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
    if kind == "ring":
        _, rx, ry, w, h, rad, width, _ = shape
        return (inside(("rect", rx, ry, w, h, rad, None), x, y) and
                not inside(("rect", rx + width, ry + width, w - 2 * width, h - 2 * width, rad - width, None), x, y))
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
    if kind in ("rect", "ring"):
        rx, ry, w, h = shape[1:5]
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
        elif s[0] == "ring":
            x, y, w, h, rad, width, colour = s[1:]
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-width="%g"/>'
                         % (x + width / 2, y + width / 2, w - width, h - width, rad - width / 2, colour, width))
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
