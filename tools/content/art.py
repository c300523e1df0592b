#!/usr/bin/env python3
"""The game's vector pictures, drawn as SVG in the style of assets/art/STYLE.md, and written under
assets/art/. The generators that place a picture call these functions, so a picture and the
template that shows it always agree on its size.

A picture is drawn in its own box in world units × 100 (a body 0.4 wide is 40 user units), so the
outline has the same width on every picture: OUTLINE user units (0.03 world units). The box of a
picture is the box of the renderer that shows it, centred on the renderer's object; SVG's y runs
down, so the top of a picture is the renderer's local +y.

    python3 tools/content/art.py     # rewrites the figure's and the items' pictures
"""

import math
import os

ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art"))

U = 100          # user units per world unit
OUTLINE = 3      # user units
INK = "#2A2230"

# The palette (STYLE.md): base, shadow, outline.
SKIN = ("#F2C9A0", "#D9A477", "#6B4330")
SHIRT = ("#E8503A", "#B8362A", "#5A1C16")
SHIRT_BACK = ("#C2412F", "#9A2C22", "#4A1712")
TROUSERS = ("#3D5A99", "#2C4275", "#18233F")
TROUSERS_BACK = ("#31497D", "#22335C", "#131C33")
SHOES = ("#4A3A33", "#33261F", "#1C1410")
HAIR = ("#5B3A22", "#402614", "#24140A")
WOOD = ("#C98A4B", "#9C6430", "#4A2C12")
STONE = ("#9A9AA3", "#73737E", "#34343C")
METAL = ("#C7CED6", "#8E98A4", "#333A44")
RUBBER = ("#3A3A40", "#26262B", "#141418")
GOLD = ("#FFD23F", "#E0A81E", "#7A5300")
SPRING = ("#4CC27A", "#2F9457", "#14482A")
BOMB = ("#2E2E36", "#1E1E24", "#101014")
# A neutral picture tinted by the renderer's colour: white base, grey shadow, dark outline.
TINTED = ("#FFFFFF", "#C4C4C4", "#3A3A3A")

_written = set()


def f(v):
    """A number as SVG writes it."""
    return ("%.2f" % v).rstrip("0").rstrip(".")


def svg(name, w, h, body):
    """Writes assets/art/NAME.svg, a picture of w × h world units; returns NAME."""
    full = os.path.join(ART, name + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n{body}</svg>\n'
            .format(w=f(w * U), h=f(h * U), body="".join("  " + line + "\n" for line in body)))
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)
    _written.add(name)
    return name


def stroke(colour, width=OUTLINE):
    return 'stroke="{}" stroke-width="{}" stroke-linejoin="round" stroke-linecap="round"'.format(colour, f(width))


def shaded_rrect(x, y, w, h, r, tones, shadow_side="right", band=0.34):
    """A rounded rectangle: base, a shadow band on one side, the outline on top."""
    base, shadow, ink = tones
    r = min(r, w / 2, h / 2)
    out = ['<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="{}"/>'.format(f(x), f(y), f(w), f(h), f(r), shadow)]
    if shadow_side == "right":
        bx, by, bw, bh = x, y, w * (1 - band), h
    elif shadow_side == "left":
        bx, by, bw, bh = x + w * band, y, w * (1 - band), h
    else:  # bottom
        bx, by, bw, bh = x, y, w, h * (1 - band)
    out.append('<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="{}"/>'.format(
        f(bx), f(by), f(bw), f(bh), f(min(r, bw / 2, bh / 2)), base))
    out.append('<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="none" {}/>'.format(
        f(x), f(y), f(w), f(h), f(r), stroke(ink)))
    return out


def shaded_circle(cx, cy, r, tones, highlight=True):
    """A disc lit from the top left: shadow disc, base disc pushed to the top left, outline."""
    base, shadow, ink = tones
    out = ['<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(f(cx), f(cy), f(r), shadow),
           '<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(f(cx - r * 0.14), f(cy - r * 0.14), f(r * 0.84), base)]
    if highlight:
        out.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#FFFFFF" fill-opacity="0.45" transform="rotate(-40 {} {})"/>'
                   .format(f(cx - r * 0.42), f(cy - r * 0.42), f(r * 0.26), f(r * 0.14), f(cx - r * 0.42), f(cy - r * 0.42)))
    out.append('<circle cx="{}" cy="{}" r="{}" fill="none" {}/>'.format(f(cx), f(cy), f(r), stroke(ink)))
    return out


def inset(w, h):
    """The box of a shape whose outline is centred on its edge and must stay inside the picture."""
    s = OUTLINE / 2
    return s, s, w * U - OUTLINE, h * U - OUTLINE


# ---------------------------------------------------------------- shapes tinted by their renderer

def tinted_panel(w, h, r=0.0):
    """A neutral rounded panel of w × h world units (corner radius r), for a renderer whose colour
    gives its paint: the picture adds the outline and the shadow band."""
    key = "shapes/panel_{}x{}_{}".format(f(w * U), f(h * U), f(r * U))
    if key not in _written:
        x, y, ww, hh = inset(w, h)
        band = "bottom" if w > h * 1.6 else "right"
        body = shaded_rrect(x, y, ww, hh, max(r * U, 2), TINTED, band, 0.3)
        if min(w, h) >= 0.2:
            body.append('<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="#FFFFFF" fill-opacity="0.35"/>'.format(
                f(x + OUTLINE * 1.5), f(y + OUTLINE * 1.5), f(ww * 0.35), f(min(hh * 0.18, 6)), f(2)))
        svg(key, w, h, body)
    return key


def tinted_disc(d):
    key = "shapes/disc_{}".format(f(d * U))
    if key not in _written:
        r = (d * U - OUTLINE) / 2
        svg(key, d, d, shaded_circle(d * U / 2, d * U / 2, r, TINTED))
    return key


def tinted_capsule(w, h):
    key = "shapes/capsule_{}x{}".format(f(w * U), f(h * U))
    if key not in _written:
        x, y, ww, hh = inset(w, h)
        svg(key, w, h, shaded_rrect(x, y, ww, hh, min(ww, hh) / 2, TINTED, "right" if h >= w else "bottom"))
    return key


