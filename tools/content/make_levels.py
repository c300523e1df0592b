#!/usr/bin/env python3
"""Writes the level catalogue, assets/Resources/Levels/NN_Name.json (the menu order is the file order).

Every level is one template: a root with LevelSettings, the resetters and collectors, the camera's
area (a disabled trigger polygon) and the teleport area, then the start points, the ground, the
level items (copies of assets/Resources/Items) and a backdrop drawn behind everything.

Conventions shared by all levels:
  - the start is a flat plateau at least 6 m long; the figure on its own starts at x 0
    (StartPoint), a figure with a vehicle 5 m further back (StartPointTransport); every vehicle
    launches to the right (+x);
  - what collides is what is drawn: solid ground is a PolygonCollider with a PolygonMesh2D;
  - walls and a floor close every level, so a body that leaves the course lands somewhere;
  - every push ends: kickers and pinball bumpers have a number of actions, restored at restart, and
    bows a number of shots per push;
  - the saucer's teleport area is checked to be open air (check_teleport_area);
  - bonus coins are numbered from 0 within their level.

    python3 tools/content/make_levels.py     # rewrites assets/Resources/Levels
"""

import math
import os
import random
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_content import ROOT, write  # noqa: E402  (the path above first)

GROUND = "#5E8C3A"
GROUND_DARK = "#46692B"
STONE = "#8D8F99"
STONE_DARK = "#6C6E78"
WOOD = "#A8733F"
SAND = "#D9B26F"
SAND_DARK = "#B88F4E"
ICE = "#BFE6F5"
ICE_DARK = "#8CC7DE"
RAMP = "#6FA9CC"
RAMP_DARK = "#4F88AE"
ROCK = "#6B5A73"
ROCK_DARK = "#4E4256"
PIT = "#7D6A88"
PIT_LEDGE = "#A393AB"
LAVA = "#E2572B"
BEDROCK = "#3E3A40"


# ---------------------------------------------------------------- building blocks

def ground(name, points, colour=GROUND, tag="Ground", friction=0.8, cap=True):
    """A solid area: what the bodies collide with is exactly what is drawn. Its outline runs up the
    left side, along the top and down the right side. The engine fills it with a pattern that
    suits its colour and, with `cap`, draws the level's edge (grass, rock, sand or snow, see
    GROUND_STYLES) along its upward sides, so that the surface reads at a glance."""
    mesh = {"type": "PolygonMesh2D", "_colorCollider": True, "_fillPattern": fill_pattern(colour)}
    if cap:
        mesh["_edgeStyle"] = LEVEL_EDGE  # the level's own, filled in by level()
    return {"name": name, "tag": tag, "layer": "Level", "components": [
        {"type": "PolygonCollider", "paths": [points], "friction": friction},
        mesh,
        {"type": "MeshRenderer", "color": colour, "sortingOrder": 0},
    ]}


# The look of a level's grounds: the edge drawn along their tops and its colour (None: the ground's
# own colour, lightened). Stone-coloured grounds always get a rock edge.
GROUND_STYLES = {
    "grass": ("Grass", "#76B947"),
    "rock": ("Rock", None),
    "sand": ("Sand", "#EDD39A"),
    "snow": ("Snow", "#F3F8FC"),
}
LEVEL_STYLE = {"Stairs": "grass", "Drop": "grass", "Ramps": "snow", "Pinball": "rock", "Minefield": "sand",
               "Gauntlet": "rock", "Platforms": "grass", "Spike Pit": "rock", "Catapults": "sand", "Storm": "rock",
               "Tower": "rock", "Abyss": "rock"}
LEVEL_EDGE = "level"
STONE_COLOURS = {STONE, STONE_DARK, BEDROCK, ROCK_DARK}
FILL_PATTERNS = {SAND: "Sand", SAND_DARK: "Sand", ICE: "Snow", ICE_DARK: "Snow", RAMP: "Snow", RAMP_DARK: "Snow",
                 STONE: "Stone", STONE_DARK: "Stone", BEDROCK: "Stone", ROCK: "Stone", ROCK_DARK: "Stone",
                 PIT: "Stone", PIT_LEDGE: "Stone"}


def fill_pattern(colour):
    return FILL_PATTERNS.get(colour, "" if colour == LAVA else "Soil")


def dress_grounds(children, style):
    """Gives every capped ground among `children` the edge of `style` (a GROUND_STYLES key)."""
    edge, edge_colour = GROUND_STYLES[style]
    for c in children:
        comps = c.get("components", [])
        mesh = next((m for m in comps if m["type"] == "PolygonMesh2D"), None)
        if not mesh or mesh.get("_edgeStyle") != LEVEL_EDGE:
            continue
        colour = next(m["color"] for m in comps if m["type"] == "MeshRenderer")
        stone = colour in STONE_COLOURS
        mesh["_edgeStyle"] = "Rock" if stone else edge
        mesh["_edgeColor"] = lighter(colour, 0.3) if stone or edge_colour is None else edge_colour


def lighter(colour, amount=0.22):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(round(c + (255 - c) * amount) for c in (r, g, b))


def rect(x0, y0, x1, y1):
    return [[x0, y0], [x0, y1], [x1, y1], [x1, y0]]


def box(name, pos, size, colour=STONE, angle=0, dynamic=False, mass=5, tag="Ground", friction=0.7):
    comps = []
    if dynamic:
        comps.append({"type": "RigidBody", "bodyType": "Dynamic", "mass": mass})
    comps += [{"type": "BoxCollider", "size": size, "friction": friction},
              {"type": "SpriteRenderer", "shape": "Rectangle", "size": size, "cornerRadius": 0.05, "color": colour,
               "sortingOrder": 1}]
    return {"name": name, "tag": tag, "layer": "Level", "position": list(pos), "angle": angle, "components": comps}


def item(template, name, pos, angle=0, override=None, scale=None):
    """A copy of a level item template (assets/Resources/Items)."""
    d = {"template": "Items/" + template, "name": name, "position": list(pos)}
    if angle:
        d["angle"] = angle
    if scale:
        d["scale"] = list(scale)
    if override:
        d["override"] = override
    return d


def coins(*positions, amount=None):
    """Bonus coins numbered from 0 in the order given."""
    out = []
    for number, pos in enumerate(positions):
        fields = {"_coinNumber": number}
        if amount:
            fields["_bonusAmount"] = amount
        out.append(item("BonusCoin", "BonusCoin%d" % number, pos, override={"BonusCoin": fields}))
    return out


