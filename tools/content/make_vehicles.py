#!/usr/bin/env python3
"""Writes the whole vehicle catalogue, each vehicle as the templates of one folder Subjects/NN:

    00 Figure     fire button; the figure alone, standing (RagdollJointBlocker)
    01 Cart       fire button; a bed on two motor-driven wheels; sitting or kneeling
    02 Buggy      driven with the four hold buttons (ControllableVehicle); driving or hunched
    03 Jetpack    thrust with the joystick (RocketEngine, JetpackConnectionTester, JetpackExplosion);
                  standing or kneeling
    04 Slingshot  pulled and let go (BowShooter)
    05 Dynamite   blown away by taps (DynamiteClicker; its charge is Subjects/05/Parts/DynamiteBlast);
                  sitting or crouching on the crate
    06 Saucer     fire button; teleports the figure (Teleport)
    07 Spinner    fire button; spins, then flies apart after 2 s (RotateVehicle, CameraDistance,
                  ActionInTime with a JointBreaker)
    08 Motorbike  driven with the four hold buttons (ControllableVehicle); 1.5 s after the first press
                  the nitro fires (ActionInTime and an Explosion that kicks bike and rider alike), and
                  0.8 s later the bike comes apart in the air (ActionInTime, JointBreaker);
                  riding or standing on the pegs
    09 Balloon    lifted with the joystick (RocketEngine); the ropes let go 3 s after take-off
                  (ActionInTime with a JointBreaker; the JetpackConnectionTester stops the burner and
                  bursts the envelope, a JetpackExplosion);
                  standing or crouching in the basket
    10 Rocket     fire button; corkscrews up (RotateVehicle), the warhead goes off and the rocket flies
                  apart 1.1 s after the launch (ActionInTime), seen from farther away (CameraDistance)
    11 Powder keg blown away by taps (DynamiteClicker, five charges; its charge is Subjects/11/Parts/KegBlast);
                  sitting or cheering on the keg
    12 Catapult   pulled and let go (BowShooter): the arm swings up against its stop and throws the rider

The order is the order of what a push pays on the first level.

The figure is built once from a skeleton (bone lengths) and a pose (bone directions), so every
pose of every vehicle has the same parts, the same hinge order and the same look; only the
angles differ. Hinge limits are written for the standing figure of vehicle 0 (the reference);
other poses carry a RagdollJointTuner that shifts them by how far each part is turned.

Hinge angles follow the joint's convention: the connected (parent) part's angle minus this
part's angle, relative to the pose at creation.

The levels are written by make_levels.py, the scene by make_scene.py; where the assets live and
how a template is written come from make_content.py, which the generators share.

    python3 tools/content/make_vehicles.py     # rewrites assets/Resources/Subjects/00 to 12
"""

import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_content import ROOT, write  # noqa: E402  (the path above first)
import art  # noqa: E402

# ---------------------------------------------------------------- the figure, 00 Figure and 01 Cart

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
        dressing = []
        if bone == "Head":
            comps.append({"type": "CircleCollider", "radius": r3(length / 2), "friction": 0.6, "bounciness": 0.1})
            faces = {mood: art.head(length, mood) for mood in ("calm", "alarmed", "dazed")}
            sprite = {"type": "SpriteRenderer", "shape": "Rectangle", "size": [length, length], "art": faces["calm"],
                      "sortingOrder": order}
        else:
            box = [width, r3(length + width * 0.5)]
            comps.append({"type": "CapsuleCollider", "size": [width, length + width * 0.5], "direction": "Vertical",
                          "friction": 0.6, "bounciness": 0.05})
            sprite = {"type": "SpriteRenderer", "shape": "Rectangle", "size": box, "art": art.figure_part(bone, *box),
                      "sortingOrder": order}
            dressing = figure_dressing(bone, length, order)
        comps.append(sprite)
        if bone == "Head":
            comps.append({"type": "FaceExpression", "_face": bone + ":SpriteRenderer", "_head": bone + ":RigidBody",
                          "_calm": faces["calm"], "_alarmed": faces["alarmed"], "_dazed": faces["dazed"]})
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
                         "components": comps, "children": [crack, *dressing]})
    return {"name": name, "children": children}


HAND = 0.12
SHOE = (0.27, 0.12)


def figure_dressing(bone, length, order):
    """Pictures that ride on a part beyond its collider: a hand at the wrist, a shoe at the ankle."""
    back = bone.endswith("Back")
    if bone.startswith("LowerArm"):
        return [{"name": "Hand", "position": [0, r3(length / 2 + 0.02)], "components": [
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [HAND, HAND], "art": art.hand(HAND, back),
             "sortingOrder": order + 1}]}]
    if bone.startswith("LowerLeg"):
        return [{"name": "Shoe", "position": [-0.06, r3(length / 2 + 0.01)], "components": [
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": list(SHOE), "art": art.shoe(*SHOE, back),
             "sortingOrder": order + 1}]}]
    return []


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
            if c["type"] == "FaceExpression":
                c["_face"] = "Ragdoll/" + c["_face"]
                c["_head"] = "Ragdoll/" + c["_head"]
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


def figure_subject():
    return subject("Figure", "Figure", "Standing", "RagdollPosition", "fireButton",
                   build_figure(STANDING, (0, 0.92)), extra_children=[arrow()],
                   pusher={"_directionArrow": "DirectionArrow"},
                   root_extra=[{"type": "RagdollJointBlocker", "_jointsBlockTime": 0.25}])


CART_WOOD = "#B5773C"
CART_WOOD_DARK = "#8A5528"
WHEEL = "#2D2D2D"


# The launch pushes every listed body with the same force. The figure is pushed at its two torso
# parts and stiffened by a joint blocker for the first moments, the cart at its bed: with the cart
# weighing half as much as the figure, both leave at the same speed, so the figure is not struck by
# its own seat at the launch (a strong hit is 9 units per second of difference).
CART_MASSES = {"Bed": 4.2, "SeatBack": 0.9, "Wheel": 0.85}   # 6.8 of the figure's 13.7
CART_PUSH = 5400   # about 23 units per second at a full charge
KNEEL_PUSH = ("LowerTorso", "UpperLegBack")


def cart():
    """The cart: a bed, a seat back and two motor-driven wheels; its joints break on hard blows.
    The bumper at the front stops the wheel motors at the first thing the cart runs into."""
    def part(name, pos, comps, tag="Device"):
        return {"name": name, "tag": tag, "layer": "Vehicle", "position": pos, "components": comps}

    bed = part("Bed", [0, 0.55], [
        {"type": "RigidBody", "bodyType": "Kinematic", "mass": CART_MASSES["Bed"]},
        {"type": "BoxCollider", "size": [2.0, 0.22], "friction": 0.5},
        {"type": "SpriteRenderer", "shape": "Rectangle", "size": [2.0, 0.22], "cornerRadius": 0.05, "color": CART_WOOD, "sortingOrder": 15},
        {"type": "VehiclePartStatistic", "_nameOfSoundCollision": "wood_hit_01", "_nameOfSoundBreaking": "vehicle_break_01"},
    ])
    back = part("SeatBack", [-0.92, 1.0], [
        {"type": "RigidBody", "bodyType": "Kinematic", "mass": CART_MASSES["SeatBack"]},
        {"type": "BoxCollider", "size": [0.14, 0.7]},
        {"type": "SpriteRenderer", "shape": "Rectangle", "size": [0.14, 0.7], "cornerRadius": 0.04, "color": CART_WOOD_DARK, "sortingOrder": 14},
        {"type": "FixedJoint", "connectedBody": "Cart/Bed:RigidBody", "anchor": [0, -0.35], "breakForce": 900},
        {"type": "VehiclePartStatistic", "_nameOfSoundCollision": "wood_hit_01", "_nameOfSoundBreaking": "vehicle_break_01"},
    ])
    wheels = []
    for name, x in (("WheelBack", -0.7), ("WheelFront", 0.7)):
        wheels.append(part(name, [x, 0.3], [
            {"type": "RigidBody", "bodyType": "Kinematic", "mass": CART_MASSES["Wheel"]},
            {"type": "CircleCollider", "radius": 0.3, "friction": 0.9},
            {"type": "SpriteRenderer", "shape": "Circle", "size": [0.6, 0.6], "color": WHEEL, "sortingOrder": 16},
            {"type": "HingeJoint", "connectedBody": "Cart/Bed:RigidBody", "breakForce": 2500},
            {"type": "VehiclePartStatistic", "_nameOfSoundCollision": "metal_hit_01", "_nameOfSoundBreaking": "vehicle_break_01"},
        ], tag="Device"))
        wheels[-1]["children"] = [{"name": "Hub", "components": [
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [0.5, 0.08], "color": "#9A9A9A", "sortingOrder": 17}]}]
    # Rides on the bed's body, clear of flat ground; switches itself off after its first report.
    bed["children"] = [{"name": "Bumper", "tag": "Device", "layer": "Vehicle", "position": [1.04, 0.02], "components": [
        {"type": "BoxCollider", "size": [0.08, 0.3], "friction": 0.5},
        {"type": "SpriteRenderer", "shape": "Rectangle", "size": [0.08, 0.3], "cornerRadius": 0.03, "color": CART_WOOD_DARK,
         "sortingOrder": 14},
        {"type": "MotorStopper"}]}]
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