def tyre(d):
    """A tyre: black rubber, a steel rim, a hub and five spokes, so a turning wheel reads as turning."""
    key = "vehicles/tyre_{}".format(f(d * U))
    if key not in _written:
        c = d * U / 2
        r = c - OUTLINE / 2
        body = ['<circle cx="{c}" cy="{c}" r="{r}" fill="{}" {}/>'.format(RUBBER[0], stroke(RUBBER[2]), c=f(c), r=f(r))]
        body.append('<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="{}" stroke-width="{w}" stroke-dasharray="{da}"/>'
                    .format(RUBBER[1], c=f(c), r=f(r * 0.86), w=f(r * 0.12), da=f(r * 0.3)))
        body += shaded_circle(c, c, r * 0.58, METAL, highlight=False)
        for i in range(5):
            body.append('<line x1="{c}" y1="{c}" x2="{c}" y2="{y}" {} transform="rotate({a} {c} {c})"/>'
                        .format(stroke(METAL[2], r * 0.1), c=f(c), y=f(c - r * 0.5), a=i * 72))
        body.append('<circle cx="{c}" cy="{c}" r="{r}" fill="{}" {}/>'.format(METAL[1], stroke(METAL[2], OUTLINE * 0.8),
                                                                               c=f(c), r=f(r * 0.16)))
        svg(key, d, d, body)
    return key


def bolt(d=0.12):
    """A bolt head: where a vehicle's breakable joint holds two parts together."""
    key = "vehicles/bolt"
    if key not in _written:
        c = d * U / 2
        body = shaded_circle(c, c, c - OUTLINE / 2, METAL, highlight=False)
        body.append('<path d="M{} {} L{} {} M{} {} L{} {}" {}/>'.format(
            f(c - c * 0.45), f(c), f(c + c * 0.45), f(c), f(c), f(c - c * 0.45), f(c), f(c + c * 0.45), stroke(METAL[2], 2)))
        svg(key, d, d, body)
    return key


BOLT = 0.12


def balloon_envelope(w, h, colours=("#D9453B", "#F4E9D0"), crown="#FFD84A"):
    """A hot-air balloon's envelope, w × h: a rounded top narrowing to the mouth, gores of two
    colours curving with the cloth, a crown band, the shadow on the right and a sheen at the top left."""
    W, H = w * U, h * U
    s = OUTLINE / 2
    cx = W / 2
    mouth = W * 0.17
    outline = ("M{l} {m} C{l} {t0} {l2} {s} {cx} {s} C{r2} {s} {r} {t0} {r} {m} "
               "C{r} {b1} {mr} {b2} {mr} {bot} L{ml} {bot} C{ml} {b2} {l} {b1} {l} {m} Z").format(
        l=f(s), r=f(W - s), m=f(H * 0.45), t0=f(H * 0.12), l2=f(W * 0.2), r2=f(W * 0.8), s=f(s), cx=f(cx),
        b1=f(H * 0.7), b2=f(H * 0.86), mr=f(cx + mouth), ml=f(cx - mouth), bot=f(H - s))
    body = ['<path d="{}" fill="{}"/>'.format(outline, colours[1])]
    # Gores: lens shapes from the crown to the mouth, every other one coloured.
    n = 6
    for i in range(n):
        if i % 2:
            continue
        a, b = -1 + 2 * i / n, -1 + 2 * (i + 1) / n
        def x_at(k, t):  # k in [-1, 1] across, t the height fraction of the widest part
            return cx + k * (W / 2 - s) * t
        d = "M{} {} C{} {} {} {} {} {} L{} {} C{} {} {} {} {} {} Z".format(
            f(cx), f(s + 2),
            f(x_at(a, 1.05)), f(H * 0.12), f(x_at(a, 1.02)), f(H * 0.62), f(cx + a * mouth), f(H - s - 2),
            f(cx + b * mouth), f(H - s - 2),
            f(x_at(b, 1.02)), f(H * 0.62), f(x_at(b, 1.05)), f(H * 0.12), f(cx), f(s + 2))
        body.append('<path d="{}" fill="{}"/>'.format(d, colours[0]))
    # Shadow on the right, sheen on the top left.
    body.append('<path d="M{} {} C{} {} {} {} {} {} C{} {} {} {} {} {} Z" fill="#000000" fill-opacity="0.16"/>'.format(
        f(W * 0.72), f(H * 0.08), f(W * 0.98), f(H * 0.3), f(W * 0.9), f(H * 0.75), f(cx + mouth), f(H - s),
        f(W * 0.82), f(H * 0.7), f(W * 0.86), f(H * 0.3), f(W * 0.72), f(H * 0.08)))
    body.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#FFFFFF" fill-opacity="0.35" transform="rotate(-35 {} {})"/>'.format(
        f(W * 0.3), f(H * 0.2), f(W * 0.12), f(H * 0.05), f(W * 0.3), f(H * 0.2)))
    body.append('<rect x="{}" y="{}" width="{}" height="{}" fill="{}" {}/>'.format(
        f(cx - W * 0.42), f(H * 0.33), f(W * 0.84), f(H * 0.035), crown, stroke("#7A5300", 2)))
    body.append('<path d="{}" fill="none" {}/>'.format(outline, stroke("#4A1712")))
    return svg("vehicles/balloon_envelope", w, h, body)


def wicker(w, h):
    """A wicker basket: woven strips in two tones of straw under a rolled rim."""
    tones = ("#C9955A", "#A8753E", "#4A2C12")
    x, y, ww, hh = inset(w, h)
    body = shaded_rrect(x, y, ww, hh, 6, tones, "right", 0.25)
    rows, cols = 4, 9
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2:
                body.append('<rect x="{}" y="{}" width="{}" height="{}" rx="2" fill="{}"/>'.format(
                    f(x + 2 + c * (ww - 4) / cols), f(y + 2 + r * (hh - 4) / rows), f((ww - 4) / cols - 1.5),
                    f((hh - 4) / rows - 1.5), tones[1]))
    body.append('<rect x="{}" y="{}" width="{}" height="{}" rx="6" fill="none" {}/>'.format(f(x), f(y), f(ww), f(hh),
                                                                                         stroke(tones[2])))
    return svg("vehicles/wicker", w, h, body)


