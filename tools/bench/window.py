#!/usr/bin/env python3
"""Measures the game in a window against a bare SDL2 program on the same display, in alternating
runs, and writes the figures as JSON for table.py:

  start-up: wall time from starting the process to its first presented frame, read as the moment
            its line saying so arrives (hurtle --startup-report prints its report, bare_window
            "presented"), against bare_window, which opens the game's own window (the same
            software GL threads, planes and vsync) and presents once; the time either takes to end afterwards (the game tears its scene, its sound and
            its stores down) is no part of the start;
  frames:   processor seconds (user + system, the process and its children) per frame of a driven
            run in a window, during a push and with the levels menu open, against bare_window's clear
            and present; each figure is the difference between a long and a short run, so start-up
            and the end drop out.

    python3 tools/bench/window.py HURTLE BARE_WINDOW OUT.json [RUNS]

Needs DISPLAY (tools/bench.sh starts Xvfb when there is none).
"""

import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

FRAMES = 300


def run(cmd, stdin=None):
    """Wall seconds and processor seconds of one whole run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                   text=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def to_first_frame(cmd, marker):
    """Wall seconds from starting `cmd` to the line of its standard output that starts with `marker`."""
    start = time.perf_counter()
    with subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as p:
        seen = None
        for line in p.stdout:
            if seen is None and line.startswith(marker):
                seen = time.perf_counter() - start
        p.wait()
    if seen is None:
        raise SystemExit("%s printed no line starting %r" % (cmd[0], marker))
    return seen


def driven(hurtle, data, fullscreen, commands):
    cmd = [hurtle, "--drive", "--window", "--data-dir", data, "--level", "0", "--seed", "3",
           "--fullscreen" if fullscreen else "--windowed"]
    return cmd, "\n".join(commands + ["quit"]) + "\n"


def per_frame(long_run, short_run, frames):
    return (long_run - short_run) / frames


def main():
    hurtle, bare, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    result = {"runs": runs, "frames": FRAMES}
    with tempfile.TemporaryDirectory() as data:
        # Start-up, alternating; one run of each first so both find the files in the page cache.
        game_cmd = [hurtle, "--startup-report", "--data-dir", data]
        to_first_frame(game_cmd, "startup:")
        to_first_frame([bare], "presented")
        game, yard = [], []
        for _ in range(runs):
            game.append(to_first_frame(game_cmd, "startup:"))
            yard.append(to_first_frame([bare], "presented"))
        result["startup_ms"] = statistics.median(game) * 1000
        result["bare_startup_ms"] = statistics.median(yard) * 1000
        result["startup_ratio"] = statistics.median(g / b for g, b in zip(game, yard))

        push = ["press Canvases/Fire/FireButton", "frames 20", "release Canvases/Fire/FireButton"]
        menu = ["click Canvases/BottomControls/LevelButton", "frames 5"]
        # The driven window opens at the game's default 1280 x 720 (the driver has no size option).
        for size, fullscreen, w, h in (("720p", False, 1280, 720),):
            rows = {"push": [], "menu": [], "bare": []}
            for _ in range(runs):
                for name, commands in (("push", push), ("menu", menu)):
                    long_cmd, long_in = driven(hurtle, data, fullscreen, commands + ["frames %d" % FRAMES])
                    short_cmd, short_in = driven(hurtle, data, fullscreen, commands)
                    rows[name].append(per_frame(run(long_cmd, long_in)[1], run(short_cmd, short_in)[1], FRAMES))
                rows["bare"].append(per_frame(run([bare, str(FRAMES + 1), str(w), str(h)])[1],
                                              run([bare, "1", str(w), str(h)])[1], FRAMES))
            bare_ms = statistics.median(rows["bare"]) * 1000
            result[size] = {
                "push_ms": statistics.median(rows["push"]) * 1000,
                "menu_ms": statistics.median(rows["menu"]) * 1000,
                "bare_ms": bare_ms,
            }
    with open(out, "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
