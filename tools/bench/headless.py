#!/usr/bin/env python3
"""Measures whole `hurtle simulate` runs and writes the figures as JSON for table.py:

  box2d:   the share of a run's processor samples with b2World::Step on the stack (Box2D's step and
           everything below it), from `perf record` with DWARF call graphs, for level 7 / vehicle 1
           and level 0 / vehicle 0 (20 pushes each, one process); left out when perf cannot sample;
  fixed_cpu_ms: the processor time (the program and every copy it made) of a run of one push on
           level 0 / vehicle 0, median of five: what every run pays besides its pushes (the
           program's start, reading and building the game, placing the level and subject, exit);
  scaling: the wall time of the same pushes with --jobs 1 against --jobs J (J from HURTLE_BENCH_JOBS,
           default the smaller of 12 and the processors), median of alternating runs, with the
           machine's load average (1 minute) before and after them: on a shared machine the
           scaling is only as good as the processors left free.

    python3 tools/bench/headless.py HURTLE OUT.json
"""

import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SHARE_RUNS = ((7, 1), (0, 0))


def simulate(hurtle, level, vehicle, pushes, jobs):
    return [hurtle, "simulate", "--level", str(level), "--vehicle", str(vehicle), "--pushes", str(pushes),
            "--jobs", str(jobs), "--seed", "3"]


def box2d_share(hurtle, level, vehicle, scratch):
    data = os.path.join(scratch, "perf-%d-%d.data" % (level, vehicle))
    record = ["perf", "record", "-q", "-F", "1000", "-e", "cpu-clock", "--call-graph", "dwarf,16384", "-o", data, "--"]
    if subprocess.run(record + simulate(hurtle, level, vehicle, 20, 1), cwd=scratch, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode != 0:
        return None
    report = subprocess.run(["perf", "report", "-i", data, "--children", "--sort", "sym", "-g", "none", "--stdio"],
                            capture_output=True, text=True).stdout
    # perf may list the symbol more than once (one line per place it was found in): add them up.
    shares = [float(m.group(1)) for m in (re.match(r"\s*([\d.]+)%\s+[\d.]+%\s+\[\.\]\s+b2World::Step\s*$", line)
                                          for line in report.splitlines()) if m]
    return sum(shares) if shares else None


def processor_ms(cmd, cwd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return 1000 * (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)


def wall(cmd, cwd):
    start = time.perf_counter()
    subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    hurtle, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    jobs = int(os.environ.get("HURTLE_BENCH_JOBS", min(12, os.cpu_count() or 1)))
    result = {}
    with tempfile.TemporaryDirectory() as scratch:
        if shutil.which("perf"):
            for level, vehicle in SHARE_RUNS:
                share = box2d_share(hurtle, level, vehicle, scratch)
                if share is not None:
                    result["box2d_level%d_vehicle%d" % (level, vehicle)] = share
        result["fixed_cpu_ms"] = statistics.median(processor_ms(simulate(hurtle, 0, 0, 1, 1), scratch) for _ in range(5))
        pushes = 4 * jobs
        load_before = os.getloadavg()[0]
        one, many = [], []
        wall(simulate(hurtle, 7, 1, jobs, jobs), scratch)
        for _ in range(3):
            one.append(wall(simulate(hurtle, 7, 1, pushes, 1), scratch))
            many.append(wall(simulate(hurtle, 7, 1, pushes, jobs), scratch))
        result["scaling_load"] = [round(load_before, 2), round(os.getloadavg()[0], 2)]
        result["scaling_jobs"] = jobs
        result["scaling"] = statistics.median(o / m for o, m in zip(one, many))
        result["pushes_per_s_one_job"] = pushes / statistics.median(one)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