def call(target, op, arg=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def zone(name, pos, size, on_enter, pause=1.0, limit=0, tags=None):
    """An action zone (trigger) that calls `on_enter` when a body part enters it (or, with `tags`,
    anything tagged so)."""
    fields = {"OnZoneEnter": on_enter, "_pauseBeforeCanNextAction": pause}
    if limit:
        fields["_maxActionsAmount"] = limit
    if tags:
        fields["ContactTags"] = list(tags)
    z = item("ActionZone", name, pos, override={"ActionZone": fields})
    if size != (2, 2):
        z["override"]["BoxCollider"] = {"size": list(size)}
    return z


def kicker(name, pos, force=18, kicks=1, damage=(6, 11), angle=0, spread=15, tilt=0):
    """A kicker trap with a bounded number of kicks, so a figure lying on it comes to rest. It kicks
    `tilt` degrees clockwise from straight up, give or take `spread`."""
    return item("KickerTrap", name, pos, angle=angle, override={"Kicker": {
        "_kickForce": force, "_maxKicksAmount": kicks, "_minDamage": damage[0], "_maxDamage": damage[1],
        "_minRandomizeAngle": tilt - spread, "_maxRandomizeAngle": tilt + spread}})


def pinball(name, pos, hits=3, force=14, scale=None):
    return item("PinBall", name, pos, scale=scale, override={"ActionZone": {"_maxActionsAmount": hits},
                                                "Kicker": {"_kickForce": force}})


# A bomb set off again by a neighbour while its own explosion still plays sets that neighbour off
# again, and a row of bombs would multiply its explosions without end. Waiting longer than the
# explosion lasts (0.8 s, then the bomb hides) lets a chain run once along a row.
CHAIN_PAUSE = 0.9


def bomb(name, pos, force=None, damage=None):
    fields = {"_pauseBeforeExplodeOthersExplosive": CHAIN_PAUSE}
    if force is not None:
        fields["_explosionForce"] = force
    if damage is not None:
        fields["_minDamage"], fields["_maxDamage"] = damage
    return item("Bomb", name, pos, override={"Bomb": fields})


def bomb_row(prefix, x0, y, count, spacing=1.2, **kw):
    """Bombs side by side: one sets off the next (a chain)."""
    return [bomb("%s%d" % (prefix, i + 1), (round(x0 + i * spacing, 3), y), **kw) for i in range(count)]


def shock(name, pos, damage=(9, 14), angle=0, scale=None):
    """A shock field. Its damager has no limit: a damager is never restored, so a limited one would
    go quiet for good after its first pushes on this level."""
    return item("DamageZone", name, pos, angle=angle, scale=scale, override={"Damager": {
        "_minDamage": damage[0], "_maxDamage": damage[1], "_maxDamagesAmount": 0}})


def rain(name, pos, width, frequency=0.6, amount=12):
    return item("BombRain", name, pos, override={
        "BombRain": {"_bombFrequency": frequency, "_bombsAmount": amount},
        "BoxCollider": {"size": [width, 2]}})


def shooter(name, pos, angle=0, interval=(1.2, 2.0), speed=7, shots=8):
    """A bow with a number of shots per push: unlimited arrows would keep a figure lying in their
    line from ever coming to rest."""
    return item("ArrowShooter", name, pos, angle=angle, override={"ObjectShooter": {
        "_minFrequencyOfShooting": interval[0], "_maxFrequencyOfShooting": interval[1],
        "_speedMultiplier": speed, "_objectsAmount": shots}})


def piston(name, pos, travel, seconds=1.5, cycled=True, delay=0.5, state="forward", scale=None, angle=0):
    """A block driven through the physics step from its start to start + travel (a mark beside it)."""
    mark = {"name": name + "Target", "position": [round(pos[0] + travel[0], 3), round(pos[1] + travel[1], 3)],
            "angle": angle}
    block = item("MovingBlockRb", name, pos, angle=angle, scale=scale, override={"MovingBlockRb": {
        "_destination": mark["name"], "_movingTime": seconds, "_cycled": cycled, "_startDelay": delay,
        "_currentState": state}})
    return [block, mark]


def floor_kicker(name, pos, width, force, tilt, delay=0, kicks=1):
    """A kicker as wide as a floor: it throws every part lying on it, `kicks` times (the first
    `delay` seconds after something lands), a little below the fracture so that the bones break
    where the throw ends."""
    k = kicker(name, pos, force=force, kicks=kicks, spread=6, tilt=tilt, damage=(9, 12.5))
    k["override"]["Kicker"]["_findRadius"] = width / 2 + 0.5
    if delay:
        k["override"]["Kicker"]["_startDelay"] = delay
    k["override"]["BoxCollider"] = {"size": [width, 2.4]}
    return k


def kicker_shaft(prefix, x0, y_top, stages, force=120, colour=STONE_DARK, pad_colour=STONE, spacing=10,
                 width=12, kicks=1):
    """A shaft of ledges, one under the other on alternate walls. A kicker on each ledge throws the
    figure against the far wall, up to `kicks` times (a figure that falls back onto its ledge is
    thrown again), from where it drops through the gap to the next ledge. The kicks hurt less than
    a fracture, so the bones break on the wall at the speed of the throw."""
    objs = []
    bottom = y_top - spacing * stages - 4
    objs.append(ground(prefix + "WallLeft", rect(x0 - 2, bottom, x0, y_top), colour))
    objs.append(ground(prefix + "WallRight", rect(x0 + width, bottom, x0 + width + 2, y_top), colour))
    pad_w = width - 4
    for i in range(stages):
        y = y_top - spacing * (i + 1)
        left = i % 2 == 0
        cx = x0 + pad_w / 2 if left else x0 + width - pad_w / 2
        tilt = -10 if left else 10
        # Tilted and slippery towards the gap: a figure that falls back onto its ledge slides on down.
        objs.append(box("%sLedge%d" % (prefix, i + 1), (cx, y), (pad_w, 0.8), pad_colour, angle=tilt, friction=0.1))
        k = floor_kicker("%sKicker%d" % (prefix, i + 1), (cx, y + 0.9), pad_w, force, 95 if left else -95, kicks=kicks)
        k["angle"] = tilt
        objs.append(k)
    return objs


def sky_kicker(name, pos, force, kicks=2, heading=10, reach=6.0, scale=None):
    """A kicker hung upside down in the air: what rises into its plate (a figure or the vehicle
    carrying it) is thrown `heading` degrees below the horizontal to the right, with everything
    within `reach` of it."""
    k = kicker(name, pos, force=force, kicks=kicks, angle=180, tilt=90 - heading, spread=8, damage=(9, 12.5))
    if scale:
        k["scale"] = list(scale)
    k["override"]["Kicker"]["_findRadius"] = reach
    k["override"]["ActionZone"] = {"ContactTags": list(SKY_KEY_TAGS)}
    return k


def key(name, pos, door):
    """A key that starts `door` (a MovingBlockRb reference) moving when the figure takes it."""
    return item("Key", name, pos, override={"Key": {"OnKeyTaken": [call(door, "StartMovingForward")]}})


# What takes a key hanging in the air: the figure or the vehicle that carries it up.
SKY_KEY_TAGS = ("Ragdoll", "Device", "DeviceFlying")


def sky_keys(prefix, door, area, spots):
    """Keys hanging in the air over the start: whatever flies up into `area` (x0, y0, x1, y1), the
    figure or the vehicle carrying it, takes them and opens `door` (a MovingBlockRb reference) once
    per push (a second opening would start the door from shut again); a figure pushed off on its
    own stays far below them. The keys at `spots` show where the area is."""
    x0, y0, x1, y1 = area
    out = [item("Key", "%s%d" % (prefix, i), pos, override={"Key": {"OnKeyTaken": []}}, scale=(2, 2))
           for i, pos in enumerate(spots, start=1)]
    out.append(zone(prefix + "Zone", (round((x0 + x1) / 2, 2), round((y0 + y1) / 2, 2)), (x1 - x0, y1 - y0),
                    [call(door, "StartMovingForward")], limit=1, tags=SKY_KEY_TAGS))
    return out


def lift(name, pos, travel, speed=100, scale=None):
    """A platform gliding between its start and start + travel, for ever."""
    mark = {"name": name + "Target", "position": [round(pos[0] + travel[0], 3), round(pos[1] + travel[1], 3)]}
    return [item("MovingBlock", name, pos, scale=scale, override={"MovingBlock": {
        "_destination": mark["name"], "_movingSpeed": speed}}), mark]


def stairs(x0, y0, step_w, step_h, count, depth=30, run_out=30):
    pts = [[x0, y0 - depth]]
    x, y = x0, y0
    pts.append([x, y])
    for _ in range(count):
        x += step_w
        pts.append([x, y])
        y -= step_h
        pts.append([x, y])
    pts.append([x + run_out, y])
    pts.append([x + run_out, y0 - depth])
    return pts


# ---------------------------------------------------------------- backdrop

def _hill_line(x0, x1, base, height, seed, step=1.5):
    rnd = random.Random(seed)
    waves = [(rnd.uniform(0.04, 0.07), rnd.uniform(0, 6.3), 1.0), (rnd.uniform(0.11, 0.17), rnd.uniform(0, 6.3), 0.45),
             (rnd.uniform(0.25, 0.35), rnd.uniform(0, 6.3), 0.12)]
    total = sum(a for _, _, a in waves)
    pts = []
    x = x0
    while x <= x1 + 1e-6:
        h = sum(a * (0.5 + 0.5 * math.sin(f * x + p)) for f, p, a in waves) / total
        pts.append([round(x, 2), round(base + height * h, 2)])
        x += step
    return pts


def hills(name, x0, x1, base, height, colour, order, seed, bottom=None):
    line = _hill_line(x0, x1, base, height, seed)
    bottom = base - 40 if bottom is None else bottom
    pts = [[x0, bottom]] + line + [[x1, bottom]]
    return {"name": name, "components": [
        {"type": "SpriteRenderer", "shape": "Polygon", "points": pts, "color": colour, "sortingOrder": order}]}


def cloud(name, pos, width, colour="#FFFFFFCC", order=-24):
    """Puffs in two tones: each casts a shade to its lower right, drawn behind the puffs."""
    w = width
    puffs = [(-0.32 * w, 0, 0.42 * w), (0, 0.12 * w, 0.55 * w), (0.3 * w, 0.02 * w, 0.45 * w),
             (-0.05 * w, -0.08 * w, 0.5 * w)]
    shade = darker(colour[:7], 0.12) + colour[7:]
    def puff(label, x, y, d, c, o):
        return {"name": label, "position": [round(x, 2), round(y, 2)],
                "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [round(d, 2), round(d, 2)],
                                "color": c, "sortingOrder": o}]}
    return {"name": name, "position": list(pos), "children": [
        puff("Puff%d" % i, x, y, d, colour, order) for i, (x, y, d) in enumerate(puffs)] + [
        puff("Shade%d" % i, x + 0.05 * w, y - 0.06 * w, d, shade, order - 1) for i, (x, y, d) in enumerate(puffs)]}


