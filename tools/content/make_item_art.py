#!/usr/bin/env python3
"""Draws the items' pictures into assets/art/items/, in the style of assets/art/STYLE.md.

The item templates (assets/Resources/Items/*.json) are written by hand and name these pictures
in their renderers' "art"; each picture's box is the renderer's "size" given beside it here, so
keep the two together when a picture changes size. Colliders are never touched by a picture.

    python3 tools/content/make_item_art.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import (BOMB, GOLD, METAL, OUTLINE, SPRING, STONE, U, WOOD, f, inset, shaded_circle,  # noqa: E402
                 shaded_rrect, stroke, svg)

STEEL_DARK = ("#5E6670", "#474E57", "#22272D")
FIELD = "#5AC8FF"


def bomb(d_box=1.2, d_body=0.9):
    """A round black bomb, lit from the top left, with its cap and a cord that curls up to the
    spark (the spark is its own picture, at the cord's end, so it can pulse)."""
    c = d_box * U / 2
    r = d_body * U / 2 - OUTLINE / 2
    body = []
    # Cap at the upper right, under the shell's outline.
    cap = 'transform="rotate(-30 {} {})"'.format(f(c + 20), f(c - 36))
    body.append('<rect x="{}" y="{}" width="26" height="16" rx="3" fill="{}" {} {}/>'.format(
        f(c + 7), f(c - 44), STEEL_DARK[0], stroke(STEEL_DARK[2]), cap))
    # The cord from the cap towards the spark (at +0.3, +0.52 of the bomb's centre).
    body.append('<path d="M{} {} Q{} {} {} {}" fill="none" {}/>'.format(
        f(c + 22), f(c - 42), f(c + 20), f(c - 52), f(c + 29), f(c - 52), stroke("#8A6A3A", 4)))
    body += shaded_circle(c, c, r, BOMB, highlight=False)
    # A bright window-shine at the top left, and a danger band.
    body.append('<ellipse cx="{}" cy="{}" rx="11" ry="6" fill="#FFFFFF" fill-opacity="0.55" transform="rotate(-40 {} {})"/>'
                .format(f(c - r * 0.45), f(c - r * 0.45), f(c - r * 0.45), f(c - r * 0.45)))
    body.append('<path d="M{} {} A{r} {r} 0 0 0 {} {}" fill="none" stroke="#FF5A2E" stroke-width="5" stroke-opacity="0.85"/>'
                .format(f(c - r * 0.72), f(c + r * 0.45), f(c + r * 0.72), f(c + r * 0.45), r=f(r * 0.86)))
    return svg("items/bomb", d_box, d_box, body)


def spark(d=0.3):
    """The lit fuse: an eight-pointed star of fire with a white-hot centre."""
    c = d * U / 2
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5 - 90)
        rr = c * (0.95 if i % 2 == 0 else 0.42)
        pts.append("{},{}".format(f(c + math.cos(a) * rr), f(c + math.sin(a) * rr)))
    body = ['<polygon points="{}" fill="#FF9A2E" {}/>'.format(" ".join(pts), stroke("#C2410C", 1.5)),
            '<circle cx="{c}" cy="{c}" r="{}" fill="#FFE066"/>'.format(f(c * 0.42), c=f(c)),
            '<circle cx="{c}" cy="{c}" r="{}" fill="#FFFFFF"/>'.format(f(c * 0.2), c=f(c))]
    return svg("items/spark", d, d, body)


def burst(d=1.0):
    """An explosion: a jagged burst, pale in the middle; the animation tints and scales it."""
    c = d * U / 2
    body = []
    for scale, colour in ((1.0, "#FFB04A"), (0.72, "#FFE38A"), (0.4, "#FFFFFF")):
        pts = []
        for i in range(22):
            a = math.radians(i * (360 / 22) + 8)
            rr = c * scale * (0.98 if i % 2 == 0 else 0.66 + 0.08 * ((i * 7) % 3))
            pts.append("{},{}".format(f(c + math.cos(a) * rr), f(c + math.sin(a) * rr)))
        body.append('<polygon points="{}" fill="{}" stroke-linejoin="round"/>'.format(" ".join(pts), colour))
    return svg("items/burst", d, d, body)