def cart_subject(file_name, pose_name, pose, pelvis, pushed=("LowerTorso", "UpperTorso")):
    joints = holders()
    figure = build_figure(pose, pelvis, extra_part_components=lambda bone: joints.get(bone, []))
    return file_name, subject(
        "Cart", "Cart", pose_name, "TransportPosition", "fireButton", figure,
        extra_children=[cart()],
        pusher={"firepoint": "Cart/Firepoint",
                "_partsForPushing": ["Cart/Bed:RigidBody", *("Ragdoll/%s:RigidBody" % p for p in pushed)],
                "_forceMultiplier": CART_PUSH, "_hingeJoints2D": ["Cart/WheelBack:HingeJoint", "Cart/WheelFront:HingeJoint"],
                "_startMotorSpeed": 0, "_wheelSize": -4},
        root_extra=[{"type": "RagdollJointTuner"}, {"type": "RagdollJointBlocker", "_jointsBlockTime": 0.3}])


STEEL = "#9AA3AD"
STEEL_DARK = "#5E6670"
RED = "#D9453B"
RED_DARK = "#A8322B"
GOLD = "#FFD84A"
LIME = "#8BE04E"

EXPLOSION_MASK = ["Default", "Ragdoll", "Vehicle", "Projectile"]


def part(name, pos, comps, tag="Device", angle=0, children=None, layer="Vehicle"):
    o = {"name": name, "tag": tag, "layer": layer, "position": list(pos), "components": comps}
    if angle:
        o["angle"] = angle
    if children:
        o["children"] = children
    return o


def sprite(shape, size, colour, order, **extra):
    d = {"type": "SpriteRenderer", "shape": shape, "size": list(size), "color": colour, "sortingOrder": order}
    d.update(extra)
    return d


def deco(name, pos, shape, size, colour, order, angle=0, **extra):
    o = {"name": name, "position": list(pos), "components": [sprite(shape, size, colour, order, **extra)]}
    if angle:
        o["angle"] = angle
    return o


def sounds(hit="metal_hit_01", broken="vehicle_break_01"):
    return {"type": "VehiclePartStatistic", "_nameOfSoundCollision": hit, "_nameOfSoundBreaking": broken}


def body(mass, **extra):
    d = {"type": "RigidBody", "bodyType": "Kinematic", "mass": mass}
    d.update(extra)
    return d


def holder(target, anchor=(0, 0), break_force=1500, rope=True):
    """A distance joint that keeps a figure's part near a vehicle body: a rope only stops it going
    far, a rod (rope=False) keeps the distance."""
    return {"type": "DistanceJoint", "connectedBody": target, "anchor": list(anchor), "breakForce": break_force,
            "maxDistanceOnly": rope}


def figure_with(pose, pelvis, joints=None):
    joints = joints or {}
    return build_figure(pose, pelvis, extra_part_components=lambda bone: joints.get(bone, []))


def with_vehicle(subject_data, vehicle_path):
    """The subject statistic names the vehicle (the craft a teleport removes, the bodies a rotator spins)."""
    for c in subject_data["components"]:
        if c["type"] == "SubjectStatistic":
            c["vehicle"] = vehicle_path
    return subject_data


def write_catalogue(first, last, files):
    """Empties the catalogue folders first..last (so a renamed pose leaves nothing behind), then writes
    each (path, template)."""
    for n in range(first, last + 1):
        shutil.rmtree(os.path.join(ROOT, "Subjects", "%02d" % n), ignore_errors=True)
    for path, data in files:
        write(path, art.paint_tree(data))


def no_push():
    return {"_partsForPushing": [], "_forceMultiplier": 0}


# ---------------------------------------------------------------- 02 Buggy

DRIVING = dict(SITTING, UpperTorso=100, Head=95, UpperArmBack=-15, LowerArmBack=5, UpperArmFront=-10,
               LowerArmFront=8, UpperLegBack=6, LowerLegBack=-28, UpperLegFront=4, LowerLegFront=-25)
# Bent low over the wheel, racing: the weight forward keeps the nose down.
HUNCHED = dict(DRIVING, LowerTorso=82, UpperTorso=48, Head=58, UpperArmBack=-40, LowerArmBack=-20,
               UpperArmFront=-35, LowerArmFront=-15)
BUGGY_HIT, BUGGY_BREAK = "buggy_hit_01", "buggy_break_01"
BUGGY_LIFT_FRONT, BUGGY_LIFT_BACK = 170, 260


def buggy():
    chassis = "Buggy/Chassis:RigidBody"
    wheels = []
    for name, x in (("WheelBack", -0.95), ("WheelFront", 0.95)):
        wheels.append(part(name, (x, 0.42), [
            # Rolling free, the wheels keep most of their speed: a buggy rolls on down the slope.
            body(2, angularDrag=0.3),
            {"type": "CircleCollider", "radius": 0.42, "friction": 1.2},
            sprite("Circle", (0.84, 0.84), WHEEL, 16),
            # The back wheel is the driven one; a hard landing tears either off.
            {"type": "HingeJoint", "connectedBody": chassis, "breakForce": 5200},
            sounds(BUGGY_HIT, BUGGY_BREAK),
        ], children=[deco("Rim", (0, 0), "Circle", (0.42, 0.42), STEEL, 17),
                     deco("Spoke", (0, 0), "Rectangle", (0.7, 0.09), STEEL_DARK, 18)]))
    frame = part("Chassis", (0, 0.74), [
        body(12),
        {"type": "BoxCollider", "size": [2.7, 0.3], "friction": 0.5},
        sprite("Rectangle", (2.7, 0.3), RED, 15, cornerRadius=0.1),
        sounds(BUGGY_HIT, BUGGY_BREAK),
    ], children=[deco("Nose", (1.25, 0.12), "Rectangle", (0.4, 0.18), RED_DARK, 14, cornerRadius=0.06),
                 deco("Headlight", (1.42, 0.14), "Circle", (0.14, 0.14), GOLD, 16),
                 deco("Exhaust", (-1.42, 0.05), "Rectangle", (0.22, 0.08), STEEL_DARK, 14)])
    roll_bar = part("RollBar", (-0.95, 1.3), [
        body(0.8),
        {"type": "BoxCollider", "size": [0.12, 0.85]},
        sprite("Rectangle", (0.12, 0.85), STEEL_DARK, 13, cornerRadius=0.04),
        {"type": "FixedJoint", "connectedBody": chassis, "anchor": [0, -0.42], "breakForce": 2600},
        sounds(BUGGY_HIT, BUGGY_BREAK),
        # A crash that tears the roll bar off ends the driving: buttons gone, no more tilting or drive.
        {"type": "VehicleConnectionTester", "OnFixedJointDestroyed": [{"target": ":ControllableVehicle", "op": "ProcessVehicleBrake"}]},
    ])
    # Drawn only: the antenna rides on the chassis and wobbles while the buggy waits and drives.
    frame["children"].append({"name": "Antenna", "position": [-1.2, 0.6], "components": [
        {"type": "Animator", "graph": "BuggyAntenna"}], "children": [
        {"name": "Whip", "position": [0, 0.45], "components": [sprite("Rectangle", (0.04, 0.9), "#303030", 12)]},
        deco("Flag", (0.12, 0.83), "Polygon", (0, 0), GOLD, 12, points=[[0, -0.08], [0.26, 0], [0, 0.08]])]})
    return {"name": "Buggy", "children": [frame, *wheels, roll_bar]}


def buggy_subject(pose_name, pose, pelvis):
    chassis = "Buggy/Chassis:RigidBody"
    # A lap belt only: a hard landing throws the driver out. Straps to the roll bar or the wheel kept
    # a rolled-over driver pinned under the buggy, shaking, and the push never ended.
    figure = figure_with(pose, pelvis, {"LowerTorso": [holder(chassis, break_force=1200)]})
    return subject(
        "Buggy", "Buggy", pose_name, "TransportPosition", "controllableVehicle", figure,
        extra_children=[buggy()], pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "ControllableVehicle", "_leftWheel": "Buggy/WheelBack", "_rightWheel": "Buggy/WheelFront",
             "_engineSound": "engine_loop_01", "_leftPart": "Buggy/WheelBack:RigidBody",
             "_rightPart": "Buggy/WheelFront:RigidBody", "_startMotorSpeed": 300, "_speedMultiplier": 520,
             # The lift is a force in newtons on the wheel of the end that rises; it must beat the
             # weight on that axle: the driver sits over the back wheel, so the back needs more.
             # Any harder at the front and the buggy rears up and flips over backwards.
             "_rotateLeftMultiplier": BUGGY_LIFT_FRONT, "_rotateRightMultiplier": BUGGY_LIFT_BACK},
        ])


