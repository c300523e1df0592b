#!/usr/bin/env python3
"""Measures the generated sounds: length, peak, edges, loop joins, and the theme's bands.

    python3 tools/sounds/check_sounds.py

Prints a table and exits non-zero when a file is missing, silent, clipped, or
starts/ends with a click (one-shots) or jumps at the join (loops).
"""

import cmath
import math
import os
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep tools/sounds free of __pycache__
sys.path.insert(0, HERE)
import make_sounds as ms  # noqa: E402  (shares the sound list and the theme's layout)

LOOPS = ("electro_rock", "engine_loop_01", "motorbike_loop_01", "rocket_loop_01", "burner_loop_01", "charge_loop_01")
EDGE = 0.01        # a one-shot's first/last sample must be this quiet
JOIN_FACTOR = 3.0  # a loop's join may not step more than this times its 99th-percentile step


def read(name):
    path = os.path.join(ms.OUT_DIR, name + ".wav")
    with wave.open(path, "rb") as w:
        rate, raw = w.getframerate(), w.readframes(w.getnframes())
    count = len(raw) // 2
    x = [v / 32768.0 for v in memoryview(raw).cast("h")[:count]]
    return x, rate, os.path.getsize(path)


def db(v):
    return 20.0 * math.log10(max(v, 1e-9))


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def steps(x, circular):
    d = [abs(x[i] - x[i - 1]) for i in range(1, len(x))]
    return sorted(d), abs(x[0] - x[-1]) if circular else 0.0


def fft(a):
    """Iterative radix-2 FFT of a power-of-two-length list."""
    n = len(a)
    a = [complex(v) for v in a]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        w_step = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            w = 1.0
            for k in range(start, start + half):
                t = w * a[k + half]
                a[k + half] = a[k] - t
                a[k] = a[k] + t
                w *= w_step
        size *= 2
    return a


BANDS = (("low 30-200", 30, 200), ("mid 200-2k", 200, 2000), ("pres 2k-5k", 2000, 5000),
         ("high 5k-11k", 5000, 11025))