def spikes(w=1.6, h=0.9, n=4):
    """A row of steel spikes, each with a lit left face and a shaded right face, bright at the tip."""
    W, H = w * U, h * U
    s = OUTLINE / 2
    step = (W - OUTLINE) / n
    body = []
    for i in range(n):
        x0 = s + i * step
        tip = (x0 + step / 2, s)
        base_l, base_r, mid = (x0, H - s), (x0 + step, H - s), (x0 + step / 2, H - s)
        body.append('<polygon points="{},{} {},{} {},{}" fill="{}"/>'.format(
            f(base_l[0]), f(base_l[1]), f(tip[0]), f(tip[1]), f(mid[0]), f(mid[1]), METAL[0]))
        body.append('<polygon points="{},{} {},{} {},{}" fill="{}"/>'.format(
            f(mid[0]), f(mid[1]), f(tip[0]), f(tip[1]), f(base_r[0]), f(base_r[1]), METAL[1]))
        body.append('<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.8" stroke-linecap="round"/>'
                    .format(f(tip[0] - 1), f(tip[1] + 6), f(tip[0] - step * 0.2), f(H * 0.55)))
        body.append('<polygon points="{},{} {},{} {},{}" fill="none" {}/>'.format(
            f(base_l[0]), f(base_l[1]), f(tip[0]), f(tip[1]), f(base_r[0]), f(base_r[1]), stroke(METAL[2])))
    return svg("items/spikes", w, h, body)


def rivets(x, y, w, h, tones, n):
    out = []
    for i in range(n):
        cx = x + (i + 0.5) * w / n
        out.append('<circle cx="{}" cy="{}" r="2.6" fill="{}" {}/>'.format(f(cx), f(y + h / 2), tones[0], stroke(tones[2], 1.2)))
    return out


def steel_plate(name, w, h, n_rivets):
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 4, STEEL_DARK, "bottom", 0.35)
    body += rivets(x + 4, y, ww - 8, hh * 0.7, METAL, n_rivets)
    return svg(name, w, h, body)


def coin(d=0.9):
    """A gold coin: rim, a face a shade lighter, a raised star and a white glint at the top left."""
    c = d * U / 2
    r = c - OUTLINE / 2
    body = shaded_circle(c, c, r, GOLD, highlight=False)
    body.append('<circle cx="{c}" cy="{c}" r="{}" fill="#FFE27A" {}/>'.format(f(r * 0.72), stroke(GOLD[1], 2.4), c=f(c)))
    pts = []
    for i in range(10):
        a = math.radians(i * 36 - 90)
        rr = r * (0.44 if i % 2 == 0 else 0.19)
        pts.append("{},{}".format(f(c + math.cos(a) * rr), f(c + math.sin(a) * rr)))
    body.append('<polygon points="{}" fill="{}" {}/>'.format(" ".join(pts), GOLD[1], stroke(GOLD[2], 1.6)))
    body.append('<path d="M{} {} A{r} {r} 0 0 1 {} {}" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-opacity="0.85"/>'
                .format(f(c - r * 0.62), f(c - r * 0.05), f(c - r * 0.1), f(c - r * 0.62), r=f(r * 0.62)))
    body.append('<circle cx="{}" cy="{}" r="3" fill="#FFFFFF"/>'.format(f(c + r * 0.5), f(c - r * 0.55)))
    return svg("items/coin", d, d, body)


def glow(d=1.3):
    """The shine behind a coin, drawn in its own warm colours (a white haze turns grey on a dark
    sky): a gold halo with a bright rim and two four-pointed twinkles, so it reads as a glint on
    every level's palette."""
    c = d * U / 2
    body = ['<circle cx="{c}" cy="{c}" r="{}" fill="#FFC83A" fill-opacity="0.6"/>'.format(f(c * 0.97), c=f(c)),
            '<circle cx="{c}" cy="{c}" r="{}" fill="#FFE680" fill-opacity="0.8"/>'.format(f(c * 0.84), c=f(c)),
            '<circle cx="{c}" cy="{c}" r="{}" fill="none" stroke="#FFF3B0" stroke-width="3.5" stroke-opacity="0.95"/>'.format(
                f(c * 0.84), c=f(c))]

    def twinkle(x, y, r):
        k = r * 0.22
        return '<path d="M{x} {} Q{xk} {yk} {} {y} Q{xk} {yk2} {x} {} Q{xk2} {yk2} {} {y} Q{xk2} {yk} {x} {} Z" fill="#FFFFFF" {}/>'.format(
            f(y - r), f(x + r), f(y + r), f(x - r), f(y - r), stroke("#E08A00", 1.6),
            x=f(x), y=f(y), xk=f(x + k), xk2=f(x - k), yk=f(y - k), yk2=f(y + k))
    body.append(twinkle(c - c * 0.62, c - c * 0.62, c * 0.3))
    body.append(twinkle(c + c * 0.7, c + c * 0.5, c * 0.2))
    return svg("items/coin_glow", d, d, body)


