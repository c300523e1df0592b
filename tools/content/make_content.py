#!/usr/bin/env python3
"""Writes the figure's subject templates and the first levels as JSON templates.

The figure is built once from a skeleton (bone lengths) and a pose (bone directions), so every
pose of every vehicle has the same parts, the same hinge order and the same look; only the
angles differ. Hinge limits are written for the standing figure of vehicle 0 (the reference);
other poses carry a RagdollJointTuner that shifts them by how far each part is turned.

Hinge angles follow the joint's convention: the connected (parent) part's angle minus this
part's angle, relative to the pose at creation.

    python3 tools/content/make_content.py     # rewrites assets/Resources/{Subjects,Levels}
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources"))

SKIN = "#F2C49B"
SHIRT = "#3C7DD9"
SHIRT_DARK = "#2C5EA8"
TROUSERS = "#3B3F4A"
TROUSERS_DARK = "#2B2E36"

# name, parent, joint on the parent ("top" end or "bottom" end), length, width, mass, colour, sort order
BONES = [
    ("LowerTorso", None, None, 0.36, 0.34, 2.5, TROUSERS, 20),
    ("UpperTorso", "LowerTorso", "end", 0.50, 0.40, 3.0, SHIRT, 21),
    ("Head", "UpperTorso", "end", 0.36, 0.36, 1.0, SKIN, 22),
    ("UpperArmBack", "UpperTorso", "end", 0.32, 0.15, 0.7, SHIRT_DARK, 10),
    ("LowerArmBack", "UpperArmBack", "end", 0.30, 0.13, 0.5, SKIN, 9),
    ("UpperLegBack", "LowerTorso", "start", 0.44, 0.19, 1.4, TROUSERS_DARK, 12),
    ("LowerLegBack", "UpperLegBack", "end", 0.44, 0.16, 1.0, TROUSERS_DARK, 11),
    ("UpperLegFront", "LowerTorso", "start", 0.44, 0.19, 1.4, TROUSERS, 23),
    ("LowerLegFront", "UpperLegFront", "end", 0.44, 0.16, 1.0, TROUSERS, 24),
    ("UpperArmFront", "UpperTorso", "end", 0.32, 0.15, 0.7, SHIRT, 26),
    ("LowerArmFront", "UpperArmFront", "end", 0.30, 0.13, 0.5, SKIN, 27),
]

# (min, max) of parent angle minus child angle, for the standing figure, facing +x.
LIMITS = {
    "UpperTorso": (-30, 45),
    "Head": (-40, 40),
    "UpperArmBack": (-170, 60),
    "LowerArmBack": (-145, 0),
    "UpperArmFront": (-170, 60),
    "LowerArmFront": (-145, 0),
    "UpperLegBack": (-110, 30),
    "LowerLegBack": (0, 140),
    "UpperLegFront": (-110, 30),
    "LowerLegFront": (0, 140),
}

# Bone directions in degrees (0 = +x, 90 = up).
STANDING = {"LowerTorso": 90, "UpperTorso": 90, "Head": 90, "UpperArmBack": -95, "LowerArmBack": -80,
            "UpperArmFront": -85, "LowerArmFront": -70, "UpperLegBack": -92, "LowerLegBack": -95,
            "UpperLegFront": -88, "LowerLegFront": -91}
SITTING = {"LowerTorso": 95, "UpperTorso": 98, "Head": 92, "UpperArmBack": -50, "LowerArmBack": -5,
           "UpperArmFront": -40, "LowerArmFront": 0, "UpperLegBack": 2, "LowerLegBack": -85,
           "UpperLegFront": -2, "LowerLegFront": -88}
KNEELING = {"LowerTorso": 90, "UpperTorso": 80, "Head": 85, "UpperArmBack": -30, "LowerArmBack": 10,
            "UpperArmFront": -20, "LowerArmFront": 20, "UpperLegBack": -90, "LowerLegBack": 178,
            "UpperLegFront": -88, "LowerLegFront": 180}


def vec(angle_deg, length):
    r = math.radians(angle_deg)
    return (math.cos(r) * length, math.sin(r) * length)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def r3(v):
    return round(v, 4)


def build_figure(pose, pelvis, name="Ragdoll", with_tuner_limits=True, extra_part_components=None):
    """Returns the Ragdoll object: every bone a child of it, hinges on the child parts."""
    start, end = {}, {}
    children = []
    for bone, parent, where, length, width, mass, colour, order in BONES:
        if parent is None:
            a = pelvis
        else:
            a = end[parent] if where == "end" else start[parent]
            if bone.startswith("UpperArm"):
                a = add(end[parent], vec(pose[parent] + 180, 0.06))  # shoulders sit a little below the neck
        start[bone] = a
        end[bone] = add(a, vec(pose[bone], length))
        centre = ((start[bone][0] + end[bone][0]) / 2, (start[bone][1] + end[bone][1]) / 2)
        angle = pose[bone] - 90  # local up runs along the bone
        comps = [
            {"type": "RigidBody", "bodyType": "Kinematic", "mass": mass, "angularDrag": 0.5},
        ]
        if bone == "Head":
            comps.append({"type": "CircleCollider", "radius": r3(length / 2), "friction": 0.6, "bounciness": 0.1})
            sprite = {"type": "SpriteRenderer", "shape": "Circle", "size": [length, length], "color": colour, "sortingOrder": order}
        else:
            comps.append({"type": "CapsuleCollider", "size": [width, length + width * 0.5], "direction": "Vertical",
                          "friction": 0.6, "bounciness": 0.05})
            sprite = {"type": "SpriteRenderer", "shape": "Capsule", "size": [width, length + width * 0.5], "color": colour,
                      "sortingOrder": order}
        comps.append(sprite)
        if parent is not None:
            lo, hi = LIMITS[bone]
            comps.append({"type": "HingeJoint", "connectedBody": parent + ":RigidBody", "anchor": [0, r3(-length / 2)],
                          "useLimits": True, "limits": {"min": lo, "max": hi}})
        comps.append({"type": "PartStatistic", "_textCoinsContainer": "../CoinLabel" + bone})
        comps.append({"type": "SpriteRef", "spr": bone + ":SpriteRenderer", "objFracture": bone + "/Fracture"})
        if extra_part_components:
            comps.extend(extra_part_components(bone))
        crack = {"name": "Fracture", "active": False, "components": [
            {"type": "SpriteRenderer", "shape": "Polygon", "color": "#FFFFFF00", "sortingOrder": order + 40,
             "points": [[-0.05, -0.12], [0.04, -0.02], [-0.03, 0.02], [0.06, 0.13], [0.0, 0.03], [0.07, -0.01]]}]}
        children.append({"name": bone, "tag": "Ragdoll", "layer": "Ragdoll",
                         "position": [r3(centre[0]), r3(centre[1])], "angle": r3(angle),
                         "components": comps, "children": [crack]})
    return {"name": name, "children": children}


def fix_paths(figure):
    # References inside a template are paths from the template's root.
    for part in figure["children"]:
        for c in part["components"]:
            if c["type"] == "HingeJoint":
                c["connectedBody"] = "Ragdoll/" + c["connectedBody"]
            if c["type"] == "SpriteRef":
                c["spr"] = "Ragdoll/" + c["spr"]
                c["objFracture"] = "Ragdoll/" + c["objFracture"]
            if c["type"] == "PartStatistic":
                c["_textCoinsContainer"] = "CoinLabels/" + part["name"]
    return figure


def coin_labels():
    labels = []
    for bone, *_ in BONES:
        labels.append({"name": bone, "components": [{"type": "Animator", "graph": "CoinLabel"}], "children": [
            {"name": "Text", "active": False,
             "components": [{"type": "WorldText", "text": "", "color": "#FFD84A", "size": 0.45, "sortingOrder": 80}]}]})
    return {"name": "CoinLabels", "children": labels}


def subject(name, vehicle_name, pose_name, position_type, control, figure, extra_children=(), pusher=None,
            root_extra=()):
    pusher_fields = {"type": "SubjectPusher", "ragdoll": "Ragdoll", "_headTransform": "Ragdoll/Head",
                     "_partsForPushing": ["Ragdoll/UpperTorso:RigidBody", "Ragdoll/LowerTorso:RigidBody"],
                     "_forceMultiplier": 3400}
    pusher_fields.update(pusher or {})
    return {
        "name": name,
        "components": [
            pusher_fields,
            {"type": "SubjectStatistic"},
            {"type": "SubjectSettings", "vehicleName": vehicle_name, "poseName": pose_name,
             "subjectPositionType": position_type, "vehicleControl": control},
            *root_extra,
        ],
        "children": [fix_paths(figure), coin_labels(), *extra_children],
    }


def arrow():
    return {"name": "DirectionArrow", "active": False, "position": [0.2, 1.3], "angle": 32, "components": [
        {"type": "SpriteRenderer", "shape": "Polygon", "color": "#FFFFFFC0", "sortingOrder": 60,
         "points": [[0, -0.06], [1.1, -0.06], [1.1, -0.18], [1.5, 0], [1.1, 0.18], [1.1, 0.06], [0, 0.06]]}]}


CART_WOOD = "#B5773C"
CART_WOOD_DARK = "#8A5528"
WHEEL = "#2D2D2D"


def cart():
    """The cart: a bed, a seat back and two motor-driven wheels; its joints break on hard blows."""
    def part(name, pos, comps, tag="Device"):
        return {"name": name, "tag": tag, "layer": "Vehicle", "position": pos, "components": comps}

    bed = part("Bed", [0, 0.55], [
        {"type": "RigidBody", "bodyType": "Kinematic", "mass": 6},
        {"type": "BoxCollider", "size": [2.0, 0.22], "friction": 0.5},
        {"type": "SpriteRenderer", "shape": "Rectangle", "size": [2.0, 0.22], "cornerRadius": 0.05, "color": CART_WOOD, "sortingOrder": 15},
        {"type": "VehiclePartStatistic", "_nameOfSoundCollision": "wood_hit_01", "_nameOfSoundBreaking": "vehicle_break_01"},
    ])
    back = part("SeatBack", [-0.92, 1.0], [
        {"type": "RigidBody", "bodyType": "Kinematic", "mass": 1.5},
        {"type": "BoxCollider", "size": [0.14, 0.7]},
        {"type": "SpriteRenderer", "shape": "Rectangle", "size": [0.14, 0.7], "cornerRadius": 0.04, "color": CART_WOOD_DARK, "sortingOrder": 14},
        {"type": "FixedJoint", "connectedBody": "Cart/Bed:RigidBody", "anchor": [0, -0.35], "breakForce": 900},
        {"type": "VehiclePartStatistic", "_nameOfSoundCollision": "wood_hit_01", "_nameOfSoundBreaking": "vehicle_break_01"},
    ])
    wheels = []
    for name, x in (("WheelBack", -0.7), ("WheelFront", 0.7)):
        wheels.append(part(name, [x, 0.3], [
            {"type": "RigidBody", "bodyType": "Kinematic", "mass": 1.2},
            {"type": "CircleCollider", "radius": 0.3, "friction": 0.9},
            {"type": "SpriteRenderer", "shape": "Circle", "size": [0.6, 0.6], "color": WHEEL, "sortingOrder": 16},
            {"type": "HingeJoint", "connectedBody": "Cart/Bed:RigidBody", "breakForce": 2500},
            {"type": "VehiclePartStatistic", "_nameOfSoundCollision": "metal_hit_01", "_nameOfSoundBreaking": "vehicle_break_01"},
        ], tag="Device"))
        wheels[-1]["children"] = [{"name": "Hub", "components": [
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [0.5, 0.08], "color": "#9A9A9A", "sortingOrder": 17}]}]
    firepoint = {"name": "Firepoint", "position": [0.3, 0.8], "angle": -20}
    return {"name": "Cart", "children": [bed, back, *wheels, firepoint]}


def holders(pelvis_part="LowerTorso", hands=("LowerArmFront",)):
    """Distance joints that hold the figure on the cart (on the figure's parts)."""
    return {
        pelvis_part: [{"type": "DistanceJoint", "connectedBody": "Cart/Bed:RigidBody", "breakForce": 1800,
                       "maxDistanceOnly": True}],
        **{h: [{"type": "DistanceJoint", "connectedBody": "Cart/Bed:RigidBody", "anchor": [0, 0.15], "breakForce": 900,
                "maxDistanceOnly": True}] for h in hands},
    }


def cart_subject(file_name, pose_name, pose, pelvis):
    joints = holders()
    figure = build_figure(pose, pelvis, extra_part_components=lambda bone: joints.get(bone, []))
    for part in figure["children"]:
        for c in part["components"]:
            if c["type"] == "DistanceJoint":
                c["connectedBody"] = c["connectedBody"]
    return file_name, subject(
        "Cart", "Cart", pose_name, "TransportPosition", "fireButton", figure,
        extra_children=[cart()],
        pusher={"firepoint": "Cart/Firepoint", "_partsForPushing": ["Cart/Bed:RigidBody", "Ragdoll/LowerTorso:RigidBody"],
                "_forceMultiplier": 5200, "_hingeJoints2D": ["Cart/WheelBack:HingeJoint", "Cart/WheelFront:HingeJoint"],
                "_startMotorSpeed": 0, "_wheelSize": -4},
        root_extra=[{"type": "RagdollJointTuner"}])


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("Subjects/00/00_Standing.json",
          subject("Figure", "Figure", "Standing", "RagdollPosition", "fireButton",
                  build_figure(STANDING, (0, 0.92)), extra_children=[arrow()],
                  pusher={"_directionArrow": "DirectionArrow"},
                  root_extra=[{"type": "RagdollJointBlocker", "_jointsBlockTime": 0.25}]))
    for file_name, data in (cart_subject("Subjects/01/00_Sitting.json", "Sitting", SITTING, (-0.55, 0.8)),
                            cart_subject("Subjects/01/01_Kneeling.json", "Kneeling", KNEELING, (-0.1, 1.14))):
        write(file_name, data)



# ---------------------------------------------------------------- levels

GROUND = "#5E8C3A"
GROUND_DARK = "#46692B"
STONE = "#8D8F99"
STONE_DARK = "#6C6E78"
WOOD = "#A8733F"


def ground(name, points, colour=GROUND, tag="Ground", friction=0.8):
    """A solid area: what the bodies collide with is exactly what is drawn."""
    return {"name": name, "tag": tag, "layer": "Level", "components": [
        {"type": "PolygonCollider", "paths": [points], "friction": friction},
        {"type": "PolygonMesh2D", "_colorCollider": True},
        {"type": "MeshRenderer", "color": colour, "sortingOrder": 0},
    ]}


def box(name, pos, size, colour=STONE, angle=0, dynamic=False, mass=5, tag="Ground"):
    comps = []
    if dynamic:
        comps.append({"type": "RigidBody", "bodyType": "Dynamic", "mass": mass})
    comps += [{"type": "BoxCollider", "size": size, "friction": 0.7},
              {"type": "SpriteRenderer", "shape": "Rectangle", "size": size, "cornerRadius": 0.05, "color": colour,
               "sortingOrder": 1}]
    return {"name": name, "tag": tag, "layer": "Level", "position": pos, "angle": angle, "components": comps}


def item(template, name, pos, angle=0, override=None):
    """A copy of a level item template (assets/Resources/Items)."""
    d = {"template": "Items/" + template, "name": name, "position": list(pos)}
    if angle:
        d["angle"] = angle
    if override:
        d["override"] = override
    return d


def coin(number, pos):
    return item("BonusCoin", "BonusCoin%d" % number, pos, override={"BonusCoin": {"_coinNumber": number}})


def level(name, level_name, start, start_transport, camera_area, teleport_area, backdrop, children, restart=()):
    return {
        "name": name,
        "components": [
            {"type": "LevelSettings", "levelName": level_name, "subjectStartPoint": "StartPoint",
             "subjectStartPointTransport": "StartPointTransport", "_teleportCollider": "TeleportArea:PolygonCollider",
             # Every restart puts the resettable items back, then whatever the level adds.
             "OnRestart": [{"target": ":ChildrenResetter", "op": "ResetAllChildren"}, *restart]},
            {"type": "ChildrenResetter", "FindChildrenOfChildren": True},
            {"type": "BombCollector"},
            {"type": "FallingBlockCollector"},
            {"type": "KeyCollector"},
            # The camera's area: never collides, never queried.
            {"type": "PolygonCollider", "enabled": False, "isTrigger": True, "paths": [camera_area]},
            {"type": "BackgroundCameraColor", "_backgroundColor": backdrop},
        ],
        "children": [
            {"name": "StartPoint", "position": list(start)},
            {"name": "StartPointTransport", "position": list(start_transport)},
            {"name": "TeleportArea", "layer": "IgnoreQueries", "components": [
                {"type": "PolygonCollider", "isTrigger": True, "enabled": False, "paths": [teleport_area]}]},
            *children,
        ],
    }


def stairs(x0, y0, step_w, step_h, count):
    pts = [[x0, y0 - 30]]
    x, y = x0, y0
    pts.append([x, y])
    for _ in range(count):
        x += step_w
        pts.append([x, y])
        y -= step_h
        pts.append([x, y])
    pts.append([x + 30, y])
    pts.append([x + 30, y0 - 30])
    return pts


def level_stairs():
    start_plateau = [[-20, -32], [-20, 4], [4, 4], [4, -32]]
    slope = [[4, -32], [4, 4], [22, -2], [22, -32]]
    steps = stairs(22, -2, 2.2, 0.9, 9)
    wall = [[58, -12], [58, 8], [60.5, 8], [60.5, -12]]
    bumps = [box("Crate1", [30, -3.4], [1.2, 1.2], WOOD, dynamic=True, mass=8),
             box("Crate2", [30.2, -2.2], [1.0, 1.0], WOOD, dynamic=True, mass=6),
             box("Pole", [42, -3.5], [0.4, 5], STONE_DARK),
             box("LowWall", [50, -8.8], [0.8, 2.5], STONE)]
    items = [coin(0, (12, 8)), coin(1, (24, 4)), coin(2, (37, 0.5)),
             item("KickerTrap", "KickerTrap", (33.0, -5.6)),
             item("PinBall", "PinBall", (44, -2.5)),
             item("MovingBlock", "Lift", (47, -9.5)),
             item("DamageZone", "DamageZone", (53, -10.1)),
             item("KeyDoor", "KeyDoor", (56.5, -10.1))]
    children = [ground("Plateau", start_plateau), ground("Slope", slope), ground("Stairs", steps, GROUND_DARK),
                ground("Wall", wall, STONE), *bumps, *items]
    return level("Stairs", "Stairs", (0, 4.02), (0, 4.02),
                 [[-18, -14], [-18, 22], [66, 22], [66, -14]],
                 [[6, 6], [6, 14], [50, 14], [50, 6]], "#9FD3F0", children,
                 restart=[{"target": "KeyDoor/Door:MovingBlockRb", "op": "InstantlyBack"}])


def level_drop():
    cliff = [[-20, -40], [-20, 30], [6, 30], [6, -40]]
    floor = [[6, -40], [6, -30], [70, -30], [70, -40]]
    right_wall = [[70, -40], [70, 10], [74, 10], [74, -40]]
    ledges = [box("Ledge1", [14, 14], [5, 0.6], STONE, angle=-12), box("Ledge2", [24, 2], [6, 0.6], STONE, angle=10),
              item("FallingBlock", "FallingBlock", (16, -12)), box("Beam", [36, -18], [0.6, 24], STONE_DARK),
              box("Block1", [48, -28.5], [2, 3], WOOD, dynamic=True, mass=12),
              box("Block2", [48.2, -25.5], [1.6, 1.6], WOOD, dynamic=True, mass=8),
              box("Block3", [58, -28.9], [1.4, 2.2], WOOD, dynamic=True, mass=9)]
    items = [item("Bomb", "Bomb1", (23, 3.2)), item("Bomb", "Bomb2", (25, 3.6)),
             item("Bomb", "Bomb3", (42, -29.4)), item("Bomb", "Bomb4", (43.2, -29.4)), item("Bomb", "Bomb5", (44.4, -29.4)),
             item("BombRain", "BombRain", (40, 12)),
             item("ArrowShooter", "ArrowShooter", (69, -22), angle=180),
             item("Spike", "Spike", (62, -30)),
             coin(0, (12, 24)), coin(1, (30, -6))]
    children = [ground("Cliff", cliff), ground("Floor", floor, GROUND_DARK), ground("RightWall", right_wall, STONE),
                *ledges, *items]
    return level("Drop", "Drop", (0, 30.02), (0, 30.02),
                 [[-18, -34], [-18, 44], [76, 44], [76, -34]],
                 [[8, 20], [8, 36], [60, 36], [60, 20]], "#F2C79B", children)


def write_levels():
    write("Levels/00_Stairs.json", level_stairs())
    write("Levels/01_Drop.json", level_drop())


if __name__ == "__main__":
    main()
    write_levels()