# ---------------------------------------------------------------- 03 Jetpack

def jetpack(at, angle):
    smoke = {"name": "Nozzle", "position": [0, -0.36], "angle": 180, "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "looping": True, "emissionRate": 55,
         "startLifetimeMin": 0.3, "startLifetimeMax": 0.6, "startSpeedMin": 3, "startSpeedMax": 6,
         "startSizeMin": 0.18, "startSizeMax": 0.4, "startColor": "#FFB347", "coneAngle": 12, "drag": 2,
         "colorOverLifetime": {"colors": [["#FFF2A0", 0], ["#FF7A1E", 0.3], ["#7A7A7A", 1]],
                               "alphas": [[1, 0], [0, 1]]},
         "sizeOverLifetime": [[0, 0.6], [1, 1.8]], "maxParticles": 80, "sortingOrder": 8}]}
    blast = {"name": "Blast", "children": [
        deco("Flash", (0, 0), "Circle", (1, 1), "#FFD27A", 40),
        {"name": "Fire", "components": [
            {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "emissionRate": 0,
             "startLifetimeMin": 0.25, "startLifetimeMax": 0.6, "startSpeedMin": 4, "startSpeedMax": 9,
             "startSizeMin": 0.25, "startSizeMax": 0.6, "startColor": "#FF9A2E", "coneAngle": 180, "drag": 3,
             "colorOverLifetime": {"colors": [["#FFE9A0", 0], ["#FF5A1E", 0.5], ["#5A1E0A", 1]],
                                   "alphas": [[1, 0], [0, 1]]},
             "maxParticles": 50, "sortingOrder": 41}]}]}
    blast["children"][0]["scale"] = [0, 0]
    tank = {"name": "Tank", "children": [
        deco("Shell", (0, 0), "Capsule", (0.34, 0.62), STEEL, 6),
        deco("Stripe", (0, 0.08), "Rectangle", (0.34, 0.08), RED, 7),
        deco("Light", (0, 0.2), "Circle", (0.09, 0.09), LIME, 8),
        deco("Bell", (0, -0.33), "Polygon", (0, 0), STEEL_DARK, 7,
             points=[[-0.08, 0.04], [0.08, 0.04], [0.13, -0.1], [-0.13, -0.1]]),
    ]}
    return part("Jetpack", at, [
        body(1.5),
        {"type": "BoxCollider", "size": [0.32, 0.6], "friction": 0.4},
        {"type": "FixedJoint", "connectedBody": "Ragdoll/UpperTorso:RigidBody", "breakForce": 3200},
        {"type": "JetpackConnectionTester"},
        {"type": "Animator", "graph": "Jetpack"},
        # References are paths from the subject's root.
        {"type": "JetpackExplosion", "_jetpackConnectionTester": "Jetpack:JetpackConnectionTester",
         "_timeAfterDisconnectionToExplode": 1.0, "_explosionAnimator": "Jetpack:Animator", "_bombObject": "Jetpack/Tank",
         "_explosionObject": "Jetpack/Blast", "_explosionSoundName": "jetpack_blast_01", "_explosionRadius": 3.5,
         # A torn-off pack bangs beside its rider: a blow, not broken bones; the level pays for those.
         "_explosionForce": 13, "_minDamage": 4, "_maxDamage": 9, "_applyExplosionMask": EXPLOSION_MASK},
        sounds("jetpack_hit_01", "jetpack_break_01"),
    ], angle=angle, children=[tank, smoke, blast])


def on_the_back(figure, offset=(-0.34, -0.03)):
    """Where a pack strapped to the upper torso sits: `offset` in the torso's own axes."""
    for p in figure["children"]:
        if p["name"] == "UpperTorso":
            (x, y), a = p["position"], p["angle"]
            c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
            return (round(x + offset[0] * c - offset[1] * s, 4), round(y + offset[0] * s + offset[1] * c, 4)), a
    raise KeyError("UpperTorso")


def jetpack_subject(pose_name, pose, pelvis):
    figure = build_figure(pose, pelvis)
    return with_vehicle(subject(
        "Jetpack", "Jetpack", pose_name, "RagdollPosition", "joystick", figure,
        extra_children=[jetpack(*on_the_back(figure))], pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointBlocker", "_jointsBlockTime": 0.6},
            # After the subject settings, so the fill bar it shows is not hidden again by them.
            {"type": "RocketEngine", "_forcePoints": ["Ragdoll/UpperTorso:RigidBody", "Jetpack:RigidBody"],
             "_jetpackConnectionTester": "Jetpack:JetpackConnectionTester",
             "_jetpackExplosion": "Jetpack:JetpackExplosion", "_particleEngineSmoke": "Jetpack/Nozzle:ParticleSystem",
             # Sideways thrust half the upward one carries the rider out over the level; fuel for a
             # second and a half keeps a full stick's climb near the level's ceiling rather than
             # driving the rider into it.
             "_forceMultilplier": 5.5, "_timeFuel": 1.5, "_compensateGravity": True, "_compensateAmount": 2,
             "_engineSound": "rocket_loop_01", "_startVolume": 0.7},
        ]), "Jetpack")


# ---------------------------------------------------------------- 04 Slingshot

CROUCH = dict(KNEELING, LowerTorso=95, UpperTorso=88, Head=80, UpperArmBack=-10, LowerArmBack=25,
              UpperArmFront=-5, LowerArmFront=35, UpperLegBack=42, LowerLegBack=-58, UpperLegFront=38,
              LowerLegFront=-62)

FORK = "#7A4A22"


def slingshot():
    frame = {"name": "Frame", "children": [
        deco("Trunk", (0, 0.75), "Rectangle", (0.3, 1.5), FORK, 4, cornerRadius=0.08),
        deco("ForkBack", (-0.42, 1.85), "Rectangle", (0.2, 0.95), FORK, 4, angle=22, cornerRadius=0.07),
        deco("ForkFront", (0.42, 1.85), "Rectangle", (0.2, 0.95), FORK, 30, angle=-22, cornerRadius=0.07),
        deco("BandBack", (-0.3, 2.15), "Rectangle", (0.5, 0.07), "#C23A2E", 5, angle=-15),
        deco("BandFront", (0.3, 2.15), "Rectangle", (0.5, 0.07), "#C23A2E", 31, angle=15),
    ]}
    # The shot goes to the pouch alone, a quarter of the rider's weight: it leaves several times
    # faster than the rider it tows. On the figure's own layer it passes through the rider instead
    # of striking it (on the vehicles' layer it broke bones before the rider left the start), and
    # rods, not ropes, take the rider along from the first moment: the shot throws the rider whole
    # out over the level, about 25 units per second at a full draw.
    pouch = part("Pouch", (0, 2.1), [
        body(4),
        {"type": "BoxCollider", "size": [0.8, 0.18], "friction": 0.8},
        sprite("Rectangle", (0.8, 0.18), "#5B3A1E", 29, cornerRadius=0.08),
        sounds("slingshot_hit_01"),
    ], tag="DeviceFlying", layer="Ragdoll")
    grip = {"name": "Grip", "tag": "PressPosition", "layer": "PressZone", "position": [0, 2.35], "components": [
        {"type": "CircleCollider", "radius": 1.1, "isTrigger": True}]}
    return frame, pouch, grip


def slingshot_subject():
    frame, pouch, grip = slingshot()
    figure = figure_with(CROUCH, (-0.12, 2.28), {
        "LowerTorso": [holder("Pouch:RigidBody", break_force=60000, rope=False)],
        "UpperTorso": [holder("Pouch:RigidBody", anchor=(0, 0.2), break_force=30000, rope=False)],
    })
    hint = {"name": "Hint", "children": [
        {"name": "Text", "position": [0, 4.0], "components": [
            {"type": "WorldText", "text": "Pull back and let go!", "color": "#FFFFFF", "size": 0.42, "sortingOrder": 80}]},
        {"name": "Arrow", "position": [-1.3, 1.5], "angle": 215, "components": [
            sprite("Polygon", (0, 0), "#FFFFFFC0", 60,
                   points=[[0, -0.06], [0.8, -0.06], [0.8, -0.18], [1.15, 0], [0.8, 0.18], [0.8, 0.06], [0, 0.06]])]},
    ]}
    data = subject(
        "Slingshot", "Slingshot", "Crouching", "TransportPosition", "empty", figure,
        extra_children=[frame, pouch, grip, hint], pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "RagdollJointBlocker", "_jointsBlockTime": 0.3},
            {"type": "LineRenderer", "useWorldSpace": True, "startWidth": 1, "endWidth": 0.1, "sortingOrder": 70},
            {"type": "Animator", "graph": "SlingshotHint"},
            {"type": "BowShooter", "_rigidbodyToShoot": "Pouch:RigidBody", "_textTake": "Hint/Text",
             "_directionArrow": "Hint/Arrow", "_forceMultiplier": 90, "_shotSound": "bow_01"},
        ])
    return with_vehicle(data, "Pouch")