def kicker_plate(w=2.2, h=0.55):
    """The kicker: a green steel plate with yellow chevrons pointing up, riding on three coil
    springs on a dark steel tray that stands on the spikes' housing. The trap's spikes wait behind
    the plate and rise from behind its top edge."""
    W, H = w * U, h * U
    s = OUTLINE / 2
    plate_h = H * 0.3
    tray_h = H * 0.18
    body = []
    # The tray the springs stand in.
    body += shaded_rrect(s, H - s - tray_h, W - OUTLINE, tray_h, 4, STEEL_DARK, "bottom", 0.4)
    # Three coils between the tray and the plate, zig-zag steel with a lit edge.
    top, bottom = s + plate_h, H - s - tray_h + 2
    for k in range(3):
        cx = W * (0.2 + 0.3 * k)
        half = W * 0.06
        turns = 3
        d = "M{} {}".format(f(cx - half), f(bottom))
        for i in range(1, turns * 2 + 1):
            y = bottom - (bottom - top) * i / (turns * 2)
            d += " L{} {}".format(f(cx + (half if i % 2 else -half)), f(y))
        body.append('<path d="{}" fill="none" {}/>'.format(d, stroke(METAL[2], 8)))
        body.append('<path d="{}" fill="none" {}/>'.format(d, stroke(METAL[0], 3.5)))
    # The plate on top.
    body += shaded_rrect(s, s, W - OUTLINE, plate_h, 5, SPRING, "bottom", 0.35)
    for i in range(7):
        cx = s + (i + 0.5) * (W - OUTLINE) / 7
        body.append('<path d="M{} {} L{} {} L{} {}" fill="none" {}/>'.format(
            f(cx - 6), f(s + plate_h * 0.74), f(cx), f(s + plate_h * 0.26), f(cx + 6), f(s + plate_h * 0.74),
            stroke("#FFE066", 3)))
    return svg("items/kicker_plate", w, h, body)


def key(w=1.0, h=0.5):
    """A gold key lying on its side, bow to the left: a ring with a hole, a shaft and two teeth."""
    W, H = w * U, h * U
    s = OUTLINE / 2
    r = H / 2 - s
    cx, cy = s + r, H / 2
    tooth_x = W * 0.72
    shaft = ("M{x0} {t} L{x1} {t} L{x1} {b} L{x2} {b} L{x2} {bt} L{x3} {bt} L{x3} {b} L{x4} {b} L{x4} {bt} "
             "L{x5} {bt} L{x5} {b} L{x0} {b} Z").format(
        x0=f(cx + r * 0.6), x1=f(W - s), t=f(cy - H * 0.1), b=f(cy + H * 0.1), bt=f(H * 0.86),
        x2=f(W - s - 1), x3=f(W - s - H * 0.22), x4=f(tooth_x), x5=f(tooth_x - H * 0.2))
    body = ['<path d="{}" fill="{}" {}/>'.format(shaft, GOLD[0], stroke(GOLD[2]))]
    body.append('<rect x="{}" y="{}" width="{}" height="{}" fill="{}"/>'.format(
        f(cx + r * 0.6), f(cy + H * 0.02), f(W - s - cx - r * 0.6 - 2), f(H * 0.07), GOLD[1]))
    body += shaded_circle(cx, cy, r, GOLD, highlight=True)
    body.append('<circle cx="{}" cy="{}" r="{}" fill="#7A5300" {}/>'.format(f(cx), f(cy), f(r * 0.38), stroke(GOLD[2], 2)))
    body.append('<circle cx="{}" cy="{}" r="{}" fill="none" stroke="{}" stroke-width="3"/>'.format(
        f(cx), f(cy), f(r * 0.7), GOLD[1]))
    return svg("items/key", w, h, body)


