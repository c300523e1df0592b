#!/usr/bin/env python3
"""Writes the upper end of the vehicle catalogue, each as the templates of one catalogue folder:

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

Shared pieces (the figure, the subject root, the part helpers and the palette) come from
make_content.py and make_vehicles.py, so every pose has the parts and hinge order of the reference.

    python3 tools/content/make_more_vehicles.py     # rewrites assets/Resources/Subjects/08 to 12
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_content import (  # noqa: E402  (the path above first)
    CART_WOOD, CART_WOOD_DARK, SITTING, STANDING, WHEEL, subject)
from make_vehicles import (  # noqa: E402
    CROUCH, EXPLOSION_MASK, GOLD, RED, RED_DARK, STEEL, STEEL_DARK, body, deco, figure_with, holder, no_push,
    blast_children, part, sounds, sprite, tap_subject, with_vehicle, write_catalogue)

ORANGE = "#F08A24"
ORANGE_DARK = "#C46A14"
CREAM = "#F4E9D0"
WICKER = "#C9955A"

# Bone directions in degrees (0 = +x, 90 = up), as in make_content.py.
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
NITRO_KICK = 46     # units per second given to every body of bike and rider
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
             "_rotateLeftMultiplier": 150, "_rotateRightMultiplier": 150},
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
        "LowerTorso": [holder("Catapult/Bucket:RigidBody", break_force=2600)],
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
             "_directionArrow": "Hint/Arrow", "_forceMultiplier": 340, "_shotSound": "catapult_01"},
        ])
    return with_vehicle(data, "Catapult")


# ---------------------------------------------------------------- 09 Balloon

BALLOON_HIT, BALLOON_BREAK = "balloon_hit_01", "rope_snap_01"
BURST_RADIUS = 4.5
BURST_FORCE = 12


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
    gores = [deco("Gore%d" % i, (x, 0), "Capsule", (w, h), c, 4)
             for i, (x, w, h, c) in enumerate(((-0.85, 0.42, 2.0, RED), (0, 0.6, 3.0, CREAM), (0.85, 0.42, 2.0, RED)))]
    cloth = [deco("Cloth", (0, 0), "Circle", (2.9, 3.1), GOLD, 3), *gores,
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
    ], tag="DeviceFlying", children=[deco("Front", (0, 0.35), "Rectangle", (1.3, 0.6), WICKER, 30, cornerRadius=0.08),
                 deco("Rim", (0, 0.66), "Capsule", (1.4, 0.12), "#8A5528", 31),
                 deco("Weave", (0, 0.35), "Rectangle", (1.3, 0.06), "#8A5528", 31)])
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
            # Two shares of the lift at the envelope, one at the basket: pulled from above, the
            # balloon hangs upright like a pendulum instead of flipping over its basket.
            {"type": "RocketEngine", "_forcePoints": ["Balloon/Envelope:RigidBody", "Balloon/Envelope:RigidBody",
                                                      "Balloon/Basket:RigidBody"],
             "_jetpackConnectionTester": "Balloon/Envelope:JetpackConnectionTester",
             "_particleEngineSmoke": "Balloon/Envelope/Burner:ParticleSystem",
             "_forceMultilplier": 11, "_timeFuel": 3, "_compensateGravity": True, "_compensateAmount": 10,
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
    return tap_subject("PowderKeg", "Powder keg", pose_name, figure, keg(), "Tap around the keg: 8 charges", 3.5, {
        "_templateExplosion": "Subjects/11/Parts/KegBlast", "_explosionsAmount": 8,
        "_explosionSoundName": "keg_blast_01", "_explosionRadius": 7, "_explosionForce": 14,
        "_minDamage": 13, "_maxDamage": 20, "_countObjectMass": True})


# ---------------------------------------------------------------- 10 Rocket

ROCKET_HIT, ROCKET_BREAK = "rocket_hit_01", "rocket_break_01"
ROCKET_TILT = -30   # the rocket leans this far forward of upright on its stand


RIDER_ALONG, RIDER_OUT = -0.15, 0.6   # the rider's pelvis in the hull's axes: along it, and out behind it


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
         "_explosionSoundName": "rocket_blast_01", "_explosionRadius": 4.5, "_explosionForce": 14, "_countObjectMass": True,
         "_minDamage": 15, "_maxDamage": 24, "_applyExplosionMask": EXPLOSION_MASK}],
        "children": blast_children([deco("Nose", (0, 0.1), "Polygon", (0, 0), RED, 14,
                                         points=[[-0.36, -0.2], [0.36, -0.2], [0.2, 0.2], [0, 0.5], [-0.2, 0.2]])],
                                   1.4, BIG_FIRE, stick_shown=True)}
    # A rocket in flight is no ground, so riding it is air time, and the warhead's blast may break
    # the bones of a rider still strapped on.
    hull = part("Body", (0, 1.75), [
        body(9),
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
                "_partsForPushing": ["Rocket/Body:RigidBody", "Ragdoll/LowerTorso:RigidBody"],
                "_forceMultiplier": 28500},
        root_extra=[
            {"type": "RagdollJointTuner"},
            {"type": "RotateVehicle", "startRotationSpeed": 6},
            {"type": "CameraDistance", "_startOrthographicSize": 7.5},
            {"type": "ActionInTime", "_timeToAction": 1.1,
             "OnTimer": [{"target": "Rocket/Body/Warhead:Explosion", "op": "ExplodeSelf"},
                         {"target": "Rocket:JointBreaker", "op": "BreakJoints"}]},
        ])
    return with_vehicle(data, "Rocket")


def main():
    write_catalogue(8, 12, [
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
