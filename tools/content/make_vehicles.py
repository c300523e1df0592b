#!/usr/bin/env python3
"""Writes the vehicles that launch or move themselves, each as the templates of one catalogue folder:

    02 Buggy      driven with the four hold buttons (ControllableVehicle); driving or hunched
    03 Jetpack    thrust with the joystick (RocketEngine, JetpackConnectionTester, JetpackExplosion);
                  standing or kneeling
    04 Slingshot  pulled and let go (BowShooter)
    05 Dynamite   blown away by taps (DynamiteClicker; its charge is Subjects/05/Parts/DynamiteBlast);
                  sitting or crouching on the crate
    06 Saucer     fire button; teleports the figure (Teleport)
    07 Spinner    fire button; spins, then flies apart after 2 s (RotateVehicle, CameraDistance,
                  ActionInTime with a JointBreaker)

The figure, the subject root and the colours come from make_content.py, so every pose has the same
parts and hinge order as the reference figure.

    python3 tools/content/make_vehicles.py     # rewrites assets/Resources/Subjects/02 to 07
"""

import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_content import (  # noqa: E402  (the path above first)
    CART_WOOD, CART_WOOD_DARK, ROOT, SITTING, KNEELING, STANDING, WHEEL, build_figure, subject, write)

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


def holder(target, anchor=(0, 0), break_force=1500):
    """A distance joint that keeps a figure's part near a vehicle body (it only stops it going far)."""
    return {"type": "DistanceJoint", "connectedBody": target, "anchor": list(anchor), "breakForce": break_force,
            "maxDistanceOnly": True}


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
        write(path, data)


def no_push():
    return {"_partsForPushing": [], "_forceMultiplier": 0}


# ---------------------------------------------------------------- 02 Buggy

DRIVING = dict(SITTING, UpperTorso=100, Head=95, UpperArmBack=-15, LowerArmBack=5, UpperArmFront=-10,
               LowerArmFront=8, UpperLegBack=6, LowerLegBack=-28, UpperLegFront=4, LowerLegFront=-25)
# Bent low over the wheel, racing: the weight forward keeps the nose down.
HUNCHED = dict(DRIVING, LowerTorso=82, UpperTorso=48, Head=58, UpperArmBack=-40, LowerArmBack=-20,
               UpperArmFront=-35, LowerArmFront=-15)
BUGGY_HIT, BUGGY_BREAK = "buggy_hit_01", "buggy_break_01"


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
             # Any harder and the buggy rears up and flips over backwards.
             "_rightPart": "Buggy/WheelFront:RigidBody", "_startMotorSpeed": 300, "_speedMultiplier": 520,
             "_rotateLeftMultiplier": 170, "_rotateRightMultiplier": 170},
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
         "_explosionForce": 13, "_minDamage": 9, "_maxDamage": 14, "_applyExplosionMask": EXPLOSION_MASK},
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
             # Sideways thrust a quarter of the upward one: enough to steer, not to leave the level.
             "_forceMultilplier": 4.6, "_timeFuel": 2.5, "_compensateGravity": True, "_compensateAmount": 4,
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
    pouch = part("Pouch", (0, 2.1), [
        body(4),
        {"type": "BoxCollider", "size": [0.8, 0.18], "friction": 0.8},
        sprite("Rectangle", (0.8, 0.18), "#5B3A1E", 29, cornerRadius=0.08),
        sounds("slingshot_hit_01"),
    ], tag="DeviceFlying")
    grip = {"name": "Grip", "tag": "PressPosition", "layer": "PressZone", "position": [0, 2.35], "components": [
        {"type": "CircleCollider", "radius": 1.1, "isTrigger": True}]}
    return frame, pouch, grip


def slingshot_subject():
    frame, pouch, grip = slingshot()
    figure = figure_with(CROUCH, (-0.12, 2.28), {
        "LowerTorso": [holder("Pouch:RigidBody", break_force=60000)],
        "UpperTorso": [holder("Pouch:RigidBody", anchor=(0, 0.2), break_force=30000)],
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
            {"type": "LineRenderer", "useWorldSpace": True, "startWidth": 1, "endWidth": 0.1, "sortingOrder": 70},
            {"type": "Animator", "graph": "SlingshotHint"},
            {"type": "BowShooter", "_rigidbodyToShoot": "Pouch:RigidBody", "_textTake": "Hint/Text",
             "_directionArrow": "Hint/Arrow", "_forceMultiplier": 45, "_shotSound": "bow_01"},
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
    return tap_subject("Dynamite", "Dynamite", pose_name, figure, crate(), "Tap near the crate: 3 charges", 3.3, {
        "_templateExplosion": "Subjects/05/Parts/DynamiteBlast", "_explosionsAmount": 3,
        "_explosionSoundName": "dynamite_01", "_explosionRadius": 4.5, "_explosionForce": 32,
        "_minDamage": 4, "_maxDamage": 10})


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
        root_extra=[{"type": "Teleport", "_ufoAnimator": "Saucer:Animator", "_basePushForce": 42,
                     "_baseRotationForce": 2}])
    return with_vehicle(data, "Saucer")


# ---------------------------------------------------------------- 07 Spinner

def spinner():
    wheel_body = "Spinner/Wheel:RigidBody"
    wheel = part("Wheel", (0, 1.0), [
        body(5),
        {"type": "CircleCollider", "radius": 1.0, "friction": 0.9},
        sprite("Circle", (2.0, 2.0), "#3A6EA5", 8),
        {"type": "Animator", "graph": "SpinnerLights"},
        sounds("spinner_hit_01", "whoosh_01"),
    ], children=[deco("Inner", (0, 0), "Circle", (1.6, 1.6), "#5B8FC7", 9),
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
        holder("Ragdoll/LowerTorso:RigidBody", anchor=(0.1, 0.1), break_force=30000),
        holder("Ragdoll/UpperTorso:RigidBody", anchor=(0.1, 0.1), break_force=30000),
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
        pusher={"firepoint": "Spinner/Firepoint", "_partsForPushing": ["Spinner/Wheel:RigidBody"],
                "_forceMultiplier": 2600},
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "RotateVehicle", "startRotationSpeed": 450},
            {"type": "CameraDistance", "_startOrthographicSize": 5.2},
            {"type": "ActionInTime", "_timeToAction": 2,
             "OnTimer": [{"target": "Spinner:JointBreaker", "op": "BreakJoints"}]},
        ])
    return with_vehicle(data, "Spinner")


def main():
    write_catalogue(2, 7, [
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
    ])


if __name__ == "__main__":
    main()