def tower(name, pos, width, height, colour, window, order=-18):
    x, y = pos
    kids = [{"name": "Body", "position": [0, height / 2], "components": [
        {"type": "SpriteRenderer", "size": [width, height], "cornerRadius": min(0.6, width / 4), "color": colour,
         "sortingOrder": order}]},
        {"name": "Roof", "position": [0, height], "components": [
            {"type": "SpriteRenderer", "shape": "Circle", "size": [width * 0.8, width * 0.8], "color": colour,
             "sortingOrder": order}]}]
    rows = int(height // 3)
    for r in range(1, rows):
        kids.append({"name": "Window%d" % r, "position": [0, r * 3], "components": [
            {"type": "SpriteRenderer", "size": [width * 0.3, 1.0], "cornerRadius": 0.15, "color": window,
             "sortingOrder": order + 1}]})
    return {"name": name, "position": [x, y], "children": kids}


def sun(pos, size, colour, order=-27):
    return {"name": "Sun", "position": list(pos), "children": [
        {"name": "Glow", "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [size * 1.5, size * 1.5],
                                         "color": colour + "40", "sortingOrder": order}]},
        {"name": "Disc", "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [size, size],
                                         "color": colour, "sortingOrder": order + 1}]}]}


def panel(name, x0, y0, x1, y1, colour, slits=0, slit_colour="#FFE9A8", order=-10):
    """A flat wall behind the course (the inside of a tower, a cave), with a column of window slits."""
    cx = round((x0 + x1) / 2, 2)
    kids = [{"name": "Slit%d" % i, "position": [cx, round(y0 + (i + 1) * (y1 - y0) / (slits + 1), 2)],
             "components": [{"type": "SpriteRenderer", "size": [1.2, 3], "cornerRadius": 0.6, "color": slit_colour,
                             "sortingOrder": order + 1}]} for i in range(slits)]
    return {"name": name, "position": [0, 0], "components": [
        {"type": "SpriteRenderer", "shape": "Polygon", "points": rect(x0, y0, x1, y1), "color": colour,
         "sortingOrder": order}], "children": kids}


def ridge(name, x0, x1, y0, base, height, colour, order, seed):
    """Distant mountains between x0 and x1: peaks in two tones, lit on the left and in shade on the
    right, standing on a foot that reaches down to y0 (so no sky shows under them however far the
    layers slide apart)."""
    rnd = random.Random(seed)
    shade = darker(colour, 0.07)
    kids = [{"name": "Foot", "components": [{"type": "SpriteRenderer", "shape": "Polygon", "color": colour,
                                             "sortingOrder": order, "points": rect(x0, y0, x1, base)}]}]

    def at(x):
        return round(min(max(x, x0), x1), 2)
    x = x0 - rnd.uniform(0, 8)
    i = 0
    while x < x1:
        half = rnd.uniform(7, 14)
        top = base + height * rnd.uniform(0.55, 1.0)
        kids.append({"name": "Peak%d" % i, "components": [
            {"type": "SpriteRenderer", "shape": "Polygon", "color": colour, "sortingOrder": order,
             "points": [[at(x - half), base], [at(x), round(top, 2)], [at(x), base]]},
        ], "children": [{"name": "Shade", "components": [
            {"type": "SpriteRenderer", "shape": "Polygon", "color": shade, "sortingOrder": order,
             "points": [[at(x), base], [at(x), round(top, 2)], [at(x + half), base]]}]}]})
        x += half * rnd.uniform(0.9, 1.4)
        i += 1
    return {"name": name, "children": kids}


