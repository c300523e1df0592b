#!/usr/bin/env python3
"""Tunes the pay per event against recorded pushes.

`record` plays every level, vehicle and pose with `hurtle simulate --json` (the same pushes the
campaign plays for the same --pushes, --charge and --seed) and keeps each push's events: the
counts, and the speed bonus of its hits and fractures (what they paid beyond their base price).
`plan` prices those events with other pay values, without playing again, and prints what
`hurtle simulate --campaign` would: the median pay per pair, the rank correlation of vehicle price
and pay per level, and the purchases.

    tools/economy.py record --hurtle build/app/hurtle --seed 1 --out build/economy/seed1 [--levels 3,4]
    tools/economy.py plan build/economy/seed1 [--hit 2 --fracture 18 --air 15 --flip 3 --vbrk 2]
    tools/economy.py coverage build/economy/seed1

The prices of the events the pushes were played with are read from assets/scenes/Game.json; the
catalogue's prices from the game's defaults (the campaign's --json output gives them too).
"""

import argparse
import json
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POSES = [1, 2, 2, 2, 1, 2, 1, 1, 2, 2, 1, 2, 1]
LEVEL_PRICES = [0, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 102400, 204800]
VEHICLE_PRICES = [0, 100, 200, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 76800, 153600]
KEYS = ("hit", "fracture", "air", "flip", "vbrk")


def scene_prices():
    with open(os.path.join(ROOT, "assets", "scenes", "Game.json"), encoding="utf-8") as f:
        scene = json.load(f)
    gm = next(c for o in scene["children"] if o["name"] == "GameManager" for c in o["components"]
              if c["type"] == "GameManager")
    return dict(zip(KEYS, (gm["PriceForStrongHit"], gm["PriceForBoneBreaking"], gm["PriceForAirtime"],
                           gm["PriceForFlip"], gm["PriceForVehicleBreaking"])))


def events(push, paid):
    """A push's events, free of the prices it was paid with."""
    c = push["coins"]
    return {"hits": push["hits"], "hitBonus": c["hits"] - paid["hit"] * push["hits"],
            "fractures": push["fractures"], "fractureBonus": c["fractures"] - paid["fracture"] * push["fractures"],
            "airSeconds": c["airtime"] // paid["air"] if paid["air"] else int(push["airtime"]),
            "flips": c["flips"] // paid["flip"] if paid["flip"] else push["flips"],
            "vbrk": push["vehicleBreakings"], "itemsMet": push["itemsMet"]}


def record(a):
    paid = scene_prices()
    levels = [int(x) for x in a.levels.split(",")] if a.levels else range(len(LEVEL_PRICES))
    os.makedirs(a.out, exist_ok=True)
    for level in levels:
        rows = {}
        for vehicle, poses in enumerate(POSES):
            if a.vehicles and vehicle not in a.vehicles:
                continue
            for pose in range(poses):
                out = subprocess.run([a.hurtle, "simulate", "--level", str(level), "--vehicle", str(vehicle),
                                      "--pose", str(pose), "--pushes", str(a.pushes), "--charge", a.charge,
                                      "--seed", str(a.seed), "--jobs", str(a.jobs), "--json"],
                                     check=True, capture_output=True, text=True).stdout
                d = json.loads(out)
                rows["%d/%d" % (vehicle, pose)] = {"items": d["items"],
                                                   "pushes": [events(p, paid) for p in d["pushes"]]}
        with open(os.path.join(a.out, "level%02d.json" % level), "w", encoding="utf-8") as f:
            json.dump(rows, f)
        print("level", level, "recorded", file=sys.stderr)


def median(values):
    v = sorted(values)
    n = len(v)
    return 0 if n == 0 else (v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2)


def pay(e, p):
    return (p["hit"] * e["hits"] + e["hitBonus"] + p["fracture"] * e["fractures"] + e["fractureBonus"]
            + p["air"] * e["airSeconds"] + p["flip"] * e["flips"] + p["vbrk"] * e["vbrk"])