# ---------------------------------------------------------------- 05 Dynamite

def blast_children(stick, flash_size, fire=None, smoke=None, stick_shown=False):
    """What the DynamiteBlast animation plays: the charge itself ("Stick", shrunk away as it goes
    off), a flash, a burst of fire and a puff of smoke; `fire` and `smoke` change the particles."""
    burst = {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "emissionRate": 0,
             "startLifetimeMin": 0.25, "startLifetimeMax": 0.6, "startSpeedMin": 5, "startSpeedMax": 11,
             "startSizeMin": 0.3, "startSizeMax": 0.7, "startColor": "#FF9A2E", "coneAngle": 180, "drag": 3,
             "colorOverLifetime": {"colors": [["#FFE9A0", 0], ["#FF5A1E", 0.5], ["#5A1E0A", 1]],
                                   "alphas": [[1, 0], [0, 1]]},
             "sizeOverLifetime": [[0, 1], [1, 0.3]], "maxParticles": 60, "sortingOrder": 51}
    puff = {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "emissionRate": 0,
            "startLifetimeMin": 0.5, "startLifetimeMax": 0.9, "startSpeedMin": 1, "startSpeedMax": 3,
            "startSizeMin": 0.6, "startSizeMax": 1.2, "startColor": "#5A5A5A", "coneAngle": 180, "drag": 1.5,
            "gravityModifier": -0.08, "shapeRadius": 0.4,
            "colorOverLifetime": {"colors": [["#808080", 0], ["#303030", 1]], "alphas": [[0.8, 0], [0, 1]]},
            "sizeOverLifetime": [[0, 0.6], [1, 1.4]], "maxParticles": 30, "sortingOrder": 49}
    burst.update(fire or {})
    puff.update(smoke or {})
    charge = {"name": "Stick", "children": stick}
    if not stick_shown:
        charge["scale"] = [0, 0]
    return [charge,
            {"name": "Flash", "scale": [0, 0], "components": [sprite("Circle", (flash_size, flash_size), "#FFD27A", 52)]},
            {"name": "Fire", "components": [burst]},
            {"name": "Smoke", "components": [puff]}]


def dynamite_blast():
    return {"name": "DynamiteBlast", "components": [{"type": "Animator", "graph": "DynamiteBlast"}],
            "children": blast_children([deco("Paper", (0, 0), "Rectangle", (0.22, 0.6), RED, 50, cornerRadius=0.05),
                                        deco("Spark", (0.04, 0.36), "Circle", (0.14, 0.14), GOLD, 51)], 1)}


def crate():
    sticks = [deco("Stick%d" % i, (-0.22 + i * 0.22, 0.02), "Rectangle", (0.18, 0.5), RED, 12, cornerRadius=0.04)
              for i in range(3)]
    return part("Crate", (0, 0.45), [
        body(5),
        {"type": "BoxCollider", "size": [1.1, 0.9], "friction": 0.7},
        sprite("Rectangle", (1.1, 0.9), CART_WOOD, 10, cornerRadius=0.06),
        sounds("crate_hit_01"),
    ], children=[deco("Band", (0, 0.3), "Rectangle", (1.1, 0.1), CART_WOOD_DARK, 11), *sticks,
                 deco("Fuse", (0.05, 0.34), "Rectangle", (0.05, 0.25), "#303030", 11, angle=-25)])


def tap_subject(name, vehicle_name, pose_name, figure, vehicle, hint_text, hint_y, clicker):
    """A subject blown away by taps: the vehicle, the charge counter and its hint above it."""
    counter = {"name": "Counter", "position": [0, round(hint_y - 0.3, 4)], "components": [
        {"type": "WorldText", "text": "", "color": GOLD, "size": 0.7, "sortingOrder": 85}]}
    hint = {"name": "Hint", "position": [0, hint_y], "components": [
        {"type": "WorldText", "text": hint_text, "color": "#FFFFFF", "size": 0.4, "sortingOrder": 80}]}
    data = subject(
        name, vehicle_name, pose_name, "TransportPosition", "empty", figure,
        extra_children=[vehicle, counter, hint], pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "Animator", "graph": "DynamiteCounter"},
            {"type": "DynamiteClicker", "_textObject": "Counter", "_labelText": "Counter:WorldText",
             "_applyExplosionMask": EXPLOSION_MASK, **clicker},
        ])
    return with_vehicle(data, vehicle["name"])


def dynamite_subject(pose_name, pose, pelvis):
    figure = figure_with(pose, pelvis, {"LowerTorso": [holder("Crate:RigidBody", break_force=1200)]})
    return tap_subject("Dynamite", "Dynamite", pose_name, figure, crate(), "Click near the crate: 3 charges", 3.3, {
        "_templateExplosion": "Subjects/05/Parts/DynamiteBlast", "_explosionsAmount": 3,
        "_explosionSoundName": "dynamite_01", "_explosionRadius": 4.5, "_explosionForce": 16,
        "_minDamage": 2, "_maxDamage": 5})


# ---------------------------------------------------------------- 06 Saucer

def saucer():
    beam = {"name": "Beam", "scale": [1, 0], "components": [
        sprite("Polygon", (0, 0), "#9CFFB080", 3, points=[[-0.35, 0], [0.35, 0], [1.1, -3.3], [-1.1, -3.3]])]}
    lights = [deco("Light%d" % i, (-0.9 + i * 0.6, -0.08), "Circle", (0.16, 0.16), GOLD, 24) for i in range(4)]
    hull = {"name": "Hull", "children": [
        deco("Dome", (0, 0.22), "Circle", (0.95, 0.8), "#BFEFFFB0", 21),
        deco("Disc", (0, 0), "Capsule", (2.7, 0.42), STEEL, 22),
        deco("Rim", (0, -0.1), "Capsule", (2.0, 0.18), STEEL_DARK, 23),
        *lights]}
    return part("Saucer", (0, 3.45), [
        body(6, gravityScale=0),
        {"type": "CapsuleCollider", "size": [2.7, 0.42], "direction": "Horizontal"},
        {"type": "Animator", "graph": "UfoAttack"},
        sounds("saucer_hit_01"),
    ], children=[hull, beam])


def saucer_subject():
    data = subject(
        "Saucer", "Saucer", "Standing", "TransportPosition", "fireButton", build_figure(STANDING, (0, 0.92)),
        extra_children=[saucer()], pusher=no_push(),
        root_extra=[{"type": "Teleport", "_ufoAnimator": "Saucer:Animator", "_basePushForce": 30,
                     "_baseRotationForce": 2}])
    return with_vehicle(data, "Saucer")


# ---------------------------------------------------------------- 07 Spinner

# As with the cart: the figure, stiffened for the first moments, is pushed at two parts and the
# contraption (wheel, seat and paddles, half the figure's weight) at its wheel, so they leave together;
# the spin then builds up from a torque the figure can follow on its seat.
SPINNER_WHEEL_MASS = 4.05
SPINNER_PUSH = 2300
SPINNER_TORQUE = 220
# The bang throws the rider out over the level; a harder one hurled it into the ground at the
# start faster than anything the level does.
SPINNER_BURST = 45


def spinner_burst():
    """The bang at the hub when the contraption flies apart: it throws the parts and the rider."""
    return {"name": "Burst", "components": [
        {"type": "Animator", "graph": "DynamiteBlast"},
        {"type": "Explosion", "_explosionAnimator": "Spinner/Wheel/Burst:Animator", "_explosionSoundName": "explosion_small_01",
         "_explosionRadius": 3.5, "_explosionForce": SPINNER_BURST, "_countObjectMass": True,
         "_minDamage": 8, "_maxDamage": 14, "_applyExplosionMask": EXPLOSION_MASK}],
        "children": blast_children([], 1.0, BIG_FIRE)}