def door(w=0.6, h=4):
    """The locked door: oak planks bound by two iron straps with rivets. Its padlock is its own
    picture, hung at the middle, so it goes with the door."""
    tones = ("#8A5A34", "#6B4426", "#2E1A0C")
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 8, tones, "right", 0.3)
    for i in range(1, 3):
        px = x + ww * i / 3
        body.append('<line x1="{px}" y1="{}" x2="{px}" y2="{}" stroke="{}" stroke-width="2.4"/>'.format(
            f(y + 4), f(y + hh - 4), tones[2], px=f(px)))
    for i in range(3):
        gx = x + ww * (i + 0.5) / 3
        body.append('<path d="M{} {} q5 60 0 120 q-5 60 0 120" fill="none" stroke="{}" stroke-width="1.6"/>'.format(
            f(gx), f(y + 60), tones[1]))
    for by in (y + hh * 0.1, y + hh * 0.85):
        body.append('<rect x="{}" y="{}" width="{}" height="14" fill="{}" {}/>'.format(f(x), f(by), f(ww), STEEL_DARK[0],
                                                                                    stroke(STEEL_DARK[2], 2)))
        body += rivets(x + 6, by + 2, ww - 12, 10, METAL, 3)
    return svg("items/door", w, h, body)


def padlock(w=0.5, h=0.6):
    """A gold padlock: a steel shackle over a gold body with a dark keyhole."""
    W, H = w * U, h * U
    s = OUTLINE / 2
    body_top = H * 0.42
    sh = W * 0.28
    arch = "M{} {} L{} {} A{r} {r} 0 0 1 {} {} L{} {}".format(
        f(W / 2 - sh), f(body_top + 4), f(W / 2 - sh), f(s + sh + 6), f(W / 2 + sh), f(s + sh + 6),
        f(W / 2 + sh), f(body_top + 4), r=f(sh))
    body = ['<path d="{}" fill="none" {}/>'.format(arch, stroke(METAL[2], 12)),
            '<path d="{}" fill="none" {}/>'.format(arch, stroke(METAL[0], 6))]
    body += shaded_rrect(s, body_top, W - OUTLINE, H - s - body_top, 7, GOLD, "right", 0.3)
    kx, ky = W / 2, body_top + (H - body_top) * 0.42
    body.append('<circle cx="{}" cy="{}" r="5" fill="#3A2600"/>'.format(f(kx), f(ky)))
    body.append('<path d="M{} {} L{} {} L{} {} Z" fill="#3A2600"/>'.format(f(kx - 3), f(ky + 2), f(kx + 3), f(ky + 2), f(kx), f(ky + 13)))
    return svg("items/padlock", w, h, body)