def table(folder, p):
    t = []
    for level in range(len(LEVEL_PRICES)):
        with open(os.path.join(folder, "level%02d.json" % level), encoding="utf-8") as f:
            rows = json.load(f)
        line = []
        for vehicle, poses in enumerate(POSES):
            best = None
            for pose in range(poses):
                m = median([pay(e, p) for e in rows["%d/%d" % (vehicle, pose)]["pushes"]])
                best = m if best is None or m > best else best
            line.append(best)
        t.append(line)
    return t


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    r = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            r[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return r


def spearman(xs, ys):
    a, b = ranks(xs), ranks(ys)
    ma, mb = sum(a) / len(a), sum(b) / len(b)
    sab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    saa = sum((x - ma) ** 2 for x in a)
    sbb = sum((y - mb) ** 2 for y in b)
    return sab / math.sqrt(saa * sbb) if saa > 0 and sbb > 0 else 0


def plan(t):
    lo, vo = [False] * len(LEVEL_PRICES), [False] * len(VEHICLE_PRICES)
    lo[0] = vo[0] = True
    balance, steps = 0.0, []
    while True:
        cands = [(pr, 0, i) for i, pr in enumerate(LEVEL_PRICES) if not lo[i]] + \
                [(pr, 1, i) for i, pr in enumerate(VEHICLE_PRICES) if not vo[i]]
        if not cands:
            break
        price, kind, index = min(cands)
        best, pair = -1, None
        for l in range(len(LEVEL_PRICES)):
            for v in range(len(VEHICLE_PRICES)):
                if lo[l] and vo[v] and t[l][v] > best:
                    best, pair = t[l][v], (l, v)
        pushes = 0
        if balance < price:
            if best <= 0:
                return steps, False
            pushes = math.ceil((price - balance) / best - 1e-9)
            balance += pushes * best
        balance -= price
        (lo if kind == 0 else vo)[index] = True
        steps.append(("level" if kind == 0 else "vehicle", index, price, pushes, pair, best))
    return steps, True


def show(folder, p, quiet=False):
    t = table(folder, p)
    rising = 0
    if not quiet:
        print("level " + " ".join("%6s" % ("v%d" % v) for v in range(len(VEHICLE_PRICES))) + "   rank")
    for l, line in enumerate(t):
        r = spearman(VEHICLE_PRICES, line)
        rising += r >= 0.6
        if not quiet:
            print("%5d " % l + " ".join("%6.0f" % x for x in line) + "  %5.2f" % r)
    steps, complete = plan(t)
    total = sum(s[3] for s in steps)
    longest = max(s[3] for s in steps) if steps else 0
    if not quiet:
        for n, s in enumerate(steps, 1):
            print("%3d %-7s %2d %6d %4d  played %d/%d at %.0f" % (n, s[0], s[1], s[2], s[3], s[4][0], s[4][1], s[5]))
    print("prices %s: total %d, longest %d, rising on %d levels%s" % (
        p, total, longest, rising, "" if complete else ", stalls"))
    return total, longest, rising


def coverage(folder):
    """Per level, the items met in fewer than a quarter of the pushes both with the figure and
    with the vehicle (and pose) that, beside the figure, leaves the fewest such items."""
    under_all = 0
    for level in range(len(LEVEL_PRICES)):
        with open(os.path.join(folder, "level%02d.json" % level), encoding="utf-8") as f:
            rows = json.load(f)

        def shares(key):
            pushes = rows[key]["pushes"]
            met = [0] * len(rows[key]["items"])
            for p in pushes:
                for i in p["itemsMet"]:
                    met[i] += 1
            return [m / len(pushes) for m in met]
        items = rows["0/0"]["items"]
        figure = shares("0/0")
        best = None
        for key in rows:
            if key == "0/0":
                continue
            other = shares(key)
            under = [items[i] for i in range(len(items)) if figure[i] < 0.25 and other[i] < 0.25]
            if best is None or len(under) < len(best[1]):
                best = (key, under)
        under_all += len(best[1])
        print("level %2d: figure and vehicle/pose %s: %d of %d items below a quarter %s" % (
            level, best[0], len(best[1]), len(items), " ".join(best[1])))
    print("items below a quarter in all:", under_all)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    r = sub.add_parser("record")
    r.add_argument("--hurtle", default=os.path.join(ROOT, "build", "app", "hurtle"))
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--pushes", type=int, default=12)
    r.add_argument("--charge", default="0..1")
    r.add_argument("--jobs", type=int, default=6)
    r.add_argument("--levels", default="")
    r.add_argument("--vehicles", default="", help="only these vehicles (the level files then hold only them)")
    r.add_argument("--out", required=True)
    cv = sub.add_parser("coverage")
    cv.add_argument("folder")
    pl = sub.add_parser("plan")
    pl.add_argument("folders", nargs="+")
    for k, v in scene_prices().items():
        pl.add_argument("--" + k, type=int, default=v)
    a = ap.parse_args()
    if a.cmd == "record":
        a.vehicles = [int(x) for x in a.vehicles.split(",")] if a.vehicles else []
        record(a)
    elif a.cmd == "coverage":
        coverage(a.folder)
    else:
        p = {k: getattr(a, k) for k in KEYS}
        for folder in a.folders:
            show(folder, p)


if __name__ == "__main__":
    main()