def spinner():
    wheel_body = "Spinner/Wheel:RigidBody"
    wheel = part("Wheel", (0, 1.0), [
        body(SPINNER_WHEEL_MASS),
        {"type": "CircleCollider", "radius": 1.0, "friction": 0.9},
        sprite("Circle", (2.0, 2.0), "#3A6EA5", 8),
        {"type": "Animator", "graph": "SpinnerLights"},
        sounds("spinner_hit_01", "whoosh_01"),
    ], children=[spinner_burst(),
                 deco("Inner", (0, 0), "Circle", (1.6, 1.6), "#5B8FC7", 9),
                 deco("SpokeA", (0, 0), "Rectangle", (1.7, 0.12), "#2C4F78", 10),
                 deco("SpokeB", (0, 0), "Rectangle", (1.7, 0.12), "#2C4F78", 10, angle=90),
                 deco("Hub", (0, 0), "Circle", (0.4, 0.4), GOLD, 11),
                 deco("Lamp", (0, 0), "Circle", (0.18, 0.18), "#FF5A4A", 12)])
    seat = part("Seat", (0, 2.1), [
        body(1.2),
        {"type": "BoxCollider", "size": [1.3, 0.2], "friction": 0.8},
        sprite("Rectangle", (1.3, 0.2), CART_WOOD, 12, cornerRadius=0.06),
        {"type": "FixedJoint", "connectedBody": wheel_body, "anchor": [0, -0.1], "breakForce": 60000},
        # The rider's straps sit on the contraption, so taking it apart frees the rider too.
        # Rods, not ropes: the rider turns with the seat instead of being struck by it.
        holder("Ragdoll/LowerTorso:RigidBody", anchor=(0.1, 0.1), break_force=30000, rope=False),
        holder("Ragdoll/UpperTorso:RigidBody", anchor=(0.1, 0.1), break_force=30000, rope=False),
        sounds("spinner_hit_01", "whoosh_01"),
    ])
    paddles = []
    for name, x, angle in (("PaddleBack", -1.05, 90), ("PaddleFront", 1.05, -90)):
        paddles.append(part(name, (x, 1.0), [
            body(0.8),
            {"type": "BoxCollider", "size": [0.7, 0.16], "friction": 0.9},
            sprite("Rectangle", (0.7, 0.16), CART_WOOD_DARK, 13, cornerRadius=0.05),
            {"type": "FixedJoint", "connectedBody": wheel_body, "breakForce": 60000},
            sounds("spinner_hit_01", "whoosh_01"),
        ], angle=angle))
    firepoint = {"name": "Firepoint", "position": [0.3, 2.6], "angle": -35}
    return {"name": "Spinner", "components": [{"type": "JointBreaker"}],
            "children": [wheel, seat, *paddles, firepoint]}


def spinner_subject():
    data = subject(
        "Spinner", "Spinner", "Kneeling", "TransportPosition", "fireButton", build_figure(KNEELING, (0.15, 2.72)),
        extra_children=[spinner()],
        pusher={"firepoint": "Spinner/Firepoint",
                "_partsForPushing": ["Spinner/Wheel:RigidBody", "Ragdoll/UpperTorso:RigidBody", "Ragdoll/UpperLegBack:RigidBody"],
                "_forceMultiplier": SPINNER_PUSH},
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "RagdollJointBlocker", "_jointsBlockTime": 0.3},
            {"type": "RotateVehicle", "startRotationSpeed": SPINNER_TORQUE},
            {"type": "CameraDistance", "_startOrthographicSize": 5.2},
            {"type": "ActionInTime", "_timeToAction": 2,
             "OnTimer": [{"target": "Spinner/Wheel/Burst:Explosion", "op": "ExplodeSelf"},
                         {"target": "Spinner:JointBreaker", "op": "BreakJoints"}]},
        ])
    # Only the wheel is spun; seat and paddles ride on it. A torque on each light part of its own
    # shook them on their welds and struck the rider with its own seat.
    return with_vehicle(data, "Spinner/Wheel")


# ---------------------------------------------------------------- 08 to 12

ORANGE = "#F08A24"
ORANGE_DARK = "#C46A14"
CREAM = "#F4E9D0"
WICKER = "#C9955A"

# Bone directions in degrees (0 = +x, 90 = up), as for the figure above.
RIDING = {"LowerTorso": 80, "UpperTorso": 62, "Head": 72, "UpperArmBack": -22, "LowerArmBack": 2,
          "UpperArmFront": -18, "LowerArmFront": 6, "UpperLegBack": -8, "LowerLegBack": -112,
          "UpperLegFront": -12, "LowerLegFront": -116}
# Up on the pegs, weight forward over the tank.
PEGS = {"LowerTorso": 70, "UpperTorso": 52, "Head": 64, "UpperArmBack": -30, "LowerArmBack": -10,
        "UpperArmFront": -26, "LowerArmFront": -6, "UpperLegBack": -72, "LowerLegBack": -112,
        "UpperLegFront": -76, "LowerLegFront": -116}
# Legs folded under, arms round the knees: a rider packed into a bucket.
TUCKED = {"LowerTorso": 100, "UpperTorso": 88, "Head": 82, "UpperArmBack": -20, "LowerArmBack": 30,
          "UpperArmFront": -15, "LowerArmFront": 35, "UpperLegBack": 28, "LowerLegBack": -80,
          "UpperLegFront": 24, "LowerLegFront": -84}
# Hands on the basket's rim.
LEANING = dict(STANDING, UpperTorso=84, Head=86, UpperArmBack=-40, LowerArmBack=-10, UpperArmFront=-36,
               LowerArmFront=-6)
# Lying along the rocket's back (the hull runs at 60 degrees), reaching up it, legs down it.
CLINGING = {"LowerTorso": 60, "UpperTorso": 60, "Head": 62, "UpperArmBack": 62, "LowerArmBack": 52,
            "UpperArmFront": 58, "LowerArmFront": 48, "UpperLegBack": -118, "LowerLegBack": -126,
            "UpperLegFront": -122, "LowerLegFront": -130}
# Arms up: riding the keg like a bull.
CHEERING = dict(SITTING, UpperTorso=94, UpperArmBack=120, LowerArmBack=100, UpperArmFront=60, LowerArmFront=80)


def wheel(name, x, y, radius, connected, break_force, hit, broken, drag=0.3):
    return part(name, (x, y), [
        body(2, angularDrag=drag),
        {"type": "CircleCollider", "radius": radius, "friction": 1.2},
        sprite("Circle", (2 * radius, 2 * radius), WHEEL, 16),
        {"type": "HingeJoint", "connectedBody": connected, "breakForce": break_force},
        sounds(hit, broken),
    ], children=[deco("Rim", (0, 0), "Circle", (radius, radius), STEEL, 17),
                 deco("Spoke", (0, 0), "Rectangle", (1.6 * radius, 0.08), STEEL_DARK, 18)])


def hint(text, height, arrow_at=None):
    """The pull hint of a bow: its text and, optionally, an arrow pointing the way to pull."""
    children = [{"name": "Text", "position": [0, height], "components": [
        {"type": "WorldText", "text": text, "color": "#FFFFFF", "size": 0.42, "sortingOrder": 80}]}]
    if arrow_at:
        children.append({"name": "Arrow", "position": list(arrow_at), "angle": 215, "components": [
            sprite("Polygon", (0, 0), "#FFFFFFC0", 60,
                   points=[[0, -0.06], [0.8, -0.06], [0.8, -0.18], [1.15, 0], [0.8, 0.18], [0.8, 0.06], [0, 0.06]])]})
    return {"name": "Hint", "children": children}


# A bigger charge than a stick of dynamite: faster, larger flames.
BIG_FIRE = {"startSpeedMin": 6, "startSpeedMax": 13, "startSizeMin": 0.35, "startSizeMax": 0.8, "maxParticles": 70}


# ---------------------------------------------------------------- 08 Motorbike

MOTO_HIT, MOTO_BREAK = "motorbike_hit_01", "motorbike_break_01"
MOTO_LIFT = 250
NITRO_KICK = 56     # units per second given to every body of bike and rider
NITRO_AFTER = 1.5   # seconds after the first press
APART_AFTER = 0.5   # seconds after the nitro


def nitro():
    """The nitro shot: a blast low behind the bike that gives bike and rider alike the same kick
    (the impulse counts each body's mass), forwards and up: a jump, not a crash."""
    return {"name": "Nitro", "position": [-1.5, -0.7], "components": [
        {"type": "Animator", "graph": "DynamiteBlast"},
        {"type": "Explosion", "_explosionAnimator": "Motorbike/Frame/Nitro:Animator", "_explosionSoundName": "nitro_01",
         "_explosionRadius": 4, "_explosionForce": NITRO_KICK, "_countObjectMass": True,
         "_applyExplosionMask": EXPLOSION_MASK}],
        "children": blast_children([], 0.9, {"startColor": "#6FC3FF", "coneAngle": 40,
                                             "colorOverLifetime": {"colors": [["#E8F6FF", 0], ["#3A8CFF", 0.5],
                                                                              ["#1A2A5A", 1]],
                                                                   "alphas": [[1, 0], [0, 1]]}})}


