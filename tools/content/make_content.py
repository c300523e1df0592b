#!/usr/bin/env python3
"""Writes the figure's subject templates (vehicles 00 and 01) as JSON templates.

The figure is built once from a skeleton (bone lengths) and a pose (bone directions), so every
pose of every vehicle has the same parts, the same hinge order and the same look; only the
angles differ. Hinge limits are written for the standing figure of vehicle 0 (the reference);
other poses carry a RagdollJointTuner that shifts them by how far each part is turned.

Hinge angles follow the joint's convention: the connected (parent) part's angle minus this
part's angle, relative to the pose at creation.

The levels are written by make_levels.py.

    python3 tools/content/make_content.py     # rewrites assets/Resources/Subjects/00 and 01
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
                "_forceMultiplier": 8000, "_hingeJoints2D": ["Cart/WheelBack:HingeJoint", "Cart/WheelFront:HingeJoint"],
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


if __name__ == "__main__":
    main()