def storm_cloud(w=16, h=3):
    """The cloud that rains bombs: a long bank of dark, lumpy storm cloud lit from the top left,
    a heavy belly, rain streaks and yellow bolts of lightning below it."""
    W, H = w * U, h * U
    rnd = [0.31, 0.77, 0.12, 0.58, 0.93, 0.44, 0.05, 0.66, 0.29, 0.84, 0.51, 0.18]
    lumps = []
    n = 11
    for i in range(n):  # the lower row, along the belly
        lumps.append((W * (0.05 + 0.9 * i / (n - 1)), H * (0.52 + 0.05 * rnd[i]), H * (0.24 + 0.06 * rnd[i])))
    for i in range(7):  # the towering tops, highest in the middle
        t = i / 6
        peak = 1 - abs(2 * t - 1)
        lumps.append((W * (0.1 + 0.8 * t + 0.03 * rnd[i + 3]), H * (0.45 - 0.08 * peak + 0.03 * rnd[i]),
                      H * (0.24 + 0.08 * peak + 0.03 * rnd[i + 2])))
    dark, mid, lit, ink = "#3F4556", "#5A6175", "#7D879E", "#1E2230"
    belly_y = H * 0.76
    body = []
    # Lightning under the belly, behind the cloud.
    for bx in (W * 0.27, W * 0.63, W * 0.86):
        d = "M{} {} L{} {} L{} {} L{} {} L{} {} L{} {} Z".format(
            f(bx), f(belly_y), f(bx - 30), f(H * 0.9), f(bx - 8), f(H * 0.9), f(bx - 22), f(H - 3),
            f(bx + 28), f(H * 0.84), f(bx + 4), f(H * 0.84))
        body.append('<path d="{}" fill="#FFE066" {}/>'.format(d, stroke("#7A5300", 3)))
    # The outline: every lump and the belly slab drawn wide in ink, then the fills over it.
    slab = '<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="{}" {}/>'
    sx, sy, sw, shh = W * 0.05, H * 0.5, W * 0.9, H * 0.24
    body.append(slab.format(f(sx), f(sy), f(sw), f(shh), f(H * 0.12), ink, stroke(ink, 8)))
    for cx, cy, r in lumps:
        body.append('<circle cx="{}" cy="{}" r="{}" fill="{}" {}/>'.format(f(cx), f(cy), f(r), ink, stroke(ink, 8)))
    body.append(slab.format(f(sx), f(sy), f(sw), f(shh), f(H * 0.12), dark, ""))
    for cx, cy, r in lumps:
        body.append('<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(f(cx), f(cy), f(r), dark))
    for cx, cy, r in lumps:
        body.append('<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(f(cx - r * 0.06), f(cy - r * 0.2), f(r * 0.86), mid))
    for cx, cy, r in lumps:
        if cy < H * 0.45:  # only the tops catch the light
            body.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="{}"/>'.format(
                f(cx - r * 0.3), f(cy - r * 0.52), f(r * 0.42), f(r * 0.2), lit))
    # Rain streaks under the belly.
    for i in range(14):
        rx = W * (0.08 + 0.06 * i + 0.02 * rnd[i % len(rnd)])
        body.append('<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="#9FB4D8" stroke-width="3" stroke-opacity="0.7" '
                    'stroke-linecap="round"/>'.format(f(rx), f(belly_y + H * 0.1), f(rx - 8), f(belly_y + H * 0.21)))
    return svg("items/storm_cloud", w, h, body)


def field(w=2.8, h=1.4):
    """An electric field: a pale blue sheet with bright edges and lightning running across."""
    W, H = w * U, h * U
    s = OUTLINE / 2
    body = ['<rect x="{}" y="{}" width="{}" height="{}" rx="16" fill="{}" fill-opacity="0.28" stroke="{}" stroke-opacity="0.8" stroke-width="3"/>'
            .format(f(s), f(s), f(W - OUTLINE), f(H - OUTLINE), FIELD, "#BDEBFF")]
    for row, phase in ((0.3, 0), (0.55, 1), (0.8, 0)):
        d = "M{} {}".format(f(6), f(H * row))
        n = 9
        for i in range(1, n + 1):
            d += " L{} {}".format(f(6 + (W - 12) * i / n), f(H * row + (9 if (i + phase) % 2 else -9)))
        body.append('<path d="{}" fill="none" stroke="#3AA8FF" stroke-width="6" stroke-opacity="0.45" stroke-linejoin="round"/>'.format(d))
        body.append('<path d="{}" fill="none" stroke="#FFFFFF" stroke-width="2.4" stroke-opacity="0.9" stroke-linejoin="round"/>'.format(d))
    return svg("items/damage_field", w, h, body)


def emitter(w=0.2, h=1.8):
    """A post that makes the field: dark steel with a glowing blue coil at each end."""
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 5, STEEL_DARK, "right")
    for cy in (y + 14, y + hh - 14):
        body.append('<rect x="{}" y="{}" width="{}" height="14" rx="4" fill="{}" {}/>'.format(
            f(x - 0), f(cy - 7), f(ww), "#8FDBFF", stroke("#1F6FA8", 2)))
    return svg("items/damage_emitter", w, h, body)


def arrow_shaft(w=0.8, h=0.06):
    W, H = w * U, h * U
    body = ['<rect x="1" y="1" width="{}" height="{}" rx="2" fill="{}" {}/>'.format(f(W - 2), f(H - 2), WOOD[0], stroke(WOOD[2], 1.4)),
            '<line x1="4" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-width="1.4"/>'.format(f(H * 0.62), f(W - 6), f(H * 0.62), WOOD[1])]
    return svg("items/arrow_shaft", w, h, body)


def arrow_head(w=0.16, h=0.16):
    W, H = w * U, h * U
    body = ['<polygon points="1,1 {},{} 1,{}" fill="{}" {}/>'.format(f(W - 1), f(H / 2), f(H - 1), METAL[0], stroke(METAL[2], 2)),
            '<polygon points="3,{} {},{} 3,{}" fill="{}"/>'.format(f(H / 2), f(W - 4), f(H / 2), f(H - 4), METAL[1])]
    return svg("items/arrow_head", w, h, body)