def motorbike(pelvis):
    frame_body = "Motorbike/Frame:RigidBody"
    frame_at = (0, 0.74)
    # A long wheelbase and a heavy engine slung low keep the front down when the throttle opens.
    frame = part("Frame", frame_at, [
        body(16),
        # Solid only ahead of the rider's feet; the seat rail behind is drawn.
        {"type": "BoxCollider", "size": [0.9, 0.3], "offset": [0.45, 0], "friction": 0.5},
        sprite("Rectangle", (1.8, 0.22), ORANGE, 15, cornerRadius=0.1),
        # The straps are the bike's, so taking the bike apart in the air lets the rider go.
        holder("Ragdoll/LowerTorso:RigidBody", anchor=(pelvis[0] - frame_at[0], pelvis[1] - frame_at[1]),
               break_force=1600),
        sounds(MOTO_HIT, MOTO_BREAK),
    ], children=[deco("Tank", (0.35, 0.2), "Capsule", (0.7, 0.3), ORANGE_DARK, 14, angle=-6),
                 deco("TankStripe", (0.35, 0.22), "Rectangle", (0.5, 0.06), CREAM, 14),
                 deco("Engine", (0.05, -0.2), "Rectangle", (0.6, 0.36), STEEL_DARK, 14, cornerRadius=0.08),
                 deco("Seat", (-0.45, 0.17), "Capsule", (0.75, 0.14), "#303030", 14),
                 deco("Exhaust", (-0.6, -0.24), "Capsule", (0.9, 0.1), STEEL, 13, angle=8),
                 deco("Fork", (0.85, 0.05), "Rectangle", (0.08, 0.9), STEEL, 13, angle=25),
                 deco("Stem", (0.58, 0.38), "Rectangle", (0.08, 0.6), STEEL, 13, angle=-20),
                 deco("Headlight", (1.05, 0.38), "Circle", (0.18, 0.18), GOLD, 16),
                 nitro()])
    handlebar = part("Handlebar", (0.55, 1.45), [
        body(0.6),
        {"type": "BoxCollider", "size": [0.1, 0.5]},
        sprite("Rectangle", (0.1, 0.5), STEEL_DARK, 13, cornerRadius=0.04),
        # The bars snap off in a hard crash; the rider's hands let go with them.
        {"type": "FixedJoint", "connectedBody": frame_body, "anchor": [0, -0.25], "breakForce": 1500},
        holder("Ragdoll/LowerArmFront:RigidBody", anchor=(0, 0.25), break_force=700),
        sounds(MOTO_HIT, MOTO_BREAK),
        # Without its bars the bike cannot be ridden: the driving ends (also when it comes apart in the air).
        {"type": "VehicleConnectionTester", "OnFixedJointDestroyed": [{"target": ":ControllableVehicle", "op": "ProcessVehicleBrake"}]},
    ], angle=-20, children=[deco("Grip", (0, 0.25), "Capsule", (0.3, 0.08), "#303030", 14)])
    wheels = [wheel("WheelBack", -0.95, 0.45, 0.45, frame_body, 6000, MOTO_HIT, MOTO_BREAK),
              wheel("WheelFront", 1.0, 0.45, 0.45, frame_body, 6000, MOTO_HIT, MOTO_BREAK)]
    return {"name": "Motorbike", "components": [{"type": "JointBreaker"}], "children": [frame, handlebar, *wheels]}


def motorbike_subject(pose_name, pose, pelvis):
    frame_body = "Motorbike/Frame:RigidBody"
    return subject(
        "Motorbike", "Motorbike", pose_name, "TransportPosition", "controllableVehicle", figure_with(pose, pelvis),
        extra_children=[motorbike(pelvis)], pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "ActionInTime", "_timeToAction": NITRO_AFTER,
             "OnTimer": [{"target": "Motorbike/Frame/Nitro:Explosion", "op": "ExplodeSelf"}]},
            # High in the jump the bike comes apart, so rider and bike land each on their own.
            {"type": "ActionInTime", "_timeToAction": NITRO_AFTER + APART_AFTER,
             "OnTimer": [{"target": "Motorbike:JointBreaker", "op": "BreakJoints"}]},
            {"type": "ControllableVehicle", "_leftWheel": "Motorbike/WheelBack", "_rightWheel": "Motorbike/WheelFront",
             "_engineSound": "motorbike_loop_01", "_leftPart": "Motorbike/WheelBack:RigidBody",
             "_rightPart": "Motorbike/WheelFront:RigidBody", "_startMotorSpeed": 300, "_speedMultiplier": 700,
             # Newtons on the rising wheel, above the weight on that axle (about 170 N each).
             "_rotateLeftMultiplier": MOTO_LIFT, "_rotateRightMultiplier": MOTO_LIFT},
        ])


# ---------------------------------------------------------------- 12 Catapult

CAT_HIT, CAT_BREAK = "catapult_hit_01", "catapult_break_01"
PIVOT = (0.7, 1.25)
ARM_LENGTH = 2.6
ARM_STOP = 48


def catapult():
    base_body = "Catapult/Base:RigidBody"
    a = math.radians(180 - ARM_STOP)
    stop = (round(PIVOT[0] + math.cos(a) + 0.15 * math.sin(a), 3), round(PIVOT[1] + math.sin(a) - 0.15 * math.cos(a), 3))
    base = part("Base", (0, 0.32), [
        # Heavy enough to stay put when the arm slams into its stop.
        body(400),
        {"type": "BoxCollider", "size": [2.8, 0.3], "friction": 0.9},
        sprite("Rectangle", (2.8, 0.3), CART_WOOD_DARK, 10, cornerRadius=0.06),
        sounds(CAT_HIT, CAT_BREAK),
    ], children=[deco("WheelBack", (-1.0, -0.12), "Circle", (0.45, 0.45), WHEEL, 11),
                 deco("WheelFront", (1.0, -0.12), "Circle", (0.45, 0.45), WHEEL, 11),
                 deco("Post", (PIVOT[0], 0.5), "Rectangle", (0.22, 0.95), CART_WOOD, 9, cornerRadius=0.05),
                 deco("Brace", (PIVOT[0] - 0.35, 0.42), "Rectangle", (0.12, 0.9), CART_WOOD, 9, angle=-30),
                 # Where the arm stops: the padded post it slams into, one unit up the arm at its stop.
                 deco("Stop", (stop[0], (stop[1] + 0.15) / 2), "Rectangle", (0.16, stop[1] - 0.15), CART_WOOD, 8,
                      cornerRadius=0.05),
                 deco("Pad", (stop[0], stop[1]), "Capsule", (0.34, 0.22), RED, 8, angle=90 - ARM_STOP)])
    # The arm lies back from the pivot; it swings up by ARM_STOP degrees and stops hard, so the
    # bucket lets go moving up and forward at 90 - ARM_STOP degrees above the horizon.
    # Heavy timber, so that the pull swings it at a believable speed rather than flinging it.
    arm = part("Arm", (PIVOT[0] - ARM_LENGTH / 2, PIVOT[1]), [
        body(20),
        {"type": "BoxCollider", "size": [ARM_LENGTH, 0.18], "friction": 0.8},
        sprite("Rectangle", (ARM_LENGTH, 0.18), CART_WOOD, 12, cornerRadius=0.07),
        {"type": "HingeJoint", "connectedBody": base_body, "anchor": [ARM_LENGTH / 2, 0], "useLimits": True,
         "limits": {"min": -2, "max": ARM_STOP}, "breakForce": 90000},
        sounds(CAT_HIT, CAT_BREAK),
    ], tag="DeviceFlying", children=[deco("Axle", (ARM_LENGTH / 2, 0), "Circle", (0.22, 0.22), STEEL_DARK, 13)])
    bucket = part("Bucket", (PIVOT[0] - ARM_LENGTH + 0.2, PIVOT[1] + 0.2), [
        body(10),
        {"type": "BoxCollider", "size": [0.9, 0.16], "friction": 0.9},
        sprite("Rectangle", (0.9, 0.16), CART_WOOD_DARK, 13, cornerRadius=0.06),
        {"type": "FixedJoint", "connectedBody": "Catapult/Arm:RigidBody", "anchor": [0, -0.15], "breakForce": 40000},
        sounds(CAT_HIT, CAT_BREAK),
    ], tag="DeviceFlying", children=[deco("LipBack", (-0.42, 0.14), "Rectangle", (0.1, 0.36), CART_WOOD_DARK, 13),
                                      deco("LipFront", (0.42, 0.14), "Rectangle", (0.1, 0.36), CART_WOOD_DARK, 31)])
    return {"name": "Catapult", "children": [base, arm, bucket]}


def catapult_subject():
    bucket_x, bucket_y = PIVOT[0] - ARM_LENGTH + 0.2, PIVOT[1] + 0.2
    figure = figure_with(TUCKED, (bucket_x - 0.05, bucket_y + 0.37), {
        # Strong enough to ride the swing, not to hold the rider when the arm hits its stop.
        "LowerTorso": [holder("Catapult/Bucket:RigidBody", break_force=5000)],
    })
    grip = {"name": "Grip", "tag": "PressPosition", "layer": "PressZone", "position": [bucket_x, bucket_y + 0.4],
            "components": [{"type": "CircleCollider", "radius": 1.1, "isTrigger": True}]}
    data = subject(
        "Catapult", "Catapult", "Tucked", "TransportPosition", "empty", figure,
        extra_children=[catapult(), grip, hint("Pull down and let go!", 4.0, (bucket_x - 0.9, bucket_y - 0.5))],
        pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "LineRenderer", "useWorldSpace": True, "startWidth": 1, "endWidth": 0.1, "sortingOrder": 70},
            {"type": "Animator", "graph": "SlingshotHint"},
            {"type": "BowShooter", "_rigidbodyToShoot": "Catapult/Bucket:RigidBody", "_textTake": "Hint/Text",
             "_directionArrow": "Hint/Arrow", "_forceMultiplier": 1400, "_shotSound": "catapult_01"},
        ])
    return with_vehicle(data, "Catapult")