def tinted_polygon(points):
    """A neutral polygon for a renderer whose colour gives its paint: lit at the top left, shaded
    towards the bottom right, outlined. The picture covers the polygon's bounding box, as a
    polygon renderer stretches its picture."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    x0, y0 = min(xs), max(ys)
    w, h = max(xs) - x0, y0 - min(ys)
    key = "shapes/poly_" + "_".join("{}x{}".format(f(p[0] * U), f(p[1] * U)) for p in points).replace("-", "m")
    if key not in _written:
        pts = " ".join("{},{}".format(f((p[0] - x0) * U), f((y0 - p[1]) * U)) for p in points)
        base, shadow, ink = TINTED
        body = ['<defs><linearGradient id="shade" x1="0" y1="0" x2="1" y2="1">'
                '<stop offset="0.45" stop-color="{}"/><stop offset="0.55" stop-color="{}"/></linearGradient></defs>'.format(base, shadow),
                '<polygon points="{}" fill="url(#shade)"/>'.format(pts),
                # Centred on the edge and half cut away by the outline the renderer draws: twice as wide.
                '<polygon points="{}" fill="none" {}/>'.format(pts, stroke(ink, OUTLINE * 2))]
        svg(key, w, h, body)
    return key


def paint(renderer, kind=None):
    """Gives a plain renderer (rectangle, circle, capsule) its picture, keeping its box and colour.
    Circles of tyre colour become tyres. Returns the renderer."""
    shape = renderer.get("shape", "Rectangle")
    if shape == "Polygon":
        colour = renderer.get("color", "#FFFFFF")
        if len(renderer.get("points", [])) >= 3 and (len(colour) == 7 or colour.upper().endswith("FF")):
            renderer["art"] = tinted_polygon(renderer["points"])
        return renderer
    if shape not in ("Rectangle", "Circle", "Capsule"):
        return renderer
    w, h = renderer.get("size", (1, 1))
    if kind == "tyre" or (shape == "Circle" and kind is None and renderer.get("color", "").upper() in TYRE_COLOURS):
        renderer["art"] = tyre(w)
        renderer["color"] = "#FFFFFF"
        renderer["size"] = [w, w]
    elif shape == "Circle":
        renderer["art"] = tinted_disc(w)
        renderer["size"] = [w, w]
    elif shape == "Capsule":
        renderer["art"] = tinted_capsule(w, h)
    elif shape == "Rectangle":
        renderer["art"] = tinted_panel(w, h, renderer.pop("cornerRadius", 0))
    else:
        return renderer
    renderer["shape"] = "Rectangle"
    return renderer


TYRE_COLOURS = {"#2D2D2D", "#222222", "#2A2A2A", "#333333", "#262626", "#1E1E1E"}


# Effects that flash, glow or see through keep their plain shapes.
UNPAINTED = {"Flash", "Spark", "Beam", "Dome", "Fire", "Glow"}
# Decorations a tyre picture already draws.
TYRE_DECOR = {"Rim", "Spoke", "Hub"}


def paint_tree(obj):
    """Paints every plain renderer of a template and its children (see paint); a wheel that
    becomes a tyre loses the rim and spoke decorations its picture now draws."""
    tyre_made = False
    if obj.get("name") not in UNPAINTED:
        for c in obj.get("components", []):
            if c.get("type") == "SpriteRenderer" and "sprite" not in c and "art" not in c:
                paint(c)
                tyre_made = tyre_made or c.get("art", "").startswith("vehicles/tyre")
    order = max([c.get("sortingOrder", 0) for c in obj.get("components", []) if c.get("type") == "SpriteRenderer"] or [None],
                key=lambda o: -1e9 if o is None else o)
    if order is not None and not tyre_made:
        # A breakable joint shows as a bolt at its anchor, above the part it holds.
        for c in obj.get("components", []):
            if c.get("type") in ("HingeJoint", "FixedJoint") and "breakForce" in c:
                obj.setdefault("children", []).append({"name": "Bolt", "position": list(c.get("anchor", [0, 0])),
                    "components": [{"type": "SpriteRenderer", "shape": "Rectangle", "size": [BOLT, BOLT],
                                    "art": bolt(BOLT), "sortingOrder": order + 1}]})
    if tyre_made:
        obj["children"] = [ch for ch in obj.get("children", []) if not (
            ch.get("name") in TYRE_DECOR and all(c["type"] == "SpriteRenderer" for c in ch.get("components", [])))]
        if not obj["children"]:
            del obj["children"]
    for child in obj.get("children", []):
        paint_tree(child)
    return obj


# ---------------------------------------------------------------- the figure

def figure_part(bone, w, h):
    """The picture of one body part, w × h world units (its capsule's box). Local +y (the top of
    the picture) is the far end of the bone: the neck, the elbow, the wrist, the knee, the ankle."""
    back = bone.endswith("Back")
    x, y, ww, hh = inset(w, h)
    name = "figure/" + "".join("_" + ch.lower() if ch.isupper() else ch for ch in bone).lstrip("_")
    if bone == "UpperTorso":
        body = shaded_rrect(x, y, ww, hh, ww * 0.42, SHIRT, "right")
        cx = w * U / 2
        body.append('<path d="M{} {} L{} {} L{} {} Z" fill="{}" {}/>'.format(
            f(cx - 9), f(y + 1), f(cx + 9), f(y + 1), f(cx), f(y + 13), SKIN[0], stroke(SKIN[2], 2)))
        body.append('<path d="M{} {} L{} {} L{} {} M{} {} L{} {} L{} {}" fill="none" {}/>'.format(
            f(cx - 12), f(y + 2), f(cx - 1), f(y + 14), f(cx - 9), f(y + 16),
            f(cx + 12), f(y + 2), f(cx + 1), f(y + 14), f(cx + 9), f(y + 16), stroke("#FFF4E8", 3)))
        for i in range(3):
            body.append('<circle cx="{}" cy="{}" r="1.8" fill="{}"/>'.format(f(cx), f(y + 26 + i * 12), SHIRT[2]))
        body.append('<rect x="{}" y="{}" width="{}" height="8" rx="3" fill="{}" fill-opacity="0.35"/>'.format(
            f(x + 5), f(y + 18), f(ww * 0.2), "#FFFFFF"))
    elif bone == "LowerTorso":
        body = shaded_rrect(x, y, ww, hh, ww * 0.4, TROUSERS, "right")
        body.append('<rect x="{}" y="{}" width="{}" height="8" fill="{}" {}/>'.format(
            f(x + 1), f(y + 6), f(ww - 2), SHOES[0], stroke(SHOES[2], 2)))
        body.append('<rect x="{}" y="{}" width="8" height="8" rx="1.5" fill="{}" {}/>'.format(
            f(w * U / 2 - 4), f(y + 6), GOLD[0], stroke(GOLD[2], 2)))
        body.append('<line x1="{c}" y1="{}" x2="{c}" y2="{}" {}/>'.format(f(y + 16), f(y + hh * 0.62), stroke(TROUSERS[2], 2),
                                                                         c=f(w * U / 2)))
    elif bone.startswith("UpperArm"):
        tones = SHIRT_BACK if back else SHIRT
        body = shaded_rrect(x, y, ww, hh, ww / 2, tones, "left")
        body.append('<line x1="{}" y1="{}" x2="{}" y2="{}" {}/>'.format(f(x + 3), f(y + 7), f(x + ww - 3), f(y + 7),
                                                                      stroke(tones[2], 2)))
    elif bone.startswith("LowerArm"):
        body = shaded_rrect(x, y, ww, hh, ww / 2, SKIN, "left")
        body += ['<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="{}" {}/>'.format(
            f(x), f(y + hh * 0.62), f(ww), f(hh * 0.38), f(ww / 2), (SHIRT_BACK if back else SHIRT)[0],
            stroke((SHIRT_BACK if back else SHIRT)[2]))]
    elif bone.startswith("UpperLeg"):
        body = shaded_rrect(x, y, ww, hh, ww / 2, TROUSERS_BACK if back else TROUSERS, "left")
    elif bone.startswith("LowerLeg"):
        tones = TROUSERS_BACK if back else TROUSERS
        body = shaded_rrect(x, y, ww, hh, ww / 2, tones, "left")
        body.append('<rect x="{}" y="{}" width="{}" height="6" rx="3" fill="{}" {}/>'.format(
            f(x), f(y + 6), f(ww), tones[1], stroke(tones[2], 2)))
    else:
        raise ValueError(bone)
    return svg(name, w, h, body)


def hand(d, back=False):
    """A fist seen from the side, thumb forward."""
    c = d * U / 2
    r = c - OUTLINE / 2
    tones = SKIN if not back else ("#DDB48C", "#C48F63", SKIN[2])
    body = shaded_circle(c, c, r, tones, highlight=False)
    body.append('<path d="M{} {} q{} {} {} {}" fill="none" {}/>'.format(f(c - r * 0.5), f(c - r * 0.1), f(-r * 0.3),
                                                                         f(r * 0.4), f(r * 0.2), f(r * 0.7),
                                                                         stroke(SKIN[2], 1.6)))
    return svg("figure/hand" + ("_back" if back else ""), d, d, body)


def shoe(w, h, back=False):
    """A trainer, w long and h high: the sole along the top of the picture (the far side of the
    ankle), the toe to the left (the figure's front when the leg hangs down)."""
    tones = SHOES if not back else ("#3C2F29", "#2A1F19", SHOES[2])
    W, H = w * U, h * U
    s = OUTLINE / 2
    body = ['<path d="M{x0} {y0} L{x1} {y0} L{x1} {y2} Q{x1} {y3} {x4} {y3} L{x5} {y3} Q{x0} {y3} {x0} {y6} Z" fill="{}" {}/>'
            .format(tones[0], stroke(tones[2]), x0=f(s), y0=f(s + 5), x1=f(W - s), y2=f(H * 0.7), y3=f(H - s),
                    x4=f(W * 0.62), x5=f(W * 0.3), y6=f(H * 0.45))]
    body.append('<path d="M{} {} L{} {} L{} {} Q{} {} {} {} Z" fill="{}"/>'.format(
        f(W * 0.5), f(s + 5), f(W - s - 1), f(s + 5), f(W - s - 1), f(H * 0.65), f(W - s - 2), f(H - s - 2),
        f(W * 0.5), f(H - s - 2), tones[1]))
    body.append('<rect x="{}" y="{}" width="{}" height="6" rx="2.5" fill="#F4EFE6" {}/>'.format(
        f(s), f(s), f(W - OUTLINE), stroke(tones[2], 2)))
    body.append('<line x1="{}" y1="{}" x2="{}" y2="{}" {}/>'.format(f(W * 0.3), f(H * 0.55), f(W * 0.55), f(H * 0.45),
                                                                  stroke("#F4EFE6", 2)))
    return svg("figure/shoe" + ("_back" if back else ""), w, h, body)


def head(d, mood):
    """The head facing +x (right): hair at the back and top, an ear, and a face by `mood`:
    calm (waiting), alarmed (in flight) or dazed (at rest after a push)."""
    c = d * U / 2
    r = c - OUTLINE / 2
    body = shaded_circle(c, c, r, SKIN, highlight=False)
    # Hair: a cap over the back and the top.
    body.append('<path d="M{} {} A{r} {r} 0 0 1 {} {} Q{} {} {} {} Q{} {} {} {} Z" fill="{}" {}/>'.format(
        f(c - r * 0.98), f(c + r * 0.1), f(c + r * 0.75), f(c - r * 0.66), f(c + r * 0.2), f(c - r * 0.45),
        f(c - r * 0.05), f(c - r * 0.55), f(c - r * 0.35), f(c - r * 0.2), f(c - r * 0.55), f(c + r * 0.2),
        HAIR[0], stroke(HAIR[2], 2.4), r=f(r)))
    # Ear.
    body.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="{}" {}/>'.format(
        f(c - r * 0.12), f(c + r * 0.12), f(r * 0.15), f(r * 0.22), SKIN[1], stroke(SKIN[2], 2)))
    ex1, ex2, ey = c + r * 0.3, c + r * 0.72, c - r * 0.05
    if mood == "calm":
        for ex in (ex1, ex2):
            body.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#FFFFFF" {}/>'.format(
                f(ex), f(ey), f(r * 0.16), f(r * 0.2), stroke(INK, 1.6)))
            body.append('<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(f(ex + r * 0.06), f(ey + r * 0.03), f(r * 0.09), INK))
        body.append('<path d="M{} {} Q{} {} {} {}" fill="none" {}/>'.format(
            f(c + r * 0.32), f(c + r * 0.42), f(c + r * 0.55), f(c + r * 0.62), f(c + r * 0.8), f(c + r * 0.38),
            stroke(SKIN[2], 2.2)))
    elif mood == "alarmed":
        for ex in (ex1, ex2):
            body.append('<circle cx="{}" cy="{}" r="{}" fill="#FFFFFF" {}/>'.format(f(ex), f(ey - r * 0.04), f(r * 0.23),
                                                                                  stroke(INK, 1.6)))
            body.append('<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(f(ex + r * 0.05), f(ey - r * 0.04), f(r * 0.07), INK))
            body.append('<path d="M{} {} L{} {}" {}/>'.format(f(ex - r * 0.18), f(ey - r * 0.36), f(ex + r * 0.14),
                                                            f(ey - r * 0.44), stroke(HAIR[2], 2)))
        body.append('<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#7A2A2A" {}/>'.format(
            f(c + r * 0.6), f(c + r * 0.5), f(r * 0.14), f(r * 0.2), stroke(SKIN[2], 2)))
    elif mood == "dazed":
        for ex in (ex1, ex2):
            k = r * 0.13
            body.append('<path d="M{} {} L{} {} M{} {} L{} {}" {}/>'.format(
                f(ex - k), f(ey - k), f(ex + k), f(ey + k), f(ex - k), f(ey + k), f(ex + k), f(ey - k), stroke(INK, 2.2)))
        body.append('<path d="M{} {} q{} {} {} 0 q{} {} {} 0" fill="none" {}/>'.format(
            f(c + r * 0.3), f(c + r * 0.48), f(r * 0.13), f(-r * 0.12), f(r * 0.26), f(r * 0.13), f(r * 0.12),
            f(r * 0.26), stroke(SKIN[2], 2.2)))
        # Stars circling the top of the head.
        for sx, sy in ((c - r * 0.5, c - r * 0.78), (c + r * 0.45, c - r * 0.85)):
            k = r * 0.16
            body.append('<path d="M{} {} L{} {} M{} {} L{} {}" {}/>'.format(
                f(sx - k), f(sy), f(sx + k), f(sy), f(sx), f(sy - k), f(sx), f(sy + k), stroke("#FFE066", 2.4)))
    else:
        raise ValueError(mood)
    return svg("figure/head_" + mood, d, d, body)


# ---------------------------------------------------------------- grounds

# The grounds are drawn in grey and tinted by each level's colours (MeshPatterns, MeshRenderer):
# a fill's plain parts in PATTERN_BASE, an edge strip's in white, shadows and outline darker.
PATTERN_BASE = 0.94
PATTERN_SHADOW = 0.80
PATTERN_INK = 0.24
FILL_TILE = 3.0        # world units of one repetition of a fill (MeshPatterns::kFillTile)
EDGE_TILE = 2.0        # one repetition of an edge strip along the surface (kEdgeTile)
EDGE_DEPTH = 0.6       # how far a strip reaches below the surface (kEdgeDepth)
EDGE_ABOVE = 0.15      # and above it (kEdgeAbove)
EDGE_OUTLINE = 0.035   # the strip's outline, world units


def grey(v):
    g = max(0, min(255, int(round(v * 255))))
    return "#{0:02X}{0:02X}{0:02X}".format(g)


class _Rand:
    """A small repeatable generator, so the pictures come out the same on every run."""

    def __init__(self, seed):
        self.state = seed * 2654435761 % 2 ** 32 or 1

    def uni(self, lo, hi):
        self.state = (1103515245 * self.state + 12345) % 2 ** 31
        return lo + (hi - lo) * self.state / 2 ** 31


def _wrapped(cx, cy, r, size, draw):
    """Draws a shape at (cx, cy) and again one tile over wherever it crosses the tile's sides, so
    the picture repeats without seams."""
    out = []
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            x, y = cx + dx, cy + dy
            if -r <= x <= size + r and -r <= y <= size + r:
                out.append(draw(x, y))
    return out


def _ellipse(x, y, rx, ry, v):
    return '<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="{}"/>'.format(f(x), f(y), f(rx), f(ry), grey(v))


def ground_fill(name):
    """One tile of a ground's body (FILL_TILE square), y down as in every picture."""
    size = FILL_TILE * U
    rnd = _Rand(7)
    body = ['<rect x="0" y="0" width="{0}" height="{0}" fill="{1}"/>'.format(f(size), grey(PATTERN_BASE))]
    if name == "soil":
        for _ in range(36):
            x, y = rnd.uni(0, size), rnd.uni(0, size)
            body += _wrapped(x, y, 3, size, lambda a, b: _ellipse(a, b, 2.5, 2, 0.8))
        for _ in range(6):
            x, y, r, sq = rnd.uni(0, size), rnd.uni(0, size), rnd.uni(7, 15), rnd.uni(0.6, 0.85)
            # A pebble in two tones with a dark rim, lit at the top left.
            body += _wrapped(x, y, r + 2, size, lambda a, b, r=r, sq=sq: "".join((
                _ellipse(a, b, r + 2, r * sq + 2, 0.62), _ellipse(a, b, r, r * sq, PATTERN_SHADOW),
                _ellipse(a - r * 0.2, b - r * sq * 0.2, r * 0.7, r * sq * 0.65, 0.97))))
    elif name == "stone":
        # Courses of blocks 0.75 high and 1 long, each course shifted by half a block: a lit top,
        # the lower right in shadow, dark joints.
        bw, bh, joint = 1.0 * U, 0.75 * U, 3.5
        rows = int(round(size / bh))
        for row in range(rows):
            y0 = row * bh
            shift = (row % 2) * bw / 2
            for k in range(-1, int(size / bw) + 1):
                x0 = k * bw - shift
                body.append('<rect x="{}" y="{}" width="{}" height="{}" fill="{}"/>'.format(
                    f(x0 + bw * 0.6), f(y0), f(bw * 0.4), f(bh), grey(0.87)))
                body.append('<rect x="{}" y="{}" width="{}" height="{}" fill="{}"/>'.format(
                    f(x0), f(y0 + bh - 0.22 * U), f(bw), f(0.22 * U), grey(0.87)))
                body.append('<rect x="{}" y="{}" width="{}" height="{}" fill="{}"/>'.format(
                    f(x0), f(y0), f(bw * 0.7), f(0.13 * U), grey(1.0)))
                body.append('<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="{}" stroke-width="{}"/>'.format(
                    f(x0), f(y0), f(bw), f(bh), grey(0.62), f(joint * 2)))
        for _ in range(30):
            x, y = rnd.uni(0, size), rnd.uni(0, size)
            body += _wrapped(x, y, 3, size, lambda a, b: _ellipse(a, b, 2, 2, 0.75))
    elif name == "sand":
        # Wavy layers 0.6 apart, a darker line and a lighter band in each, and grains.
        layer = 0.6 * U
        n = int(round(size / layer))
        for i in range(n + 1):
            for depth, h, v in ((0, 0.05 * U, 0.82), (0.05 * U, 0.15 * U, 0.89)):
                top, bottom = [], []
                for j in range(41):
                    x = size * j / 40
                    wave = 0.08 * U * math.sin(2 * math.pi * x / size * 2) + 0.04 * U * math.sin(2 * math.pi * x / size * 5)
                    y = size - (i * layer) + wave - depth
                    top.append((x, y - h))
                    bottom.append((x, y))
                pts = top + bottom[::-1]
                body.append('<polygon points="{}" fill="{}"/>'.format(" ".join("{},{}".format(f(a), f(b)) for a, b in pts), grey(v)))
        for _ in range(90):
            x, y, v = rnd.uni(0, size), rnd.uni(0, size), rnd.uni(0.78, 1.0)
            body += _wrapped(x, y, 2, size, lambda a, b, v=v: _ellipse(a, b, 1.8, 1.8, v))
    elif name == "snow":
        # Diagonal streaks of wind-packed snow and bright flakes.
        step = size / 4
        for k in range(-4, 9):
            x = k * step
            body.append('<polygon points="{},{} {},{} {},{} {},{}" fill="{}"/>'.format(
                f(x), f(size), f(x + 12), f(size), f(x + 12 + size), f(0), f(x + size), f(0), grey(0.88)))
        for _ in range(40):
            x, y = rnd.uni(0, size), rnd.uni(0, size)
            body += _wrapped(x, y, 3, size, lambda a, b: _ellipse(a, b, 2.2, 2.2, 1.0))
    else:
        raise ValueError(name)
    return svg("grounds/fill_" + name, FILL_TILE, FILL_TILE, body)


def _edge_profile(name):
    """How far a strip rises above the surface and reaches below it at x along it (world units,
    one repetition long): two functions of x that repeat every EDGE_TILE."""
    rnd = _Rand(11)
    W, top, depth = EDGE_TILE, EDGE_ABOVE, EDGE_DEPTH

    def piecewise(pts, x):
        pos = (x % W) / W * len(pts)
        i = int(pos) % len(pts)
        t = pos - math.floor(pos)
        return pts[i] + (pts[(i + 1) % len(pts)] - pts[i]) * t

    if name == "grass":
        # Blades 0.1 apart of random height over a turf of lobes hanging down.
        blades = [rnd.uni(0.05, top - EDGE_OUTLINE * 0.5) for _ in range(20)]

        def above(x):
            pos = (x % W) / W * len(blades)
            i = int(pos) % len(blades)
            t = pos - math.floor(pos)
            return blades[i] * (1 - abs(2 * t - 1))
        return above, lambda x: depth * (0.5 + 0.45 * math.sqrt(abs(math.sin(math.pi * x / 0.25))))
    if name == "rock":
        chips = [rnd.uni(0, 0.05) for _ in range(16)]
        jags = [rnd.uni(depth * 0.45, depth * 0.95) for _ in range(10)]
        return lambda x: piecewise(chips, x), lambda x: piecewise(jags, x)
    if name == "sand":
        return (lambda x: 0.02 + 0.02 * math.sin(2 * math.pi * x / W * 3),
                lambda x: depth * (0.6 + 0.15 * math.sin(2 * math.pi * x / W * 2)))
    if name == "snow":
        # A rounded cap over the surface with drips of thaw hanging from it.
        drips = [((i + rnd.uni(0.2, 0.8)) * W / 6, rnd.uni(depth * 0.55, depth)) for i in range(6)]

        def below(x):
            d = depth * 0.4
            for c, length in drips:
                dx = (math.remainder(x - c, W)) / 0.07
                if abs(dx) < 1:
                    d = max(d, depth * 0.4 + (length - depth * 0.4) * math.sqrt(1 - dx * dx))
            return d
        return lambda x: top * (0.45 + 0.4 * abs(math.sin(math.pi * x / W * 5))), below
    raise ValueError(name)


def ground_edge(name):
    """The strip along a ground's top, EDGE_TILE long and EDGE_DEPTH + EDGE_ABOVE high: the
    surface lies EDGE_ABOVE below the picture's top. White, a shadow band along its lower rim,
    flecks, and an outline along both rims (not across the ends, where the next repetition goes on)."""
    above, below = _edge_profile(name)
    W, surface = EDGE_TILE * U, EDGE_ABOVE * U
    n = 320
    xs = [EDGE_TILE * (i - 4) / n for i in range(n + 9)]   # a little past both ends
    top = [(x * U, surface - above(x) * U) for x in xs]
    bottom = [(x * U, surface + below(x) * U) for x in xs]
    band = [(x * U, surface + (below(x) - 0.09) * U) for x in xs]

    def pts(seq):
        return " ".join("{},{}".format(f(a), f(b)) for a, b in seq)
    ink = EDGE_OUTLINE * U
    body = ['<polygon points="{}" fill="#FFFFFF"/>'.format(pts(top + bottom[::-1])),
            '<polygon points="{}" fill="{}"/>'.format(pts(band + bottom[::-1]), grey(PATTERN_SHADOW))]
    if name != "snow":
        rnd = _Rand(5)
        for _ in range(14):
            x, y = rnd.uni(0, W), surface + rnd.uni(0.05, 0.2) * U
            body += [_ellipse(x + dx, y, 2.2, 2.2, PATTERN_SHADOW) for dx in (-W, 0, W) if -3 < x + dx < W + 3]
    # The outline along both rims, centred on them.
    for rim in (top, bottom):
        body.append('<polyline points="{}" fill="none" stroke="{}" stroke-width="{}" stroke-linejoin="round"/>'.format(
            pts(rim), grey(PATTERN_INK), f(ink * 0.75)))
    return svg("grounds/edge_" + name, EDGE_TILE, EDGE_DEPTH + EDGE_ABOVE, body)


def grounds():
    for name in ("soil", "stone", "sand", "snow"):
        ground_fill(name)
    for name in ("grass", "rock", "sand", "snow"):
        ground_edge(name)


# ---------------------------------------------------------------- the interface skin

# The windows' pictures, 2 × 2 units drawn at UI_SCALE user units a unit, centred on the origin,
# y down. White where an Image's colour tints them.
UI_SCALE = 64


def _ui(name, body, size=2, scale=UI_SCALE):
    """Writes assets/art/ui/NAME.svg, a square picture of `size` units; the body is drawn in
    units from -1 to 1 about the centre (y down)."""
    w = size * scale
    group = '<g transform="translate({c} {c}) scale({s})">'.format(c=f(w / 2), s=f(scale))
    full = os.path.join(ART, "ui", name + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {w}" width="{w}" height="{w}">\n  {g}\n{b}  </g>\n</svg>\n'
                  .format(w=f(w), g=group, b="".join("    " + line + "\n" for line in body)))
    return "ui/" + name


def _star_points(outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90 + i * 36)
        pts.append("{},{}".format(f(math.cos(a) * r), f(-(math.sin(a) * r - 0.06))))
    return " ".join(pts)


def ui_skin():
    """The panel and button (drawn sliced: its outer quarter kept at one size), and the windows'
    icons: stars, padlock, coin, arrows, cross, speaker and a plain disc."""
    # Panel and button: a dark outline of the colour's own hue (the Image's colour multiplies the
    # grey), the colour, and a shade along the bottom (light from above).
    _ui("rounded", ['<rect x="-1" y="-1" width="2" height="2" rx="0.36" fill="#4D4D4D"/>',
                    '<rect x="-0.91" y="-0.91" width="1.82" height="1.82" rx="0.28" fill="#CCCCCC"/>',
                    '<rect x="-0.91" y="-0.91" width="1.82" height="1.67" rx="0.28" fill="#FFFFFF"/>',
                    '<rect x="-0.72" y="-0.82" width="0.9" height="0.07" rx="0.035" fill="#FFFFFF" fill-opacity="0.6"/>'],
        scale=128)
    _ui("circle", ['<circle cx="0" cy="0" r="0.96" fill="#FFFFFF"/>'], scale=128)
    for name, fill, rim in (("star_gray", "#787C86", "#464850"), ("star_yellow", "#FFCE26", "#D67800")):
        _ui(name, ['<polygon points="{}" fill="{}" stroke="{}" stroke-width="0.12" stroke-linejoin="round"/>'.format(
                       _star_points(0.9, 0.39), fill, rim),
                   '<polygon points="{}" fill="#FFFFFF" fill-opacity="0.3"/>'.format(_star_points(0.45, 0.2))])
    _ui("lock", ['<path d="M-0.46 -0.05 L-0.46 -0.15 A0.46 0.46 0 0 1 0.46 -0.15 L0.46 -0.05" fill="none" stroke="#333A44" '
                 'stroke-width="0.26" stroke-linecap="round"/>',
                 '<path d="M-0.46 -0.05 L-0.46 -0.15 A0.46 0.46 0 0 1 0.46 -0.15 L0.46 -0.05" fill="none" stroke="#D2D6DE" '
                 'stroke-width="0.14" stroke-linecap="round"/>',
                 '<rect x="-0.72" y="-0.06" width="1.44" height="0.98" rx="0.16" fill="#FFC428" stroke="#966000" stroke-width="0.1"/>',
                 '<rect x="0.2" y="0" width="0.42" height="0.86" rx="0.1" fill="#E0A81E"/>',
                 '<circle cx="0" cy="0.34" r="0.13" fill="#503200"/>',
                 '<rect x="-0.05" y="0.34" width="0.1" height="0.32" fill="#503200"/>'])
    _ui("coin", ['<circle cx="0" cy="0" r="0.92" fill="#C48200" stroke="#7A5300" stroke-width="0.06"/>',
                 '<circle cx="-0.04" cy="-0.04" r="0.78" fill="#FFD640"/>',
                 '<circle cx="0" cy="0" r="0.62" fill="#FFC828" stroke="#DEA010" stroke-width="0.1"/>',
                 '<rect x="-0.12" y="-0.4" width="0.24" height="0.8" rx="0.06" fill="#DEA010"/>',
                 '<path d="M-0.5 -0.1 A0.55 0.55 0 0 1 -0.1 -0.5" fill="none" stroke="#FFFFFF" stroke-width="0.1" '
                 'stroke-linecap="round" stroke-opacity="0.8"/>'])
    for name, k in (("arrow_left", -1), ("arrow_right", 1)):
        _ui(name, ['<path d="M{} -0.68 L{} 0 L{} 0.68" fill="none" stroke="#FFFFFF" stroke-width="0.38" '
                   'stroke-linecap="round" stroke-linejoin="round"/>'.format(f(-0.28 * k), f(0.34 * k), f(-0.28 * k))])
    _ui("cross", ['<path d="M-0.6 -0.6 L0.6 0.6 M0.6 -0.6 L-0.6 0.6" fill="none" stroke="#FFFFFF" stroke-width="0.28" '
                  'stroke-linecap="round"/>'])
    _ui("speaker", ['<path d="M-0.8 -0.25 L-0.4 -0.25 L0.05 -0.72 L0.05 0.72 L-0.4 0.25 L-0.8 0.25 Z" fill="#FFFFFF" '
                    'stroke="#FFFFFF" stroke-width="0.06" stroke-linejoin="round"/>',
                    '<path d="M0.3 -0.3 A0.44 0.44 0 0 1 0.3 0.3 M0.46 -0.56 A0.7 0.7 0 0 1 0.46 0.56" fill="none" '
                    'stroke="#FFFFFF" stroke-width="0.12" stroke-linecap="round"/>'])


# ---------------------------------------------------------------- the title screen

# The front cover's scene (Scripts/Menu/TitleScreen.cpp lays it out): a sky, far mountains and
# near hills that repeat sideways, clouds, the grass ground of the levels, and the figure riding
# the cart. The pictures are in reference pixels of the interface (1920 × 1080), 100 a world unit.
TITLE_TILE = 1920
# The rider's box in world units about the cart's ground point, and its wheels (drawn apart, so
# they turn): TitleScreen.cpp places them the same way.
RIDER_BOX = (-1.2, 1.2, 0.0, 2.2)   # left, right, bottom, top
RIDER_WHEELS = ((-0.7, 0.3), (0.7, 0.3))
RIDER_WHEEL = "vehicles/tyre_60"

# The figure seated on the cart and the cart's body: (sorting order, picture, x, y, angle in
# degrees, size, colour), as the cart's sitting pose places them.
RIDER_PARTS = [
    (9, "figure/lower_arm_back", -0.2875, 1.3361, -95, (0.13, 0.365), None),
    (10, "figure/upper_arm_back", -0.5398, 1.4718, -140, (0.15, 0.395), None),
    (10, "figure/hand_back", -0.1181, 1.3213, -95, (0.12, 0.12), None),
    (11, "figure/lower_leg_back", -0.0911, 0.5962, -175, (0.16, 0.52), None),
    (12, "figure/upper_leg_back", -0.3301, 0.8077, -88, (0.19, 0.535), None),
    (12, "figure/shoe_back", -0.0113, 0.3723, -175, (0.27, 0.12), None),
    (14, "shapes/panel_8x30_3", 1.04, 0.57, 0, (0.08, 0.3), "#8A5528"),
    (14, "shapes/panel_14x70_4", -0.92, 1.0, 0, (0.14, 0.7), "#8A5528"),
    (15, "shapes/panel_200x22_5", 0.0, 0.55, 0, (2.0, 0.22), "#B5773C"),
    (15, "vehicles/bolt", -0.92, 0.65, 0, (0.12, 0.12), None),
    (20, "figure/lower_torso", -0.5657, 0.9793, 5, (0.34, 0.53), None),
    (21, "figure/upper_torso", -0.6162, 1.4062, 8, (0.4, 0.7), None),
    (22, "figure/head_calm", -0.6572, 1.8337, 2, (0.36, 0.36), None),
    (23, "figure/upper_leg_front", -0.3301, 0.7923, -92, (0.19, 0.535), None),
    (24, "figure/lower_leg_front", -0.1026, 0.5648, -178, (0.16, 0.52), None),
    (25, "figure/shoe", -0.0346, 0.337, -178, (0.27, 0.12), None),
    (26, "figure/upper_arm_front", -0.52, 1.4915, -130, (0.15, 0.395), None),
    (27, "figure/lower_arm_front", -0.2475, 1.3887, -90, (0.13, 0.365), None),
    (28, "figure/hand", -0.0775, 1.3887, -90, (0.12, 0.12), None),
]


def _multiply(colour, tint):
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(tint[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("{:02X}".format(x * y // 255) for x, y in zip(a, b))


def _picture_body(name, tint=None):
    """The drawing inside assets/art/NAME.svg and its box, to place it in another picture; a tint
    multiplies its colours as a renderer's colour would."""
    import re
    text = open(os.path.join(ART, name + ".svg"), encoding="utf-8").read()
    box = [float(v) for v in re.search(r'viewBox="([^"]*)"', text).group(1).split()]
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")].strip()
    if tint:
        inner = re.sub(r"#[0-9A-Fa-f]{6}\b", lambda m: _multiply(m.group(0), tint), inner)
    return box[2], box[3], inner


def title_rider():
    """The figure seated on the cart, from their own pictures, without the wheels."""
    left, right, bottom, top = RIDER_BOX
    body = []
    for _, name, x, y, angle, (w, h), tint in sorted(RIDER_PARTS, key=lambda p: p[0]):
        pw, ph, inner = _picture_body(name, tint)
        body.append('<g transform="translate({} {}) rotate({}) translate({} {}) scale({} {})">{}</g>'.format(
            f((x - left) * U), f((top - y) * U), f(-angle), f(-w * U / 2), f(-h * U / 2), f(w * U / pw), f(h * U / ph),
            inner.replace("\n", " ")))
    return svg("title/rider", right - left, top - bottom, body)


def _tiling_path(width, base, height_at, samples=96):
    """A closed shape from the bottom of a strip `width` wide up to height_at(x) (y down),
    repeating seamlessly when height_at does."""
    pts = ["{},{}".format(f(width * i / samples), f(height_at(width * i / samples))) for i in range(samples + 1)]
    return "M0 {b} L{} L{w} {b} Z".format(" L".join(pts), b=f(base), w=f(width))


def title_backdrop():
    W = TITLE_TILE
    # The sky: three flat bands, paler towards the horizon, the sun with two soft rings.
    sky = ['<rect x="0" y="0" width="1920" height="1080" fill="#8FCBEF"/>',
           '<rect x="0" y="380" width="1920" height="700" fill="#A4D6F2"/>',
           '<rect x="0" y="700" width="1920" height="380" fill="#BCE2F5"/>']
    for r, colour, alpha in ((200, "#FFF6C8", 0.35), (150, "#FFF6C8", 0.5), (100, "#FFF3B0", 1)):
        sky.append('<circle cx="1500" cy="230" r="{}" fill="{}" fill-opacity="{}"/>'.format(r, colour, alpha))
    sky.append('<circle cx="1470" cy="200" r="60" fill="#FFFFFF" fill-opacity="0.45"/>')
    with open(os.path.join(ART, "title", "sky.svg"), "w", encoding="utf-8") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1920 1080" width="1920" height="1080">\n'
                  + "".join("  " + line + "\n" for line in sky) + "</svg>\n")

    def strip(name, h, body):
        with open(os.path.join(ART, "title", name + ".svg"), "w", encoding="utf-8") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'.format(w=W, h=h)
                      + "".join("  " + line + "\n" for line in body) + "</svg>\n")

    # Far mountains: pale peaks, each with a lit left face and a shaded right one (the levels'
    # backdrops draw theirs the same way), on a band of haze.
    peaks = [(160, 300, 230), (520, 200, 300), (830, 360, 180), (1180, 150, 330), (1560, 280, 250), (1920 + 160, 300, 230)]
    h = 520
    far = []
    for cx, top, half in peaks:
        for dx in (-W, 0):
            x = cx + dx
            far.append('<polygon points="{},{} {},{} {},{}" fill="#D3E8E4"/>'.format(f(x - half), h, f(x), top, f(x), h))
            far.append('<polygon points="{},{} {},{} {},{}" fill="#BFDAD6"/>'.format(f(x), top, f(x + half), h, f(x), h))
            far.append('<polygon points="{},{} {},{} {},{} {},{}" fill="#F4FAF9"/>'.format(
                f(x - half * 0.22), f(top + (h - top) * 0.22), f(x), top, f(x + half * 0.2), f(top + (h - top) * 0.2),
                f(x), f(top + (h - top) * 0.3)))
    far.append('<rect x="0" y="{}" width="{}" height="{}" fill="#C9E3DC"/>'.format(h - 60, W, 60))
    strip("mountains", h, far)
    # Near hills: rolling green with a shaded lower band.
    h = 360

    def hill(x):
        return 150 + 50 * math.sin(2 * math.pi * x / W * 2 + 0.6) + 30 * math.sin(2 * math.pi * x / W * 5 + 1.3)
    near = ['<path d="{}" fill="#A6D29F"/>'.format(_tiling_path(W, h, hill)),
            '<path d="{}" fill="#93C48A"/>'.format(_tiling_path(W, h, lambda x: hill(x) + 70))]
    for tx in (260, 700, 1130, 1650):  # round trees on the ridge
        ty = hill(tx)
        near.append('<rect x="{}" y="{}" width="12" height="40" rx="4" fill="#7A6A4E"/>'.format(f(tx - 6), f(ty - 30)))
        near.append('<circle cx="{}" cy="{}" r="34" fill="#6FAF5E"/>'.format(f(tx), f(ty - 56)))
        near.append('<circle cx="{}" cy="{}" r="22" fill="#86C272"/>'.format(f(tx - 9), f(ty - 66)))
    strip("hills", h, near)
    # A cloud: white puffs over a pale shade, no outline (it sits behind the play).
    puffs = [(90, 95, 55), (170, 70, 75), (250, 90, 60), (320, 108, 42)]
    cloud = ['<circle cx="{}" cy="{}" r="{}" fill="#DCE9F3"/>'.format(x + 8, y + 10, r) for x, y, r in puffs]
    cloud += ['<rect x="60" y="100" width="290" height="50" rx="25" fill="#DCE9F3"/>']
    cloud += ['<circle cx="{}" cy="{}" r="{}" fill="#FFFFFF"/>'.format(x, y, r) for x, y, r in puffs]
    cloud += ['<rect x="52" y="92" width="290" height="48" rx="24" fill="#FFFFFF"/>']
    with open(os.path.join(ART, "title", "cloud.svg"), "w", encoding="utf-8") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 170" width="400" height="170">\n'
                  + "".join("  " + line + "\n" for line in cloud) + "</svg>\n")


def title_scene():
    os.makedirs(os.path.join(ART, "title"), exist_ok=True)
    title_rider()
    title_backdrop()


if __name__ == "__main__":
    grounds()
    ui_skin()
    title_scene()