def mix(colour, other, amount):
    """`colour` moved `amount` of the way to `other` (both "#RRGGBB")."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def fade_into_sky(children, sky, amount=0.5):
    """The distant mountains of the backdrop among `children` take on the sky's colour (the farther,
    the nearer the sky), by day and by night alike."""
    def walk(o):
        for comp in o.get("components", []):
            if comp["type"] == "SpriteRenderer":
                comp["color"] = mix(comp["color"], sky, amount)
        for c in o.get("children", []):
            walk(c)
    for c in children:
        if c.get("name") == "Backdrop":
            for layer in c["children"]:
                if layer["name"] == "Mountains":
                    walk(layer)


def darker(colour, amount=0.2):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(round(c * (1 - amount)) for c in (r, g, b))


# How far each layer of the backdrop follows the camera: the farther, the more (1 would stay fixed
# on the screen), so the scenery opens up in depth as the camera travels.
PARALLAX = {"Sky": 0.9, "Mountains": 0.7, "Hills": 0.45, "NearHills": 0.2}


def backdrop(area, far, near, base, seed, clouds=5, cloud_colour="#FFFFFFCC", sun_at=None, sun_colour="#FFF3B0",
             towers=(), tower_colour=None, window="#FFE9A8", stars=0, hill_height=None):
    """Scenery behind the course in four layers, each moved with the camera by its PARALLAX share
    (BackgroundMover, laid out for the camera in the middle of `area`): the sky (sun, stars,
    clouds), distant mountains in the far hills' colour (level() fades them into the sky), a hill line with distant towers and a near
    hill line. All drawn below the ground (negative sorting orders) and inside the camera's area
    wherever the camera goes; none of it collides."""
    x0, y0, x1, y1 = area
    anchor = [round((x0 + x1) / 2, 2), round((y0 + y1) / 2, 2)]
    rnd = random.Random(seed)
    h = hill_height or (y1 - base) * 0.35
    sky, hills_layer = [], []
    if sun_at:
        sky.append(sun(sun_at, 6, sun_colour))
    for i in range(stars):
        s = rnd.uniform(0.15, 0.35)
        at = [round(rnd.uniform(x0, x1), 1), round(rnd.uniform(base + h, y1), 1)]
        sky.append({"name": "Star%d" % i, "position": at,
                    "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [round(s, 2), round(s, 2)],
                                    "color": "#FFF6D8", "sortingOrder": -28}]})
    hills_layer.append(hills("FarHills", x0, x1, base, h, far, -22, seed, bottom=y0))
    for i, (tx, tw, th) in enumerate(towers):
        hills_layer.append(tower("Tower%d" % i, (tx, base + h * 0.3), tw, th, tower_colour or far, window))
    near_hills = hills("NearHills", x0, x1, base, h * 0.55, near, -14, seed + 1, bottom=y0)
    for i in range(clouds):
        cx = x0 + (i + 0.5) * (x1 - x0) / clouds + rnd.uniform(-4, 4)
        cy = rnd.uniform(base + h * 1.3, y1 - 4)
        sky.append(cloud("Cloud%d" % i, (round(cx, 1), round(cy, 1)), round(rnd.uniform(4, 8), 1), cloud_colour))
    mountains = ridge("Ridge", x0, x1, y0, base, h * 1.0, far, -23, seed + 2)

    def layer(name, kids):
        return {"name": name, "components": [{"type": "BackgroundMover", "_parallax": PARALLAX[name],
                                              "_anchor": anchor}], "children": kids}
    return {"name": "Backdrop", "children": [layer("Sky", sky), layer("Mountains", [mountains]),
                                             layer("Hills", hills_layer), layer("NearHills", [near_hills])]}


# ---------------------------------------------------------------- the level root

# Where the poses with a vehicle start, from the figure's start point (x).
TRANSPORT_BACK = -5

def level(name, top, camera, teleport, colour, children, restart=(), style=None):
    """`top` is the height of the start plateau (flat from x -20 to about 6). The figure on its own
    starts at x 0 (StartPoint), a few metres from the edge; a figure with a vehicle starts 5 m further
    back (StartPointTransport), so that what drives has a run-up and what is long fits on the
    plateau. `camera` and `teleport` are (x0, y0, x1, y1) boxes or point lists. `style` names the
    look of the grounds (GROUND_STYLES; by default the level's entry in LEVEL_STYLE, else grass)."""
    dress_grounds(children, style or LEVEL_STYLE.get(name, "grass"))
    fade_into_sky(children, colour)
    start = [0, round(top + 0.02, 3)]
    transport = [TRANSPORT_BACK, start[1]]
    def poly(a):
        return rect(*a) if len(a) == 4 and not isinstance(a[0], list) else a
    cx0, cy0, cx1, cy1 = bounds(poly(camera))
    # Under the whole level: whatever leaves the course lands here, inside the camera's area.
    bedrock = ground("Bedrock", rect(cx0 - 2, cy0 - 6, cx1 + 2, cy0 + 1), BEDROCK, cap=False)
    # The camera's area is closed all round, so nothing can get out of sight.
    left_wall = ground("EdgeLeft", rect(cx0 - 2, cy0 - 6, cx0, cy1 + 2), BEDROCK, cap=False)
    right_wall = ground("EdgeRight", rect(cx1, cy0 - 6, cx1 + 2, cy1 + 2), BEDROCK, cap=False)
    ceiling = ground("EdgeTop", rect(cx0 - 2, cy1, cx1 + 2, cy1 + 2), BEDROCK, cap=False)
    return {
        "name": name,
        "components": [
            {"type": "LevelSettings", "levelName": name, "subjectStartPoint": "StartPoint",
             "subjectStartPointTransport": "StartPointTransport", "_teleportCollider": "TeleportArea:PolygonCollider",
             # Every restart puts the resettable items back, then whatever the level adds.
             "OnRestart": [call(":ChildrenResetter", "ResetAllChildren"), *restart]},
            {"type": "ChildrenResetter", "FindChildrenOfChildren": True},
            {"type": "BombCollector"},
            {"type": "FallingBlockCollector"},
            {"type": "KeyCollector"},
            # The camera's area: never collides, never queried.
            {"type": "PolygonCollider", "enabled": False, "isTrigger": True, "paths": [poly(camera)]},
            {"type": "BackgroundCameraColor", "_backgroundColor": colour},
        ],
        "children": [
            {"name": "StartPoint", "position": start},
            {"name": "StartPointTransport", "position": transport},
            {"name": "TeleportArea", "layer": "IgnoreQueries", "components": [
                {"type": "PolygonCollider", "isTrigger": True, "enabled": False, "paths": [poly(teleport)]}]},
            bedrock, left_wall, right_wall, ceiling,
            *children,
        ],
    }


# Copies of these templates are solid somewhere within this distance of their position.
SOLID_REACH = {"PinBall": 1.0, "Bomb": 0.8, "MovingBlock": 2.0, "MovingBlockRb": 2.0, "FallingBlock": 2.0,
               "KickerTrap": 1.5, "Spike": 1.2, "KeyDoor": 2.5}


def inside(point, polygon):
    x, y = point
    hit = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def check_teleport_area(lvl):
    """The saucer puts the figure at random points of the teleport area: every one must be open air.
    Samples the area against the ground, the boxes and the solid items (with their moving marks)."""
    area = next(c for c in lvl["children"] if c["name"] == "TeleportArea")["components"][0]["paths"][0]
    x0, y0, x1, y1 = bounds(area)
    solids = []  # (x, y, reach)
    polygons = []
    marks = {c["name"]: c["position"] for c in lvl["children"] if "components" not in c and "template" not in c
             and "position" in c}
    for c in lvl["children"]:
        if "template" in c:
            reach = SOLID_REACH.get(c["template"].split("/")[-1])
            scale = max(c.get("scale", [1, 1]))
            if reach:
                solids.append((c["position"][0], c["position"][1], reach * scale))
                target = marks.get(c["name"] + "Target")
                if target:
                    solids.append((target[0], target[1], reach * scale))
            continue
        for comp in c.get("components", []):
            if comp["type"] == "PolygonCollider" and not comp.get("isTrigger"):
                polygons.append(comp["paths"][0])
            if comp["type"] == "BoxCollider" and not comp.get("isTrigger"):
                solids.append((c["position"][0], c["position"][1], max(comp["size"]) / 2 + 0.5))
    blocked = []
    for i in range(int((x1 - x0) * 2) + 1):
        for j in range(int((y1 - y0) * 2) + 1):
            p = (x0 + i * 0.5, y0 + j * 0.5)
            if inside(p, area) and (any(inside(p, poly) for poly in polygons) or
                                    any((p[0] - sx) ** 2 + (p[1] - sy) ** 2 < r * r for sx, sy, r in solids)):
                blocked.append(p)
    if blocked:
        xs, ys = [p[0] for p in blocked], [p[1] for p in blocked]
        raise ValueError("%s: %d points of the teleport area are in something solid, within x %g..%g, y %g..%g"
                         % (lvl["name"], len(blocked), min(xs), max(xs), min(ys), max(ys)))


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def plateau(x1, top, x0=-20, bottom=None, colour=GROUND, name="Plateau"):
    """The start: flat ground from x0 to x1 at height `top`."""
    return ground(name, rect(x0, top - 40 if bottom is None else bottom, x1, top), colour)


# ---------------------------------------------------------------- the levels

def level_stairs():
    """The first level: four steps down to a short run that ends at a wall. On the run a kicker, a
    bumper, a lift in the floor, a shock field and a door that its key opens, all within the throw of
    the figure on its own at any charge. A new player starts here, so the throws are soft: the kicker
    throws low along the run, under the bumper, onto the lift with the shock field over it."""
    steps = [[-20, -14], [-20, 4], [4, 4], [4, 3], [6, 3], [6, 2], [8, 2], [8, 1], [10, 1], [10, 0], [22, 0],
             [22, -14]]
    camera = (-18, -12, 36, 36)  # what the camera may show; the backdrop fills it
    children = [
        ground("Stairs", steps, GROUND),
        # The lift fills a gap in the run: flush with it at the bottom of its travel.
        ground("Run", rect(27, -14, 32, 0), GROUND_DARK),
        ground("LiftShaft", rect(22, -14, 27, -3), STONE_DARK, cap=False),
        ground("Wall", rect(32, -14, 34, 12), STONE),
        *coins((11, 2.2), (18.5, 1.4), (24, 2.6)),
        # Throws flat along the run and hurts less than a strong hit.
        kicker("KickerTrap", (12, 0.55), force=12, kicks=1, tilt=70, spread=10, damage=(2, 5)),
        # Above the run: a high throw strikes it, a low one passes under it.
        pinball("PinBall", (16.5, 3.6), hits=2, force=7),
        # Over the lift, so that what reaches the lift rides up through it; it stings, it does not break.
        shock("DamageZone", (24.5, 1.6), damage=(3, 7), scale=(1, 2)),
        # Slower than the rest rule's stop speed, so that a figure lying on it ends its push.
        *lift("Lift", (24.5, -0.25), (0, 2), speed=35, scale=(1.6, 1)),
        item("KeyDoor", "KeyDoor", (30.2, 0)),
        backdrop(camera, "#C4E4C8", "#A6D29F", -2, seed=1, sun_at=(27, 16)),
    ]
    return level("Stairs", 4, camera, (-4, 6, 24, 14), "#9FD3F0", children,
                 restart=[call("KeyDoor/Door:MovingBlockRb", "InstantlyBack")])


def lipped_ledge(name, centre, length, angle, colour=STONE):
    """A tilted ledge with a lip at each end, so that what lies on it stays there until it is hit."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    out = [box(name, centre, [length, 0.6], colour, angle=angle)]
    for side, sign in (("Left", -1), ("Right", 1)):
        # At the end, standing up from the ledge's top.
        x = centre[0] + sign * (length / 2 - 0.15) * ux - 0.55 * uy
        y = centre[1] + sign * (length / 2 - 0.15) * uy + 0.55 * ux
        out.append(box(name + "Lip" + side, [round(x, 3), round(y, 3)], [0.3, 0.5], colour, angle=angle))
    return out


# The Drop's bombs on the ledge: a gentle blast below a fracture.
DROP_BOMB = {"force": 12, "damage": (7, 11)}


def level_drop():
    """A cliff with ledges, two bombs held on a lipped ledge, a falling block, a row of floor bombs
    under a bomb rain, a spike that rises when something rolls over it and a bow on the end wall.
    The second level: a low cliff, and bombs that throw and sting more than they break."""
    top = 7
    camera = (-18, -6, 44, 30)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, x0=-20, bottom=-12),
        ground("Floor", rect(6, -12, 40, 0), GROUND_DARK),
        ground("RightWall", rect(40, -12, 44, 30), STONE),
        box("Ledge1", [14, top - 1], [5, 0.6], STONE, angle=-12),
        *lipped_ledge("Ledge2", [22, 4], 6, 10),
        item("FallingBlock", "FallingBlock", (17.5, 1.5)),
        *[bomb(name, pos, **DROP_BOMB) for name, pos in (("Bomb1", (21, 4.7)), ("Bomb2", (23.2, 5.1)))],
        # Just past the lipped ledge, where the falls off the low cliff end. At full strength: weaker
        # blasts could leave a cart's rider wedged by them, shaking without end.
        *bomb_row("FloorBomb", 26, 0.6, 2),
        rain("BombRain", (28, 16), 16, amount=5),
        box("Block1", [33.5, 1.5], [1.6, 3], WOOD, dynamic=True, mass=12),
        # What reaches the end wall rolls back onto the spike, which rises once something is near.
        item("Spike", "Spike", (38.2, 0.2)),
        zone("SpikeZone", (37, 1.5), (6, 3), [call("Spike:Spike", "StartSpike")], limit=1),
        shooter("ArrowShooter", (39.4, 2.5), angle=180),
        *coins((12, top - 0.5), (29.5, 1.3)),
        backdrop(camera, "#EDB58A", "#D9986A", 0, seed=2, sun_at=(34, 24), sun_colour="#FFE08A"),
    ]
    return level("Drop", top, camera, (8, 12.5, 36, 20), "#F2C79B", children)


def level_ramps():
    """An icy ramp throws the figure over a gap; a kicker waits below, pistons at the landing. The
    coins on the ramp lie just above it, where the figure slides."""
    top = 10
    pit = 0  # the pit's floor
    # The plateau's edge rounds off into the ramp, so that a cart rolls over it instead of tipping.
    surface = [[6, top], [8, top - 0.15], [10, top - 0.5], [12, top - 1.05], [14, top - 1.7], [38, 2], [44, 3.2],
               [46, 4.2]]
    ramp = [[6, -20], *surface, [46, -20]]
    # Beyond the gap a bank rises to the landing, and the landing falls away as the long throws come
    # down, so that they land along it.
    slope = [[64, 3], [68, 2], [84, -5], [96, -6]]
    landing = [[60, -20], [60, pit], *slope, [96, -20]]

    def along(line, x):
        for (x0, y0), (x1, y1) in zip(line, line[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        raise ValueError(x)

    # The saucer sets the figure down low over the landing, from where it is thrown down onto it.
    teleport = [[x, round(along(slope, x) + 4.5, 2)] for x in (66, 84, 92)]
    teleport += [[x, round(y + 1.5, 2)] for x, y in reversed(teleport)]
    camera = (-18, -10, 100, 34)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, colour=ICE_DARK),
        # Icy, yet rough enough that a figure tumbling down it does not strike the ice at speed.
        ground("Ramp", ramp, RAMP, friction=0.3),
        ground("Pit", rect(46, -20, 60, pit), RAMP_DARK),
        ground("Landing", landing, RAMP_DARK, friction=0.4),
        ground("EndWall", rect(96, -20, 100, 24), STONE),
        # Where the falls into the pit come down.
        kicker("PitKicker", (56.5, pit + 0.6), force=14, kicks=1, spread=25),
        # The pushers stand one after the other in the landing, raised by one zone, where the short
        # landings slide down to.
        *piston("Pusher1", (73, round(along(slope, 73) - 1.24, 2)), (0, 3), seconds=0.6, cycled=False, state="stopped"),
        *piston("Pusher2", (76, round(along(slope, 76) - 1.24, 2)), (0, 3), seconds=0.6, cycled=False, state="stopped"),
        zone("PusherZone", (77, along(slope, 77) + 1.5), (12, 4), [call("Pusher1:MovingBlockRb", "StartMovingForward"),
                                            call("Pusher2:MovingBlockRb", "StartMovingForward")], limit=1),
        zone("PitZone", (54, pit + 3), (14, 4), [call("PitSpike:Spike", "StartSpike")], limit=1),
        # At the foot of the bank, where what falls short of the landing slides down.
        item("Spike", "PitSpike", (59, pit + 0.6)),
        *coins(*[(x, round(along(surface, x) + 0.9, 2)) for x in (24, 34)], (66, 3.7), (75, round(along(slope, 75) + 2, 2))),
        backdrop(camera, "#D5EAF5", "#E9F5FA", 0, seed=3, sun_at=(80, 28), clouds=6),
    ]
    return level("Ramps", top, camera, teleport, "#B8E2F2", children,
                 restart=[call("Pusher%d:MovingBlockRb" % i, "InstantlyBack") for i in (1, 2)])


def level_pinball():
    """The figure falls through a field of bumpers into a funnel with a kicker and spikes. The plateau
    stands low over the funnel and the bumpers nudge more than they throw, so a fall ends well below
    the speed of the later levels. The bumpers fill the band the falls come down through: the
    figure's on the left, the vehicles' further right."""
    top = 27
    floor = 4  # the funnel's bottom
    squeeze = (top - floor) / 31  # the field stands between the funnel and the plateau
    funnel = [[6, -10], [6, 12], [22, floor], [30, floor], [44, 12], [44, -10]]
    def at(y):
        return round(floor + (y - floor) * squeeze, 2)
    bumpers = [(15, 24), (21, 24), (30.5, 22.5), (34, 19.5), (17.5, 16), (23.5, 15.5), (31.5, 16),
               (20, 10.5), (25.5, 9.5), (30.5, 10.5), (22.5, 29.5)]
    bumpers = [(x, at(y)) for x, y in bumpers]
    camera = (-18, -6, 48, 52)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, bottom=-10, colour=ROCK),
        ground("Funnel", funnel, ROCK),
        ground("RightWall", rect(44, -10, 48, 44), ROCK_DARK),
        # Slanted plates on both walls turn what drops down a wall back into the field.
        box("GuideLeft", (9.5, at(25)), (8, 0.8), ROCK, angle=-35),
        box("GuideRight", (40, at(28)), (9, 0.8), ROCK, angle=35),
        *[pinball("PinBall%d" % (i + 1), p, hits=2, force=5, scale=(1.6, 1.6)) for i, p in enumerate(bumpers)],
        kicker("FunnelKicker", (26, 4.6), force=10, kicks=3, spread=30),
        item("Spike", "Spike1", (23, 4.6)), item("Spike", "Spike2", (29, 4.6)),
        zone("SpikeZone", (26, 6), (8, 3), [call("Spike1:Spike", "StartSpike"), call("Spike2:Spike", "StartSpike")],
             limit=1),
        # Where every push leaves the plateau, on the field and where the falls come to rest.
        *coins((17.5, at(22)), (12.5, top + 2), (23.5, 6.8), (9, top + 3)),
        backdrop(camera, "#3D4380", "#323769", 2, seed=4, clouds=0, stars=40,
                 towers=((30, 3, 16), (38, 2.4, 22), (-10, 3, 14)), tower_colour="#454C92", window="#FFD86B"),
    ]
    # The teleport area lies above the first bumper.
    return level("Pinball", top, camera, (10, at(29.5) + 2, 36, top + 4), "#2B2F5A", children)


def level_minefield():
    """Three terraces, each a row of bombs that set each other off; a bomb rain over the floor. The
    bombs throw softly: what pays is reaching the lower terraces, which a blast from the vehicles
    does more often than the figure on its own. A coin hangs on the arc off the plateau, the others
    just over the middle and lower rows of bombs, where what sets them off lies."""
    top = 26
    t1, t2 = 16, 5
    terraces = [[6, -12], [6, t1], [34, t1], [34, t2], [58, t2], [58, -4], [90, -4], [90, -12]]
    camera = (-18, -8, 94, 40)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, bottom=-12, colour=SAND),
        ground("Terraces", terraces, SAND_DARK),
        ground("EndWall", rect(90, -12, 94, 40), STONE),
        *bomb_row("Upper", 22, t1 + 0.6, 5, spacing=1.6, force=16, damage=(7, 11)),
        *bomb_row("Middle", 38, t2 + 0.6, 5, spacing=1.6, force=16, damage=(7, 11)),
        *bomb_row("Lower", 62, -3.4, 6, spacing=1.6, force=16, damage=(7, 11)),
        rain("BombRain", (72, 20), 30, frequency=0.5, amount=12),
        box("Crate1", (54, t2 + 1.2), (1.2, 1.2), WOOD, dynamic=True, mass=6),
        box("Crate2", (80, -2.8), (1.4, 1.4), WOOD, dynamic=True, mass=8),
        *coins((14, t1 + 4), (41.2, t2 + 2.2), (63.5, -1.6), (66.5, -1.6)),
        backdrop(camera, "#B8C48A", "#9DAA6C", -4, seed=5, sun_at=(70, 34), sun_colour="#FFF0B8"),
    ]
    return level("Minefield", top, camera, (10, 19, 88, 33), "#C9D6A3", children)


def level_gauntlet():
    """A steep slide under a roof of bows, shock fields on the way, spikes, and at the end bombs between
    two kicking floors that throw the figure to and fro between the end wall and the slide."""
    top = 44
    slide = [[6, -8], [6, top], [10, top - 1.5], [46, 6], [52, 5], [52, -8]]
    roof = [[14, 60], [14, 50], [46, 17], [58, 17], [58, 60]]
    camera = (-18, -4, 104, 60)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, bottom=-8, colour=STONE),
        ground("Slide", slide, STONE, friction=0.08),
        ground("Roof", roof, STONE_DARK, cap=False),
        ground("Floor", rect(52, -8, 100, 0), STONE),
        ground("EndWall", rect(100, -8, 104, 60), STONE_DARK),
        shooter("Bow1", (20, 42.5), angle=-60, interval=(0.8, 1.4), speed=9),
        shooter("Bow2", (30, 32), angle=-60, interval=(0.8, 1.4), speed=9),
        shooter("Bow3", (40, 21.5), angle=-60, interval=(0.8, 1.4), speed=9),
        shooter("Bow4", (99, 4), angle=180, interval=(0.9, 1.5), speed=10),
        shock("Shock1", (22, 31.4), damage=(10, 13), angle=-45),
        shock("Shock2", (36, 17.3), damage=(10, 13), angle=-45),
        shock("Shock3", (49, 6.6), damage=(10, 13), angle=-10),
        # One spike strip across the foot of the slide, raised by the zone over it.
        item("Spike", "Spike", (60, 0.6), scale=(3.75, 1)),
        zone("SpikeZone", (60, 2), (8, 4), [call("Spike:Spike", "StartSpike")], limit=1),
        floor_kicker("EndKicker", (70, 0.6), 8, force=100, tilt=80, kicks=1),
        # Against the end wall a second kicking floor throws the figure back over the bombs.
        floor_kicker("WallKicker", (93, 0.6), 10, force=100, tilt=-80, kicks=1),
        # Under the sky over the start, out of reach of a figure pushed off on its own: what flies
        # up (a balloon, a rocket) is thrown against the roof's end.
        sky_kicker("SkyKicker1", (-4.5, top + 11), force=160),
        sky_kicker("SkyKicker2", (8, top + 10), force=140, heading=20),
        *bomb_row("EndBombs", 74, 0.6, 6, spacing=1.5, force=60, damage=(9, 12.5)),
        # Down the slide, and low over the bombs where the kicking floors throw the figure to and fro.
        *coins((18, 44), (28, 26), (41, 13), (77, 3.5), (88, 3.5)),
        backdrop(camera, "#D8A39A", "#C58A80", 0, seed=6, sun_at=(86, 50), sun_colour="#FFD6A0",
                 towers=((84, 3, 18), (92, 4, 26), (-8, 3, 20))),
    ]
    return level("Gauntlet", top, camera, (60, 10, 96, 40), "#E6B3A8", children)


def level_platforms():
    """A deep canyon crossed by narrow lifts and crumbling bridges; at the bottom mines, spikes, shocks, a
    crusher and a kicking floor in four stretches that throws the figure from wall to wall."""
    top = 80
    camera = (-18, -6, 100, 126)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, bottom=-10, colour=ROCK),
        ground("Bottom", rect(6, -10, 70, 0), ROCK),
        ground("FarSide", [[70, -10], [70, 50], [74, 50], [74, 0], [96, 0], [96, -10]], ROCK_DARK),
        ground("EndWall", rect(96, -10, 100, 126), ROCK_DARK),
        *lift("Lift1", (14, 62), (10, 0), speed=60, scale=(1.6, 1)),
        *lift("Lift2", (36, 42), (0, 12), speed=60, scale=(1.6, 1)),
        # The lowest lift glides under the lowest bridge.
        *lift("Lift3", (44, 18), (-12, 0), speed=60, scale=(1.6, 1)),
        item("FallingBlock", "Bridge1", (24, 70)), item("FallingBlock", "Bridge2", (31, 58)),
        # The lowest bridge spans the middle of the canyon, where most falls pass.
        item("FallingBlock", "Bridge3", (31.5, 31), scale=(3.3, 1)),
        *piston("Crusher", (62, 8), (-50, 0), seconds=2.0, delay=0.5, scale=(1.2, 2.4)),
        # Three spike strips along the near half of the floor, raised together by the zone over them.
        *[item("Spike", "Spike%d" % i, (8.5 + 7.5 * i, 0.6), scale=(3.2, 1)) for i in range(1, 4)],
        zone("SpikeZone", (24, 3), (24, 5), [call("Spike%d:Spike" % i, "StartSpike") for i in range(1, 4)], limit=1),
        shock("Shock1", (20, 2.2), damage=(13, 18)), shock("Shock2", (40, 2.2), damage=(13, 18)),
        shock("Shock3", (56, 2.2), damage=(13, 18)),
        *bomb_row("Mine", 10.5, 0.6, 18, spacing=3.3, force=60, damage=(12, 16)),
        # The floor kicks in four stretches, the near two towards the far side and the far two back
        # towards the cliff: what one throws lands on another, from wall to wall.
        *[floor_kicker("FloorKicker%d" % (i + 1), (17 + 14 * i, 0.6), 14, force=280, tilt=80 if i < 2 else -80,
                       kicks=1) for i in range(4)],
        # High over the start, out of reach of a figure pushed off on its own, and wide enough for
        # what a rocket carries up and drifts back over the plateau: thrown down into the canyon.
        sky_kicker("SkyKicker", (1.5, top + 17), force=160, heading=50, reach=8, scale=(7, 1.5)),
        # What the kickers in the sky throw lands beyond the pillar, on bombs and a kicking floor
        # that throws it back over the pillar into the canyon.
        floor_kicker("FarKicker", (85, 0.6), 20, force=260, tilt=-20, kicks=2),
        *bomb_row("FarMine", 77, 0.6, 6, spacing=3.2, force=60, damage=(12, 16)),
        # Coins in the lane along the floor where the kicking stretches throw the figure to and fro.
        *coins((28, 4.5), (43, 6), (24, 71.6), (38, 4), (48, 3)),
        backdrop(camera, "#7FC2B9", "#6AB0A6", 4, seed=7, sun_at=(84, 80), clouds=6),
    ]
    return level("Platforms", top, camera, (10, 74, 66, 88), "#8FD1C9", children)


def spikes_on_slope(first, count, a, b, start, spacing):
    """`count` spikes numbered from `first` up the slope from `a` to `b` (a left of b), one every
    `spacing` metres from `start` metres past `a`, each turned to the slope and standing on it as
    a spike stands 0.6 above a flat floor."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    angle = round(math.degrees(math.atan2(uy, ux)), 2)
    return [item("Spike", "Spike%d" % (first + i), (round(ax + ux * d - uy * 0.6, 3), round(ay + uy * d + ux * 0.6, 3)),
                 angle=angle) for i, d in enumerate(start + spacing * i for i in range(count))]


# Below a fracture: in the shaft the bones break where the falls and throws end, not in the fields.
SHAFT_DAMAGE = (9, 12.5)


def level_spike_pit():
    """A deep pit whose floor falls away steeply on both sides, lined with spikes, to a trapdoor;
    any of its keys (on the slope, where the slope meets the trapdoor and on the trapdoor) opens it
    to a shaft with shock fields across it and a kicker and bombs at its foot."""
    top = 26
    # What the camera may show; the backdrop fills it. The sky over the pit stands low, so that what
    # rises from the plateau falls back from no great height.
    camera = (-18, -38, 74, 46)
    # The figure lands left of the trapdoor, the fast vehicles by the right wall: both slopes are
    # slippery, so that what lands on them slides over the spikes to the trapdoor. The plateau
    # stands low over the pit; the saucer's teleport area lies higher, over the whole pit.
    left_top, right_top = (26, 13), (70, 10)
    foot = -16  # the bottom of the shaft
    shaft_kicker = kicker("ShaftKicker", (51, foot + 0.8), force=20, kicks=1, spread=10, damage=SHAFT_DAMAGE)
    shaft_kicker["override"]["Kicker"]["_findRadius"] = 4  # as wide as the shaft
    shaft_kicker["override"]["BoxCollider"] = {"size": [7.5, 2.4]}
    children = [
        plateau(6, top, bottom=-40, colour=PIT),
        ground("PitFloorLeft", [[6, -40], [6, left_top[1]], list(left_top), [47, 0], [47, -40]], PIT, friction=0.15),
        ground("PitFloorRight", [[55, -40], [55, 0], list(right_top), [70, -40]], PIT, friction=0.15),
        # The shaft's foot dips to the middle, onto the kicker.
        ground("ShaftFloor", [[47, -40], [47, foot + 1.5], [51, foot], [55, foot + 1.5], [55, -40]], ROCK_DARK),
        ground("RightWall", rect(70, -40, 74, 46), ROCK_DARK),
        # Under the plateau's edge a ledge breaks the short falls; over the right slope one catches
        # what flies far.
        box("Ledge1", (20, 19.5), (8, 0.8), PIT_LEDGE, angle=-20),
        box("Ledge2", (62, 16), (8, 0.8), PIT_LEDGE, angle=8),
        # Any key opens the trapdoor: it slides away into the left slope.
        key("Key", (36, 8.3), "Trapdoor:MovingBlockRb"), key("Key2", (46, 2.0), "Trapdoor:MovingBlockRb"),
        key("Key3", (53, 1.7), "Trapdoor:MovingBlockRb"),
        *piston("Trapdoor", (51, -0.3), (-7.5, 0), seconds=0.4, cycled=False, state="stopped", scale=(0.8, 3.4),
                angle=90),
        # Across the whole shaft, so that nothing falls past them.
        shock("Shock1", (51, foot * 0.3), damage=SHAFT_DAMAGE, scale=(2.6, 1)),
        shock("Shock2", (51, foot * 0.65), damage=SHAFT_DAMAGE, scale=(2.6, 1)),
        shaft_kicker,
        # Spikes down both slopes: the figure's on the left, the vehicles' on the right.
        *spikes_on_slope(1, 6, left_top, (47, 0), start=14, spacing=1.9),
        *spikes_on_slope(7, 6, (55, 0), right_top, start=2, spacing=2.0),
        zone("SpikeZoneLeft", (38, 6), (18, 10), [call("Spike%d:Spike" % i, "StartSpike") for i in range(1, 7)],
             limit=1),
        zone("SpikeZoneRight", (62, 7), (14, 10), [call("Spike%d:Spike" % i, "StartSpike") for i in range(7, 13)],
             limit=1),
        *bomb_row("ShaftBombs", 48.4, foot + 1.8, 2, spacing=5.2, force=25, damage=SHAFT_DAMAGE),
        # Off the plateau, down the slope and in the shaft between the fields.
        *coins((12.5, top - 2.5), (44, 3.2), (52, foot * 0.47), (52, foot * 0.82), (40, 5.5)),
        backdrop(camera, "#5B4B6E", "#50425F", 0, seed=8, clouds=0, stars=30),
    ]
    return level("Spike Pit", top, camera, (10, 27, 66, 40), "#4E3F5E", children,
                 restart=[call("Trapdoor:MovingBlockRb", "InstantlyBack")])


def level_catapults():
    """From the cliff the figure drops onto the first step, where a kicker nudges it on; what lingers
    on the edge is thrown across by a catapult there. Kickers on the second step and on the floor
    throw what reaches them on and against the end wall; what flies fast under the sky passes
    bumpers and coins on its way down to the far end."""
    top = 50
    camera = (-18, -28, 104, 64)  # what the camera may show; the backdrop fills it
    # On the edge, a while after something comes onto it: a figure pushed off has run past and
    # over before it throws; what lingers there (a weak push, a slow vehicle) is thrown on across.
    edge = floor_kicker("Catapult1", (3.5, top + 0.6), 4, force=45, tilt=40, delay=2.2, kicks=2)
    children = [
        plateau(6, top, bottom=-30, colour=SAND),
        ground("Step1", rect(6, -30, 34, 30), SAND_DARK),
        ground("Step2", rect(34, -30, 62, 10), SAND),
        ground("Floor", rect(62, -30, 100, -12), SAND_DARK),
        ground("EndWall", rect(100, -30, 104, 64), STONE_DARK),
        edge,
        # Where a figure pushed off lands: a nudge on along the step.
        floor_kicker("Catapult2", (22, 30.6), 8, force=14, tilt=30),
        floor_kicker("Catapult3", (44, 10.6), 4, force=48, tilt=35),
        floor_kicker("Catapult4", (52, 10.6), 4, force=64, tilt=35),
        floor_kicker("Catapult5", (56, 10.6), 4, force=64, tilt=35),
        floor_kicker("Catapult6", (76, -11.4), 4, force=65, tilt=30, kicks=2),
        floor_kicker("Catapult7", (84, -11.4), 4, force=80, tilt=-30, kicks=3),
        pinball("PinBall1", (73, 36.5), hits=2, force=24), pinball("PinBall2", (58, 28), hits=2, force=24),
        pinball("PinBall3", (79, 31.5), hits=2, force=24), pinball("PinBall4", (94, -6), hits=2, force=24),
        # Over the edge's catapult, over the kickers of the second step and in the far corner.
        *coins((3.5, top + 2.4), (56, 12.8), (52, 12.8), (96, -9.6)),
        backdrop(camera, "#F0C27A", "#E0AA5E", -12, seed=9, sun_at=(90, 56), sun_colour="#FFF4C0",
                 towers=((70, 8, 30), (82, 6, 38), (94, 7, 26)), tower_colour="#EBB56C", window="#F0C27A"),
    ]
    return level("Catapults", top, camera, (10, 38, 90, 58), "#FFD9A0", children)


def level_storm():
    """A high cliff under two bomb rains; at its foot a kicker throws the figure along a chain of bombs."""
    top = 90
    camera = (-18, -6, 94, 104)  # what the camera may show; the backdrop fills it
    children = [
        plateau(6, top, bottom=-10, colour=STONE),
        ground("Floor", rect(6, -10, 90, 0), STONE_DARK),
        ground("EndWall", rect(90, -10, 94, 104), STONE_DARK),
        box("Ledge1", (18, 60), (8, 0.8), STONE, angle=-10),
        *lipped_ledge("Ledge2", [40, 34], 10, 12),
        # The rains and the chain wait beyond the foot of the cliff: a bomb that goes off under a
        # falling figure would stop it before it lands.
        rain("RainHigh", (76, 70), 24, frequency=0.4, amount=18),
        rain("RainLow", (74, 30), 28, frequency=0.3, amount=24),
        floor_kicker("FootKicker", (72, 0.6), 14, force=200, tilt=85, kicks=2),
        *bomb_row("Chain", 80, 0.6, 6, spacing=1.5, force=52, damage=(9, 12.5)),
        # Under the clouds over the start, out of reach of a figure pushed off on its own: what
        # flies up is thrown down onto the far end.
        sky_kicker("SkyKicker1", (-4, top + 10), force=50, heading=0),
        sky_kicker("SkyKicker2", (17, top + 11), force=170, heading=60),
        # Bombs held on the lower ledge, where a figure that drops off the plateau on its own lands.
        *[bomb("Stack%d" % (i + 1), (round(36.6 + 1.6 * i, 2), round(34.9 + 1.6 * i * math.tan(math.radians(12)), 2)),
               force=44, damage=(9, 12.5)) for i in range(4)],
        *coins((-4, top + 7), (17, top + 8), (81.5, 2.4), (86, 2.4)),
        backdrop(camera, "#6F7B88", "#5F6A76", 2, seed=10, cloud_colour="#4B535ECC", clouds=8),
    ]
    return level("Storm", top, camera, (24, 50, 86, 80), "#7F8C99", children)


def level_tower():
    """Down a tall tower: crumbling floors, kickers on ledges that throw the figure from wall to
    wall, pistons from the walls, bows, and at the foot a kicking floor that throws the figure
    against the vault door. The keys hanging high over the start open the vault: what flies up
    and takes them is thrown on into the vault, among bombs and a kicking floor. The last level
    bought pays the most."""
    top = 110
    camera = (-18, -6, 84, 160)  # what the camera may show; the backdrop fills it
    door = "VaultDoor:MovingBlockRb"
    # (on the left wall, height, length): between the pistons; the top one reaches out under the
    # first floor, where what falls through it comes down.
    ledges = [(True, 78, 12), (False, 58, 8), (True, 38, 8), (False, 18, 8)]
    children = [
        plateau(6, top, bottom=-10, colour=STONE),
        panel("TowerInside", 8, 0, 40, 124, "#B4B8C2", slits=5, slit_colour="#93B5D6"),
        ground("TowerLeft", rect(6, -10, 8, 104), STONE_DARK),
        ground("TowerRight", rect(40, 8, 42, 160), STONE_DARK),
        ground("Bottom", rect(8, -10, 80, 0), STONE),
        ground("EndWall", rect(80, -10, 84, 160), STONE_DARK),
        *[item("FallingBlock", "Floor%d" % i, (x, y), scale=(3, 1)) for i, (x, y) in
          enumerate([(24, 96), (25, 76), (27, 56), (24, 36)], start=1)],
        *piston("PistonA", (9.5, 86), (12, 0), seconds=0.35, delay=0.2, scale=(1.6, 1.4)),
        *piston("PistonB", (38.5, 66), (-12, 0), seconds=0.35, delay=0.6, scale=(1.6, 1.4)),
        *piston("PistonC", (9.5, 46), (12, 0), seconds=0.35, delay=0.4, scale=(1.6, 1.4)),
        shooter("Bow1", (39.5, 100), angle=180, interval=(0.6, 1.0), speed=12),
        shooter("Bow2", (8.5, 60), angle=0, interval=(0.6, 1.0), speed=12),
        # The vault's door fills the doorway at the foot of the tower and slides up into the wall.
        *piston("VaultDoor", (41, 4), (0, 8), seconds=0.4, cycled=False, state="stopped", scale=(1.6, 3.2)),
        *sky_keys("VaultKey", door, (-8, top + 10, 30, top + 40), [(-3, top + 20), (8, top + 18), (-2, top + 26)]),
        floor_kicker("FootKicker", (24, 0.6), 30, force=150, tilt=84, delay=0.9, kicks=3),
        *bomb_row("Vault", 57, 0.6, 6, spacing=1.6, force=50, damage=(12, 16)),
        # Kicking floors at both ends of the vault throw what gets in to and fro over the bombs.
        floor_kicker("VaultKicker", (70, 0.6), 16, force=240, tilt=-75, kicks=3),
        floor_kicker("DoorKicker", (50, 0.6), 12, force=240, tilt=75, kicks=3),
        # The second coin on the line the second ledge's kicker throws along.
        *coins((24, 104), (22, 61), (25, 39.5), (70, 8)),
        backdrop(camera, "#93B5D6", "#7FA2C4", 4, seed=11, sun_at=(66, 140),
                 towers=((50, 5, 60), (62, 6, 80), (74, 4, 46), (-10, 5, 70))),
    ]
    # Ledges on the walls, each with a kicker that throws what lands on it against the far wall.
    for i, (left, y, length) in enumerate(ledges, start=1):
        cx, tilt = (8 + length / 2, -10) if left else (40 - length / 2, 10)
        children.append(box("Ledge%d" % i, (cx, y), (length, 0.8), STONE, angle=tilt, friction=0.1))
        k = floor_kicker("LedgeKicker%d" % i, (cx, y + 0.9), length, force=120, tilt=80 if left else -80)
        k["angle"] = tilt
        children.append(k)
    # Higher up, one wide plate where what a rocket carried up drifts back over the plateau: thrown
    # down into the tower.
    children.append(sky_kicker("SkyKicker", (-4, top + 33), force=160, heading=50, reach=7, scale=(6, 1.5)))
    return level("Tower", top, camera, (12, 112, 36, 120), "#A7C7E7", children, restart=[call(door, "InstantlyBack")])


def level_abyss():
    """The deepest drop: a funnel down to a tall shaft where kickers throw the figure again and again
    against the walls on its way from ledge to ledge, with a last kicker among bombs at the bottom.
    The shaft is shut by a lid that the keys high over the start open: what flies up off the
    plateau and takes one falls through the shaft; a figure that only drops lands on the lid among
    bumpers under a bomb rain. The level bought last but one pays the most."""
    top = 105
    # Eight ledges far enough apart that most of what enters the shaft falls all the way down.
    shaft_x, shaft_top, stages, spacing = 44, 50, 8, 9.375
    shaft = kicker_shaft("Shaft", shaft_x, shaft_top, stages, force=300, spacing=spacing, colour=ROCK_DARK,
                         pad_colour=ROCK, kicks=3)
    floor = shaft_top - spacing * stages - 4
    camera = (-18, floor - 2, 104, 150)  # what the camera may show; the backdrop fills it
    lid = "Lid:MovingBlockRb"
    children = [
        plateau(6, top, bottom=floor - 6, colour=ROCK_DARK),
        ground("FunnelLeft", [[6, floor - 6], [6, 80], [44, shaft_top], [42, shaft_top - 2], [42, floor - 6]], ROCK,
               friction=0.3),
        # Slippery: what lands on the far side slides down to the shaft.
        ground("FunnelRight", [[58, floor - 6], [58, shaft_top - 2], [56, shaft_top], [104, 88], [104, floor - 6]],
               ROCK, friction=0.08),
        ground("ShaftFloor", rect(42, floor - 6, 58, floor), ROCK_DARK),
        ground("LavaGlow", rect(44, floor - 0.4, 56, floor), LAVA),
        *shaft,
        # The lid across the shaft's mouth slides away into the left side of the funnel.
        *piston("Lid", (50, shaft_top - 0.5), (-13, 0), seconds=0.4, cycled=False, state="stopped",
                scale=(0.8, 5.0), angle=90),
        *sky_keys("SkyKey", lid, (-8, top + 10, 30, top + 40), [(-3, top + 20), (8, top + 18), (-2, top + 26)]),
        # Higher up, where what a rocket carried up drifts back over the plateau: thrown across
        # to the far side.
        sky_kicker("SkyKicker1", (2, top + 36), force=160, heading=25, scale=(2.5, 1.5)),
        sky_kicker("SkyKicker2", (-10, top + 28.5), force=160, heading=20, scale=(2.5, 1.5)),
        # Two bumpers where a figure pushed off the plateau flies over the funnel, and two low over
        # the lid, where what slides down the funnel comes to lie.
        *[pinball("PinBall%d" % i, p, hits=2, force=24) for i, p in
          enumerate([(26, 94), (46.5, 51), (16, 99), (53.5, 51)], start=1)],
        shooter("Bow1", (99, 96), angle=200, interval=(0.5, 0.9), speed=14),
        rain("Rain", (50, 70), 12, frequency=0.4, amount=10),
        floor_kicker("FloorKicker", (50, floor + 0.6), 10, force=240, tilt=-20, kicks=6),
        # Close together where what drops off the last ledge lands, so that one sets off the others.
        *bomb_row("FloorBombs", 45, floor + 0.6, 3, spacing=1.6, force=30, damage=(9, 12)),
        *coins((22, 68.5), (38, 56.5), (50, 44), (50, 14), (8, top + 23.5), amount=100),
        backdrop(camera, "#5A3450", "#4A2A42", 50, seed=12, clouds=0, stars=50,
                 sun_at=(80, 136), sun_colour="#FF9A6B"),
    ]
    return level("Abyss", top, camera, (66, 100, 90, 120), "#3A2340", children, restart=[call(lid, "InstantlyBack")])


LEVELS = [
    ("00_Stairs", level_stairs),
    ("01_Drop", level_drop),
    ("02_Ramps", level_ramps),
    ("03_Pinball", level_pinball),
    ("04_Minefield", level_minefield),
    ("05_SpikePit", level_spike_pit),
    ("06_Catapults", level_catapults),
    ("07_Storm", level_storm),
    ("08_Gauntlet", level_gauntlet),
    ("09_Platforms", level_platforms),
    ("10_Abyss", level_abyss),
    ("11_Tower", level_tower),
]


def main():
    folder = os.path.join(ROOT, "Levels")
    shutil.rmtree(folder, ignore_errors=True)
    failures = []
    for file_name, make in LEVELS:
        lvl = make()
        try:
            check_teleport_area(lvl)
        except ValueError as e:
            failures.append(str(e))
        write("Levels/%s.json" % file_name, lvl)
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