# ---------------------------------------------------------------- 09 Balloon

BALLOON_HIT, BALLOON_BREAK = "balloon_hit_01", "rope_snap_01"
BURST_RADIUS = 4.5
BURST_FORCE = 30


def balloon():
    basket_body = "Balloon/Basket:RigidBody"
    flame = {"name": "Burner", "position": [0, -1.75], "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "looping": True, "emissionRate": 45,
         "startLifetimeMin": 0.2, "startLifetimeMax": 0.4, "startSpeedMin": 2, "startSpeedMax": 4,
         "startSizeMin": 0.2, "startSizeMax": 0.4, "startColor": "#FFB347", "coneAngle": 10, "drag": 2,
         "colorOverLifetime": {"colors": [["#FFF2A0", 0], ["#FF7A1E", 0.5], ["#FF3A1E", 1]], "alphas": [[1, 0], [0, 1]]},
         "sizeOverLifetime": [[0, 1], [1, 0.3]], "maxParticles": 40, "sortingOrder": 6}]}
    # Gores that stay inside the envelope's outline: the outer ones shorter. The whole envelope is
    # the "Stick" of a DynamiteBlast: when the ropes go it bursts, flashes and is gone.
    # The envelope's picture draws its gores, crown and mouth over the collider's circle.
    cloth = [deco("Cloth", (0, 0), "Rectangle", (2.9, 3.1), "#FFFFFF", 3, art=art.balloon_envelope(2.9, 3.1)),
             deco("Skirt", (0, -1.5), "Rectangle", (0.9, 0.4), RED_DARK, 5, cornerRadius=0.05),
             deco("RopeBack", (-0.55, -2.5), "Rectangle", (0.04, 2.1), "#5B3A1E", 5, angle=-3),
             deco("RopeFront", (0.55, -2.5), "Rectangle", (0.04, 2.1), "#5B3A1E", 5, angle=3)]
    burst = {"name": "Burst", "components": [{"type": "Animator", "graph": "DynamiteBlast"}],
             "children": blast_children(cloth, 2.4, {"startColor": "#FFD84A", "coneAngle": 180,
                                                     "colorOverLifetime": {"colors": [["#FFF6C0", 0], ["#D9453B", 0.5],
                                                                                      ["#F4E9D0", 1]],
                                                                           "alphas": [[1, 0], [0, 1]]}},
                                        stick_shown=True)}
    envelope = part("Envelope", (0, 4.25), [
        # Nearly weightless: hot air holds it up, the burner lifts it.
        body(2.5, gravityScale=0.15, drag=0.3),
        {"type": "CircleCollider", "radius": 1.45, "friction": 0.3, "bounciness": 0.3},
        {"type": "FixedJoint", "connectedBody": basket_body, "anchor": [0, -1.7], "breakForce": 12000},
        {"type": "JetpackConnectionTester"},
        # The burst slams the basket down and jolts the rider hard enough to break bones.
        {"type": "JetpackExplosion", "_jetpackConnectionTester": "Balloon/Envelope:JetpackConnectionTester",
         "_timeAfterDisconnectionToExplode": 0.15, "_explosionAnimator": "Balloon/Envelope/Burst:Animator",
         "_explosionSoundName": "balloon_pop_01", "_explosionRadius": BURST_RADIUS, "_explosionForce": BURST_FORCE,
         "_minDamage": 13, "_maxDamage": 17, "_applyExplosionMask": EXPLOSION_MASK},
        sounds(BALLOON_HIT, BALLOON_BREAK),
    ], tag="DeviceFlying", children=[burst, flame])
    # A flying basket is no ground: the rider is in the air the whole trip, and lands in it as hard
    # as on the ground.
    basket = part("Basket", (0, 0.12), [
        body(5),
        {"type": "BoxCollider", "size": [1.3, 0.2], "friction": 0.9},
        sprite("Rectangle", (1.3, 0.2), WICKER, 19, cornerRadius=0.05),
        sounds(BALLOON_HIT, BALLOON_BREAK),
    ], tag="DeviceFlying", children=[deco("Front", (0, 0.35), "Rectangle", (1.3, 0.6), "#FFFFFF", 30, art=art.wicker(1.3, 0.6)),
                 deco("Rim", (0, 0.66), "Capsule", (1.4, 0.12), "#8A5528", 31)])
    return {"name": "Balloon", "components": [{"type": "JointBreaker"}], "children": [envelope, basket]}


def balloon_subject(pose_name, pose, pelvis):
    basket_body = "Balloon/Basket:RigidBody"
    figure = figure_with(pose, pelvis, {
        "LowerTorso": [holder(basket_body, break_force=30000)],
    })
    data = subject(
        "Balloon", "Balloon", pose_name, "TransportPosition", "joystick", figure,
        extra_children=[balloon()], pusher=no_push(),
        root_extra=[
            {"type": "RagdollJointTuner"},
            # The ropes give way a while after take-off, wherever the balloon is by then.
            {"type": "ActionInTime", "_timeToAction": 3,
             "OnTimer": [{"target": "Balloon:JointBreaker", "op": "BreakJoints"}]},
            # All the lift at the envelope: pulled from above, the balloon hangs upright like a
            # pendulum instead of flipping over its basket.
            {"type": "RocketEngine", "_forcePoints": ["Balloon/Envelope:RigidBody"],
             "_jetpackConnectionTester": "Balloon/Envelope:JetpackConnectionTester",
             "_particleEngineSmoke": "Balloon/Envelope/Burner:ParticleSystem",
             "_forceMultilplier": 90, "_timeFuel": 3, "_compensateGravity": True, "_compensateAmount": 10,
             "_engineSound": "burner_loop_01", "_startVolume": 0.8},
        ])
    return with_vehicle(data, "Balloon")


# ---------------------------------------------------------------- 11 Powder keg

KEG_HIT = "keg_hit_01"


def keg_blast():
    """One pooled charge: a little keg that flashes and is gone (the DynamiteBlast animation)."""
    stick = [deco("Keg", (0, 0), "Capsule", (0.42, 0.5), CART_WOOD, 50),
             deco("Hoop", (0, 0), "Rectangle", (0.44, 0.07), STEEL_DARK, 51),
             deco("Spark", (0, 0.3), "Circle", (0.14, 0.14), GOLD, 51)]
    return {"name": "KegBlast", "components": [{"type": "Animator", "graph": "DynamiteBlast"}],
            "children": blast_children(stick, 1.2, BIG_FIRE,
                                       {"startSizeMin": 0.8, "startSizeMax": 1.5, "shapeRadius": 0.5,
                                        "sizeOverLifetime": [[0, 0.6], [1, 1.5]]})}


def keg():
    hoops = [deco("Hoop%d" % i, (0, y), "Rectangle", (1.02, 0.09), STEEL_DARK, 11) for i, y in enumerate((-0.35, 0.35))]
    staves = [deco("Stave%d" % i, (x, 0), "Rectangle", (0.04, 1.0), CART_WOOD_DARK, 11) for i, x in
              enumerate((-0.25, 0, 0.25))]
    return part("Keg", (0, 0.55), [
        body(7),
        {"type": "CapsuleCollider", "size": [1.0, 1.1], "direction": "Vertical", "friction": 0.7},
        sprite("Capsule", (1.0, 1.1), CART_WOOD, 10),
        sounds(KEG_HIT),
    ], children=[*staves, *hoops,
                 deco("Label", (0, 0), "Circle", (0.42, 0.42), CREAM, 12),
                 deco("Mark", (0, 0), "Polygon", (0, 0), RED, 13,
                      points=[[-0.1, -0.12], [0.1, -0.12], [0.12, 0.0], [0.0, 0.14], [-0.12, 0.0]]),
                 deco("Fuse", (0.15, 0.62), "Rectangle", (0.05, 0.28), "#303030", 11, angle=-25)])


def keg_subject(pose_name, pose, pelvis):
    figure = figure_with(pose, pelvis, {"LowerTorso": [holder("Keg:RigidBody", break_force=1200)]})
    return tap_subject("PowderKeg", "Powder keg", pose_name, figure, keg(), "Click around the keg: 8 charges", 3.5, {
        "_templateExplosion": "Subjects/11/Parts/KegBlast", "_explosionsAmount": 8,
        "_explosionSoundName": "keg_blast_01", "_explosionRadius": 7, "_explosionForce": 24,
        "_minDamage": 13, "_maxDamage": 20, "_countObjectMass": True})


# ---------------------------------------------------------------- 10 Rocket

ROCKET_HIT, ROCKET_BREAK = "rocket_hit_01", "rocket_break_01"
ROCKET_TILT = -30   # the rocket leans this far forward of upright on its stand


RIDER_ALONG, RIDER_OUT = -0.15, 0.6
# As with the cart: rider (stiffened) pushed at two parts, rocket (hull and fins, half the rider's
# weight) at its hull, so both leave at the same speed and the hull does not strike the rider.
ROCKET_HULL_MASS = 5.45
ROCKET_PUSH = 12000


