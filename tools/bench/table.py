#!/usr/bin/env python3
"""Prints the benchmark figures beside their goals, from the JSON files tools/bench.sh wrote.

    python3 tools/bench/table.py build-bench/bench-results
"""

import json
import os
import re
import statistics
import sys


def load(folder, name):
    path = os.path.join(folder, name + ".json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]


def load_figures(folder, name):
    """The plain JSON object a measuring script wrote (empty when it did not run)."""
    path = os.path.join(folder, name + ".json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def pick(runs, prefix):
    found = [r for r in runs if r["name"].startswith(prefix) and not r.get("error_occurred")]
    return found


def median(runs, key):
    values = [r[key] for r in runs if key in r]
    return statistics.median(values) if values else None


def per_unit(run, unit):
    """A run's real time converted to `unit` (ns, us, ms, s)."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return run["real_time"] * scale[run["time_unit"]] / scale[unit]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build-bench/bench-results"
    rows = []

    def row(figure, value, goal, met):
        rows.append((figure, value, goal, "yes" if met is True else "NO" if met is False else "-"))

    level = load(folder, "level_bench")
    layer, bare = pick(level, "LevelPhysics/Layer"), pick(level, "LevelPhysics/NativeWorld")
    if layer and bare:
        lt, bt = statistics.median(per_unit(r, "us") for r in layer), statistics.median(per_unit(r, "us") for r in bare)
        steps = 100  # kSteps in level_bench.cpp
        over = (lt / bt - 1) * 100
        row("physics step, busiest level (level %d, %d bodies): layer vs b2World::Step" % (layer[0]["level"], layer[0]["bodies"]),
            "%.1f vs %.1f us (%+.1f %%)" % (lt / steps, bt / steps, over), "<= +15 %", over <= 15)
    menu_frame = pick(level, "LevelsMenuFrame")
    frame = pick(level, "LevelFrame")
    if frame:
        ms = median(frame, "ms_per_frame")
        row("whole frame, busiest level, 1920x1080 off-screen", "%.2f ms" % ms, "< 8 ms", ms < 8)
        allocs = median(frame, "allocs_per_frame")
        row("heap allocations per frame in a steady push (all sources)", "%.1f" % allocs,
            "none from pools, drops, shots", None)
        made = median(frame, "textures_per_frame")
        if made is not None:
            row("textures made or uploaded per frame in a steady push", "%.2f" % made, "0", made == 0)
    if frame and menu_frame:
        ms, push_ms = median(menu_frame, "ms_per_frame"), median(frame, "ms_per_frame")
        row("whole frame with the levels menu open, 1920x1080 off-screen", "%.2f ms (push frame %.2f ms)" % (ms, push_ms),
            "<= a push frame", ms <= push_ms)
        made = median(menu_frame, "textures_per_frame")
        row("textures made or uploaded per frame with the levels menu open", "%.2f" % made, "0", made == 0)
    sim = load(folder, "sim_bench")
    alone = pick(sim, "BM_PushAlone")
    if alone:
        x = median(alone, "x_real_time")
        row("headless push, one processor", "%.0f x real time (%.0f game s/s)" % (x, median(alone, "game_s_per_s")),
            ">= 300 x", x >= 300)
    every = pick(sim, "BM_SimulatorAllProcessors")
    if every:
        x = median(every, "x_real_time")
        row("level simulator, %d worker processes" % every[0]["workers"], "%.0f x real time" % x, ">= 300 x", x >= 300)
    startup = load(folder, "startup_bench")
    for r in pick(startup, "Startup"):
        ms = per_unit(r, "ms")
        what = "/".join(r["name"].split("/")[1:]).replace("/kept:0", ", rasterized").replace("/kept:1", ", read from the kept copy")
        row("start-up to the first frame (%s)" % what, "%.0f ms" % ms, "< 300 ms", ms < 300)
    window = os.path.join(folder, "startup_window.txt")
    if os.path.exists(window):
        with open(window, encoding="utf-8") as f:
            runs = [int(m.group(1)) for m in re.finditer(r"first frame presented (\d+) ms", f.read())]
        if runs:
            ms = statistics.median(runs)
            row("start-up to the first frame in a window (process start, median of %d)" % len(runs), "%.0f ms" % ms,
                "< 300 ms", ms < 300)
    headless = load_figures(folder, "headless")
    for key, level, goal in (("box2d_level7_vehicle1", "level 7 / vehicle 1", 75), ("box2d_level0_vehicle0", "level 0 / vehicle 0", 60)):
        if key in headless:
            row("share of a simulator run inside b2World::Step (perf), %s" % level, "%.1f %%" % headless[key],
                ">= %d %% (goal 90 %%)" % goal, headless[key] >= goal)
    if "scaling" in headless:
        jobs = headless["scaling_jobs"]
        row("simulator scaling, --jobs %d vs --jobs 1" % jobs, "%.1f x (%.0f %%)" % (headless["scaling"], 100 * headless["scaling"] / jobs),
            ">= %.1f x" % (8.5 * jobs / 12), headless["scaling"] >= 8.5 * jobs / 12)
    window = load_figures(folder, "window")
    if "startup_ratio" in window:
        row("start to first presented frame vs a bare SDL2 window", "%.0f ms / %.0f ms = %.2f x" % (
            window["startup_ms"], window["bare_startup_ms"], window["startup_ratio"]), "<= 1.6 x (goal 1.2 x)",
            window["startup_ratio"] <= 1.6)
    for size in ("720p", "1080p"):
        if size in window:
            f = window[size]
            row("processor time per frame in a window during a push (%s) vs bare clear and present" % size,
                "%.2f ms / %.2f ms = %.1f x" % (f["push_ms"], f["bare_ms"], f["push_ms"] / f["bare_ms"]), "<= 2 x (goal 1.5 x)",
                f["push_ms"] / f["bare_ms"] <= 2)
            row("processor time per frame with the levels menu open (%s)" % size, "%.2f ms (push frame %.2f ms)" % (
                f["menu_ms"], f["push_ms"]), "<= a push frame", f["menu_ms"] <= f["push_ms"])
    render = pick(load(folder, "render_bench"), "BM_DrawFrame")
    if render:
        row("drawing 300 sprites + 5 canvases, 1920x1080", "%.2f ms" % per_unit(render[0], "ms"), "< 8 ms",
            per_unit(render[0], "ms") < 8)
    physics = load(folder, "physics_bench")
    pl, pb = pick(physics, "PhysicsStep/Layer"), pick(physics, "PhysicsStep/BareBox2D")
    if pl and pb:
        over = (per_unit(pl[0], "us") / per_unit(pb[0], "us") - 1) * 100
        row("physics step, synthetic scene (ragdoll, cart, 30 bombs): layer vs bare", "%+.1f %%" % over, "<= +15 %",
            over <= 15)
    core = pick(load(folder, "core_bench"), "BM_FrameOfObjects")
    if core:
        row("component update in a frame of 1,000 objects", "%.1f ns" % (core[0]["ns_per_update"] * 1e9), "-", None)
    store = load(folder, "store_bench")
    for name, label in (("BM_StoreSetInt", "settings store: one committed write"), ("BM_StoreGetInt", "settings store: one read")):
        r = pick(store, name)
        if r:
            row(label, "%.1f us" % per_unit(r[0], "us"), "-", None)

    widths = [max(len(str(r[i])) for r in rows + [("Figure", "Measured", "Goal", "Met")]) for i in range(4)]
    line = lambda cells: "  ".join(str(c).ljust(w) for c, w in zip(cells, widths))
    print(line(("Figure", "Measured", "Goal", "Met")))
    print(line(["-" * w for w in widths]))
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    main()