def fletching(w=0.16, h=0.2):
    W, H = w * U, h * U
    body = ['<path d="M1 1 L{} {} L1 {} Q{} {} 1 1 Z" fill="#D8423C" {}/>'.format(f(W - 1), f(H / 2), f(H - 1), f(W * 0.3),
                                                                                  f(H / 2), stroke("#5A1C16", 1.6)),
            '<line x1="2" y1="{}" x2="{}" y2="{}" stroke="#FFFFFF" stroke-width="1.2" stroke-opacity="0.7"/>'.format(
                f(H / 2), f(W - 3), f(H / 2))]
    return svg("items/fletching", w, h, body)


def bow(w=0.3, h=1.2):
    """A recurve bow seen side on, limbs curving back (to -x), the string taut across."""
    W, H = w * U, h * U
    s = OUTLINE
    limb = "M{} {} Q{} {} {} {} Q{} {} {} {}".format(f(s), f(s), f(W - s), f(H * 0.08), f(W - s * 1.5), f(H / 2),
                                                   f(W - s), f(H * 0.92), f(s), f(H - s))
    body = ['<path d="M{} {} L{} {}" stroke="#F4EFE6" stroke-width="1.6"/>'.format(f(s), f(s), f(s), f(H - s)),
            '<path d="{}" fill="none" {}/>'.format(limb, stroke(WOOD[2], 9)),
            '<path d="{}" fill="none" {}/>'.format(limb, stroke(WOOD[0], 5)),
            '<rect x="{}" y="{}" width="9" height="22" rx="3" fill="#5B3A22" {}/>'.format(f(W - s * 1.5 - 6), f(H / 2 - 11),
                                                                                         stroke(WOOD[2], 1.6))]
    return svg("items/bow", w, h, body)


def bow_stock(w=1.2, h=0.6):
    """The shooter's stock: a wooden box with an iron band and a dark slot the arrow leaves by."""
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 6, WOOD, "bottom", 0.3)
    for gy in (0.3, 0.7):
        body.append('<path d="M{} {} Q{} {} {} {}" fill="none" stroke="{}" stroke-width="1.6"/>'.format(
            f(x + 8), f(y + hh * gy), f(x + ww * 0.5), f(y + hh * gy - 4), f(x + ww - 24), f(y + hh * gy), WOOD[1]))
    body.append('<rect x="{}" y="{}" width="10" height="{}" fill="{}" {}/>'.format(f(x + ww * 0.22), f(y), f(hh), STEEL_DARK[0],
                                                                                stroke(STEEL_DARK[2], 2)))
    body.append('<rect x="{}" y="{}" width="{}" height="12" rx="4" fill="#1E1410"/>'.format(f(x + ww * 0.55), f(y + hh / 2 - 6),
                                                                                          f(ww * 0.45)))
    return svg("items/bow_stock", w, h, body)


def stone_slab(w=3, h=0.6):
    """A falling stone slab: grey blocks with mortar lines and chips at the corners."""
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 6, STONE, "bottom", 0.3)
    body.append('<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-width="2"/>'.format(
        f(x + 3), f(y + hh / 2), f(x + ww - 3), f(y + hh / 2), STONE[2]))
    for i in range(6):
        bx = x + ww * (i + (0.5 if i % 2 else 0.25)) / 6
        top = i % 2 == 0
        body.append('<line x1="{bx}" y1="{}" x2="{bx}" y2="{}" stroke="{}" stroke-width="2"/>'.format(
            f(y + (2 if top else hh / 2)), f(y + (hh / 2 if top else hh - 2)), STONE[2], bx=f(bx)))
    for cx, cy in ((x + ww * 0.12, y + hh * 0.28), (x + ww * 0.7, y + hh * 0.74), (x + ww * 0.46, y + hh * 0.24)):
        body.append('<circle cx="{}" cy="{}" r="2.4" fill="{}"/>'.format(f(cx), f(cy), STONE[1]))
    body.append('<rect x="{}" y="{}" width="{}" height="4" rx="2" fill="#FFFFFF" fill-opacity="0.35"/>'.format(
        f(x + 6), f(y + 4), f(ww * 0.4)))
    return svg("items/stone_slab", w, h, body)