def band_power(x, rate, start, size=4096):
    seg = x[start:start + size]
    seg += [0.0] * (size - len(seg))
    spec = fft([v * (0.5 - 0.5 * math.cos(2 * math.pi * i / size)) for i, v in enumerate(seg)])
    power = [0.0] * len(BANDS)
    for k in range(1, size // 2):
        f = k * rate / size
        for b, (_, lo, hi) in enumerate(BANDS):
            if lo <= f < hi:
                power[b] += abs(spec[k]) ** 2
    return power, spec


def theme_report(x, rate):
    bar = ms.LOOP_N // ms.BARS
    print("\nelectro_rock bands (mean power per 4096-sample window, dB rel. strongest band):")
    for label, bars in (("verse bars 1-8", range(0, 8)), ("chorus bars 9-16", range(8, 16))):
        total = [0.0] * len(BANDS)
        windows = 0
        for b in bars:
            for start in range(b * bar, (b + 1) * bar - 4096, 2048):
                p, _ = band_power(x, rate, start)
                total = [t + v for t, v in zip(total, p)]
                windows += 1
        top = max(total)
        print("  %-17s " % label + "  ".join("%s %+6.1f" % (name, db(math.sqrt(t / top)))
                                             for (name, _, _), t in zip(BANDS, total)))

    # Rhythm: hats on the even sixteenths of the verse, kicks on beats 1 and 3.
    def band_level(lo_hz, hi_hz, start, size=512):
        _, spec = band_power(x, rate, start, size)
        return sum(abs(spec[k]) ** 2 for k in range(size // 2) if lo_hz <= k * rate / size < hi_hz)
    on = sum(band_level(5000, 11025, ms.at_step(b, s)) for b in range(8) for s in range(0, 16, 2))
    off = sum(band_level(5000, 11025, ms.at_step(b, s)) for b in range(8) for s in range(1, 16, 2))
    print("  verse hats: high band on even 16ths vs odd 16ths %+.1f dB" % (10 * math.log10(on / off)))
    kick = sum(band_level(30, 120, ms.at_step(b, s), 1024) for b in range(8) for s in (0, 8))
    other = sum(band_level(30, 120, ms.at_step(b, s), 1024) for b in range(8) for s in (4, 12))
    print("  verse kicks: 30-120 Hz on beats 1+3 vs beats 2+4 %+.1f dB" % (10 * math.log10(kick / other)))

    # Tune: the strongest peak in the lead's range at each note of the opening bars.
    hits = total_notes = 0
    for b in range(4):
        for step, length, note in ms.MELODY[b]:
            if length < 2:
                continue
            start = ms.at_step(b, step) + ms.ns(0.02)
            _, spec = band_power(x, rate, start, 4096)
            lo, hi = int(360 * 4096 / rate), int(1300 * 4096 / rate)
            k = max(range(lo, hi), key=lambda i: abs(spec[i]))
            heard = 69 + 12 * math.log2(k * rate / 4096 / 440.0)
            total_notes += 1
            hits += abs(heard - note) < 0.6 or abs(heard - note - 12) < 0.6
    print("  melody: strongest 360-1300 Hz peak matches the written note (or its octave) "
          "in %d of %d notes of bars 1-4" % (hits, total_notes))

    # Join: compare the loop point with an ordinary downbeat inside the loop (bar 9).
    w = int(0.005 * rate)
    inner = 8 * bar
    print("  join: last 5 ms %.1f dBFS, first 5 ms %.1f dBFS | inside, bar 8 end %.1f dBFS, bar 9 start %.1f dBFS"
          % (db(rms(x[-w:])), db(rms(x[:w])), db(rms(x[inner - w:inner])), db(rms(x[inner:inner + w]))))
    all_steps = sorted(abs(x[i] - x[i - 1]) for i in range(1, len(x)))
    join = abs(x[0] - x[-1])
    rank = 100.0 * sum(1 for d in all_steps if d < join) / len(all_steps)
    near = max(abs(x[i % len(x)] - x[i - 1]) for i in range(-w, w))
    near_inner = max(abs(x[i] - x[i - 1]) for i in range(inner - w, inner + w))
    print("  join: step across the join %.4f (percentile %.0f of all steps); largest step within 5 ms: "
          "join %.4f, bar-9 downbeat %.4f" % (join, rank, near, near_inner))


def main():
    failures = []
    total_size = 0
    print("%-20s %7s %9s %8s %8s %8s %s" % ("name", "secs", "bytes", "peak", "rms", "edges", "join step / p99 step"))
    for name in sorted(ms.SOUNDS):
        try:
            x, rate, size = read(name)
        except FileNotFoundError:
            failures.append(name + ": missing")
            continue
        total_size += size
        loop = name in LOOPS
        peak = max(abs(v) for v in x)
        edges = max(abs(x[0]), abs(x[-1]))
        sorted_steps, join = steps(x, loop)
        p99 = sorted_steps[int(0.99 * (len(sorted_steps) - 1))]
        join_text = "%.4f / %.4f" % (join, p99) if loop else "-"
        print("%-20s %7.3f %9d %7.1fdB %7.1fdB %8.4f %s" % (name, len(x) / rate, size, db(peak), db(rms(x)),
                                                        edges, join_text))
        if peak < 0.5 or peak > 0.95:
            failures.append("%s: peak %.1f dBFS" % (name, db(peak)))
        if not loop and edges > EDGE:
            failures.append("%s: starts or ends at %.3f" % (name, edges))
        if loop and join > JOIN_FACTOR * p99:
            failures.append("%s: join step %.4f" % (name, join))
        if name == "electro_rock":
            theme = (x, rate)
    print("total %d bytes in %d files" % (total_size, len(ms.SOUNDS)))
    if "electro_rock" in ms.SOUNDS and not any(f.startswith("electro_rock: missing") for f in failures):
        theme_report(*theme)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