def rocket():
    body_path = "Rocket/Body:RigidBody"
    flame = {"name": "Flame", "position": [0, -1.55], "angle": 180, "components": [
        {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 30,
         "startLifetimeMin": 0.15, "startLifetimeMax": 0.35, "startSpeedMin": 2, "startSpeedMax": 4,
         "startSizeMin": 0.2, "startSizeMax": 0.45, "startColor": "#FFB347", "coneAngle": 14, "drag": 2,
         "colorOverLifetime": {"colors": [["#FFF2A0", 0], ["#FF7A1E", 0.4], ["#7A7A7A", 1]], "alphas": [[1, 0], [0, 1]]},
         "sizeOverLifetime": [[0, 0.6], [1, 1.6]], "maxParticles": 50, "sortingOrder": 8}]}
    # The warhead is an explosion of its own: the timer sets it off; the DynamiteBlast animation
    # hides the nose cone ("Stick") as the flash grows.
    warhead = {"name": "Warhead", "position": [0, 1.45], "components": [
        {"type": "Animator", "graph": "DynamiteBlast"},
        {"type": "Explosion", "_explosionAnimator": "Rocket/Body/Warhead:Animator",
         "_explosionSoundName": "rocket_blast_01", "_explosionRadius": 4.5, "_explosionForce": 20, "_countObjectMass": True,
         "_minDamage": 15, "_maxDamage": 24, "_applyExplosionMask": EXPLOSION_MASK}],
        "children": blast_children([deco("Nose", (0, 0.1), "Polygon", (0, 0), RED, 14,
                                         points=[[-0.36, -0.2], [0.36, -0.2], [0.2, 0.2], [0, 0.5], [-0.2, 0.2]])],
                                   1.4, BIG_FIRE, stick_shown=True)}
    # A rocket in flight is no ground, so riding it is air time, and the warhead's blast may break
    # the bones of a rider still strapped on.
    hull = part("Body", (0, 1.75), [
        body(ROCKET_HULL_MASS),
        {"type": "CapsuleCollider", "size": [0.72, 3.0], "direction": "Vertical", "friction": 0.5},
        sprite("Capsule", (0.72, 3.0), CREAM, 12),
        # The straps are the rocket's: when it flies apart the rider goes free.
        holder("Ragdoll/LowerTorso:RigidBody", anchor=(-RIDER_OUT, RIDER_ALONG), break_force=30000),
        holder("Ragdoll/LowerArmFront:RigidBody", anchor=(-RIDER_OUT + 0.05, 0.9), break_force=30000),
        sounds(ROCKET_HIT, ROCKET_BREAK),
    ], tag="DeviceFlying", angle=ROCKET_TILT, children=[
        deco("Band", (0, 0.5), "Rectangle", (0.72, 0.14), RED, 13),
        deco("Window", (0, 0.85), "Circle", (0.3, 0.3), "#3A6EA5", 13),
        deco("WindowRim", (0, 0.85), "Circle", (0.38, 0.38), STEEL_DARK, 12),
        deco("Nozzle", (0, -1.55), "Polygon", (0, 0), STEEL_DARK, 11,
             points=[[-0.22, 0.12], [0.22, 0.12], [0.3, -0.18], [-0.3, -0.18]]),
        warhead, flame])
    fins = []
    for name, side in (("FinBack", -1), ("FinFront", 1)):
        fins.append(part(name, (0, 1.75), [
            body(0.7),
            {"type": "BoxCollider", "size": [0.32, 0.5], "offset": [side * 0.53, -1.35], "friction": 0.6},
            sprite("Polygon", (0, 0), RED_DARK, 11,
                   points=[[side * 0.36, -1.0], [side * 0.36, -1.6], [side * 0.7, -1.65], [side * 0.7, -1.3]]),
            {"type": "FixedJoint", "connectedBody": body_path, "anchor": [side * 0.36, -1.3], "breakForce": 20000},
            sounds(ROCKET_HIT, ROCKET_BREAK),
        ], tag="DeviceFlying", angle=ROCKET_TILT))
    stand = {"name": "Stand", "children": [
        deco("Leg", (0.55, 0.45), "Rectangle", (0.14, 0.9), STEEL_DARK, 9, angle=-10),
        deco("Foot", (0.2, 0.05), "Rectangle", (1.6, 0.1), STEEL_DARK, 9)]}
    firepoint = {"name": "Firepoint", "position": [0.3, 2.6], "angle": ROCKET_TILT}
    arrow = {"name": "DirectionArrow", "active": False, "position": [0.9, 3.2], "angle": 90 + ROCKET_TILT,
             "components": [sprite("Polygon", (0, 0), "#FFFFFFC0", 60,
                                   points=[[0, -0.06], [1.1, -0.06], [1.1, -0.18], [1.5, 0], [1.1, 0.18], [1.1, 0.06],
                                           [0, 0.06]])]}
    return {"name": "Rocket", "components": [{"type": "JointBreaker"}],
            "children": [hull, *fins, stand, firepoint]}, arrow


def rocket_subject():
    craft, arrow = rocket()
    # The rider lies on the rocket's back, strapped to the hull: the pelvis a little below the
    # middle of the hull, one hull radius and a torso's half width out from its axis.
    along, out = RIDER_ALONG, RIDER_OUT
    up, back = (math.sin(math.radians(-ROCKET_TILT)), math.cos(math.radians(ROCKET_TILT))), \
        (-math.cos(math.radians(ROCKET_TILT)), math.sin(math.radians(-ROCKET_TILT)))
    pelvis = (up[0] * along + back[0] * out, 1.75 + up[1] * along + back[1] * out)
    figure = figure_with(CLINGING, pelvis)
    data = subject(
        "Rocket", "Rocket", "Clinging", "TransportPosition", "fireButton", figure,
        extra_children=[craft, arrow],
        pusher={"firepoint": "Rocket/Firepoint", "_directionArrow": "DirectionArrow",
                "_partsForPushing": ["Rocket/Body:RigidBody", "Ragdoll/LowerTorso:RigidBody", "Ragdoll/UpperTorso:RigidBody"],
                "_forceMultiplier": ROCKET_PUSH},
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "RagdollJointBlocker", "_jointsBlockTime": 0.3},
            {"type": "RotateVehicle", "startRotationSpeed": 6},
            {"type": "CameraDistance", "_startOrthographicSize": 7.5},
            {"type": "ActionInTime", "_timeToAction": 1.1,
             "OnTimer": [{"target": "Rocket/Body/Warhead:Explosion", "op": "ExplodeSelf"},
                         {"target": "Rocket:JointBreaker", "op": "BreakJoints"}]},
        ])
    return with_vehicle(data, "Rocket")


def main():
    write_catalogue(0, 12, [
        ("Subjects/00/00_Standing.json", figure_subject()),
        cart_subject("Subjects/01/00_Sitting.json", "Sitting", SITTING, (-0.55, 0.8)),
        cart_subject("Subjects/01/01_Kneeling.json", "Kneeling", KNEELING, (-0.1, 1.14), KNEEL_PUSH),
        ("Subjects/02/00_Driving.json", buggy_subject("Driving", DRIVING, (-0.45, 1.02))),
        ("Subjects/02/01_Hunched.json", buggy_subject("Hunched", HUNCHED, (-0.4, 1.02))),
        ("Subjects/03/00_Standing.json", jetpack_subject("Standing", STANDING, (0, 0.92))),
        ("Subjects/03/01_Kneeling.json", jetpack_subject("Kneeling", KNEELING, (0, 0.5))),
        ("Subjects/04/00_Crouching.json", slingshot_subject()),
        ("Subjects/05/00_Sitting.json", dynamite_subject("Sitting", SITTING, (0.2, 1.07))),
        ("Subjects/05/01_Crouching.json", dynamite_subject("Crouching", CROUCH, (-0.1, 1.2))),
        ("Subjects/05/Parts/DynamiteBlast.json", dynamite_blast()),
        ("Subjects/06/00_Standing.json", saucer_subject()),
        ("Subjects/07/00_Kneeling.json", spinner_subject()),
        ("Subjects/08/00_Riding.json", motorbike_subject("Riding", RIDING, (-0.42, 1.2))),
        ("Subjects/08/01_Standing.json", motorbike_subject("Standing", PEGS, (-0.12, 1.6))),
        ("Subjects/09/00_Standing.json", balloon_subject("Standing", LEANING, (0, 1.18))),
        ("Subjects/09/01_Crouching.json", balloon_subject("Crouching", CROUCH, (0, 0.48))),
        ("Subjects/10/00_Clinging.json", rocket_subject()),
        ("Subjects/11/00_Sitting.json", keg_subject("Sitting", SITTING, (0.2, 1.34))),
        ("Subjects/11/01_Cheering.json", keg_subject("Cheering", CHEERING, (0.2, 1.34))),
        ("Subjects/11/Parts/KegBlast.json", keg_blast()),
        ("Subjects/12/00_Tucked.json", catapult_subject()),
    ])


if __name__ == "__main__":
    main()