def steel_girder(w=3, h=0.5):
    """A moving steel girder: a blue-grey beam with a lit top flange and rivets."""
    tones = ("#6D8A96", "#506A75", "#1F2E35")
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 4, tones, "bottom", 0.3)
    body.append('<rect x="{}" y="{}" width="{}" height="7" fill="#9FB8C2" {}/>'.format(f(x), f(y), f(ww), stroke(tones[2], 2)))
    body += rivets(x + 6, y + 12, ww - 12, hh - 20, ("#B9CDD5", "", tones[2]), 10)
    for i in range(1, 6):
        gx = x + ww * i / 6
        body.append('<line x1="{gx}" y1="{}" x2="{gx}" y2="{}" stroke="{}" stroke-width="2"/>'.format(
            f(y + 9), f(y + hh - 2), tones[1], gx=f(gx)))
    return svg("items/steel_girder", w, h, body)


def wooden_post(w=1, h=2.5):
    """A moving wooden post: planks with grain, bound by two iron bands."""
    tones = ("#B9634F", "#8F4537", "#3E1C15")
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 6, tones, "right", 0.3)
    for i in range(1, 3):
        px = x + ww * i / 3
        body.append('<line x1="{px}" y1="{}" x2="{px}" y2="{}" stroke="{}" stroke-width="2.4"/>'.format(
            f(y + 2), f(y + hh - 2), tones[2], px=f(px)))
    for i in range(3):
        gx = x + ww * (i + 0.5) / 3
        body.append('<path d="M{} {} q6 40 0 80 q-6 40 0 80" fill="none" stroke="{}" stroke-width="1.6"/>'.format(
            f(gx), f(y + 30), tones[1]))
    for by in (y + hh * 0.15, y + hh * 0.8):
        body.append('<rect x="{}" y="{}" width="{}" height="10" fill="{}" {}/>'.format(f(x), f(by), f(ww), STEEL_DARK[0],
                                                                                    stroke(STEEL_DARK[2], 2)))
        body += rivets(x + 8, by, ww - 16, 10, METAL, 3)
    return svg("items/wooden_post", w, h, body)


def bumper(d=1.4):
    """A pinball bumper: a dark ring with lights around a domed blue cap."""
    c = d * U / 2
    r = c - OUTLINE / 2
    body = shaded_circle(c, c, r, ("#2F3A8F", "#222B6B", "#10143A"), highlight=False)
    body.append('<circle cx="{c}" cy="{c}" r="{}" fill="none" stroke="{}" stroke-width="6" stroke-dasharray="10 8"/>'
                .format(f(r * 0.86), "#FFE066", c=f(c)))
    # The cap stays plain: the count of kicks left is written on it.
    body += shaded_circle(c, c, r * 0.68, ("#5B6CFF", "#4052D9", "#1A2170"))
    return svg("items/bumper", d, d, body)


def spike_base(w=1.6, h=0.75):
    """The spikes' housing: a riveted dark steel box, sunk into what it stands on, with a lit lip
    and the dark slot the blades rise from; it hides the blades while they are down."""
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 4, STEEL_DARK, "bottom", 0.3)
    body.append('<rect x="{}" y="{}" width="{}" height="9" rx="3" fill="{}" {}/>'.format(
        f(x), f(y), f(ww), METAL[1], stroke(STEEL_DARK[2], 2)))
    body.append('<rect x="{}" y="{}" width="{}" height="4" rx="2" fill="#15181C"/>'.format(f(x + 6), f(y + 2.5), f(ww - 12)))
    body += rivets(x + 4, y + 14, ww - 8, 10, METAL, 6)
    body += rivets(x + 4, y + hh - 26, ww - 8, 10, METAL, 6)
    return svg("items/spike_base", w, h, body)


def write_all():
    bomb()
    spark()
    burst()
    spikes()
    spike_base()
    coin()
    glow()
    kicker_plate()
    key()
    door()
    padlock()
    storm_cloud()
    field()
    emitter()
    arrow_shaft()
    arrow_head()
    fletching()
    bow()
    bow_stock()
    stone_slab()
    steel_girder()
    wooden_post()
    bumper()


if __name__ == "__main__":
    write_all()
