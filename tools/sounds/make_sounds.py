#!/usr/bin/env python3
"""Synthesises every Hurtle sound effect and the main theme into assets/Sounds/.

Pure standard library and fully deterministic: each sound draws its noise from
its own random.Random seeded with the CRC-32 of its name, so adding, removing or
reordering sounds never changes the others, and two runs write identical bytes.

    python3 tools/sounds/make_sounds.py            # all sounds
    python3 tools/sounds/make_sounds.py coin_01    # just the named ones

Signals are plain lists of floats in [-1, 1] at SR samples per second.
"""

import math
import os
import random
import struct
import sys
import wave
import zlib

SR = 22050
TAU = 2.0 * math.pi
PEAK = 10.0 ** (-1.0 / 20.0)          # -1 dBFS
NYQUIST_GUARD = 0.45 * SR             # partials above this would alias
OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                        "..", "..", "assets", "Sounds"))


# --------------------------------------------------------------------------
# Tracks: constants, ramps and sweeps, one value per sample
# --------------------------------------------------------------------------

def ns(seconds):
    """Seconds -> whole samples (at least one)."""
    return max(1, int(round(seconds * SR)))


def as_track(value, n):
    """A constant or a per-sample list, as a list of exactly n values."""
    if isinstance(value, (int, float)):
        return [float(value)] * n
    value = list(value[:n])
    return value + [value[-1]] * (n - len(value))


def line(a, b, n):
    """Straight ramp from a to b over n samples."""
    if n == 1:
        return [float(a)]
    step = (b - a) / (n - 1)
    return [a + step * i for i in range(n)]


def expline(a, b, n):
    """Exponential sweep from a to b: even steps in pitch, the way ears hear it."""
    if n == 1:
        return [float(a)]
    ratio = (b / a) ** (1.0 / (n - 1))
    return [a * ratio ** i for i in range(n)]


def approach(a, b, n, tau):
    """Start at a and settle exponentially towards b (drum pitch drops)."""
    return [b + (a - b) * math.exp(-i / (tau * SR)) for i in range(n)]


def lfo(n, rate, depth, centre=1.0, phase=0.0):
    """centre + depth * sin; keep rate a whole number of Hz for 1 s loops."""
    return [centre + depth * math.sin(TAU * rate * i / SR + phase) for i in range(n)]


# --------------------------------------------------------------------------
# Oscillators and noise
# --------------------------------------------------------------------------

def _blep(t, dt):
    """Polynomial band-limited step: smooths saw and square edges against aliasing."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(shape, freq, n, pw=0.5, phase=0.0):
    """sine / tri / saw / square oscillator; freq is Hz or a per-sample track."""
    freqs = as_track(freq, n)
    out = [0.0] * n
    p = phase
    inv = 1.0 / SR
    for i in range(n):
        dt = freqs[i] * inv
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        else:  # square with pulse width pw
            v = (1.0 if p < pw else -1.0) + _blep(p, dt) - _blep((p + 1.0 - pw) % 1.0, dt)
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def white(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def brown(n, rng):
    """Leaky-integrated white noise: a deep rumble."""
    out, y = [0.0] * n, 0.0
    for i in range(n):
        y = 0.995 * y + 0.1 * rng.uniform(-1.0, 1.0)
        out[i] = y
    return normalize(out, 1.0)


def crackle(n, rng, rate, density=None):
    """Sparse random-sign impulses, `rate` per second, scaled by an optional track."""
    dens = as_track(1.0 if density is None else density, n)
    p = rate / SR
    return [rng.uniform(0.3, 1.0) * rng.choice((-1.0, 1.0))
            if rng.random() < p * dens[i] else 0.0 for i in range(n)]


def stepped(n, rng, seg_seconds, lo, hi):
    """Random level held for short segments: flicker and grit."""
    out, level, left = [0.0] * n, 0.0, 0
    for i in range(n):
        if left <= 0:
            level = rng.uniform(lo, hi)
            left = ns(seg_seconds * rng.uniform(0.5, 1.5))
        out[i] = level
        left -= 1
    return out


def pluck(freq, n, rng, damping=0.996, brightness=0.5):
    """Plucked string (delay line with an averaging loop filter)."""
    period = max(2, int(round(SR / freq)))
    buf = onepole_lp(white(period, rng), 1000.0 + 9000.0 * brightness)
    out = [0.0] * n
    for i in range(n):
        j = i % period
        v = buf[j]
        out[i] = v
        buf[j] = damping * 0.5 * (v + buf[(j + 1) % period])
    return out


def modes(n, partials, rng=None):
    """Sum of decaying sines (freq Hz, decay tau s, amp): bells, metal, wood."""
    out = [0.0] * n
    for freq, tau, amp in partials:
        if freq >= NYQUIST_GUARD:
            continue
        ph = rng.uniform(0.0, TAU) if rng else 0.0
        w = TAU * freq / SR
        k = math.exp(-1.0 / (tau * SR))
        e = amp
        for i in range(n):
            out[i] += e * math.sin(w * i + ph)
            e *= k
    return out


# --------------------------------------------------------------------------
# Envelopes
# --------------------------------------------------------------------------

def env_exp(n, tau, attack=0.0):
    """Linear attack then exponential decay with time constant tau."""
    a = ns(attack) if attack > 0 else 0
    return [(i / a if i < a else math.exp(-(i - a) / (tau * SR))) for i in range(n)]


def env_points(points, n):
    """Piecewise-linear envelope through (seconds, level) points; holds the last."""
    out = [0.0] * n
    pts = [(t * SR, v) for t, v in points]
    k = 0
    for i in range(n):
        while k + 1 < len(pts) and i >= pts[k + 1][0]:
            k += 1
        if k + 1 >= len(pts):
            out[i] = pts[-1][1]
        else:
            (t0, v0), (t1, v1) = pts[k], pts[k + 1]
            out[i] = v0 + (v1 - v0) * (i - t0) / max(1.0, t1 - t0)
    return out


def env_adsr(n, gate, attack, decay, sustain, release):
    """Attack/decay/sustain while the gate (seconds) is held, then release."""
    a, d, g, r = ns(attack), ns(decay), ns(gate), ns(release)
    out = [0.0] * n
    level = held = 0.0
    for i in range(n):
        if i < g:
            if i < a:
                level = i / a
            elif i < a + d:
                level = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                level = sustain
            out[i] = level
            held = level
        else:
            out[i] = held * max(0.0, 1.0 - (i - g) / r)
    return out


# --------------------------------------------------------------------------
# Filters
# --------------------------------------------------------------------------

def _biquad_coefs(kind, f, q):
    f = min(max(f, 20.0), NYQUIST_GUARD)
    w = TAU * f / SR
    c, alpha = math.cos(w), math.sin(w) / (2.0 * q)
    if kind == "lp":
        b = ((1 - c) / 2, 1 - c, (1 - c) / 2)
    elif kind == "hp":
        b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
    else:  # band-pass, 0 dB at the centre
        b = (alpha, 0.0, -alpha)
    a0 = 1 + alpha
    return b[0] / a0, b[1] / a0, b[2] / a0, -2 * c / a0, (1 - alpha) / a0


def biquad(x, kind, freq, q=0.707, block=16):
    """Resonant lp/hp/bp; freq may be a track (coefficients refreshed per block)."""
    n = len(x)
    moving = not isinstance(freq, (int, float))
    freqs = as_track(freq, n) if moving else None
    b0, b1, b2, a1, a2 = _biquad_coefs(kind, freq if not moving else freqs[0], q)
    z1 = z2 = 0.0
    out = [0.0] * n
    for i in range(n):
        if moving and i % block == 0:
            b0, b1, b2, a1, a2 = _biquad_coefs(kind, freqs[i], q)
        v = x[i]
        y = b0 * v + z1
        z1 = b1 * v - a1 * y + z2
        z2 = b2 * v - a2 * y
        out[i] = y
    return out


def lowpass(x, freq, q=0.707):
    return biquad(x, "lp", freq, q)


def highpass(x, freq, q=0.707):
    return biquad(x, "hp", freq, q)


def bandpass(x, freq, q=1.0):
    return biquad(x, "bp", freq, q)


def onepole_lp(x, freq):
    k = 1.0 - math.exp(-TAU * freq / SR)
    out, y = [0.0] * len(x), 0.0
    for i, v in enumerate(x):
        y += k * (v - y)
        out[i] = y
    return out


def phaser(x, rate, lo, hi, stages=6, feedback=0.5, mix_amount=0.7):
    """Allpass chain swept by a sine LFO, mixed with the dry signal for moving notches."""
    n = len(x)
    xs = [0.0] * stages
    ys = [0.0] * stages
    out = [0.0] * n
    fb = 0.0
    for i in range(n):
        sweep = 0.5 + 0.5 * math.sin(TAU * rate * i / SR)
        t = math.tan(math.pi * lo * (hi / lo) ** sweep / SR)
        a = (t - 1.0) / (t + 1.0)
        v = x[i] + feedback * fb
        for s in range(stages):
            y = a * v + xs[s] - a * ys[s]
            xs[s], ys[s] = v, y
            v = y
        fb = v
        out[i] = x[i] + mix_amount * v
    return out


def feedback_delay(x, seconds, feedback, wet, tail):
    """Echo; the result is `tail` seconds longer so the repeats can die away."""
    d = ns(seconds)
    n = len(x) + ns(tail)
    src = x + [0.0] * (n - len(x))
    echo = [0.0] * n
    for i in range(d, n):
        echo[i] = src[i - d] + feedback * echo[i - d]
    return [src[i] + wet * echo[i] for i in range(n)]


def loop_filter(x, fn):
    """Filter a loop as if it repeated forever: run over two copies, keep the second.

    The filter's memory at the start of the kept copy is exactly what the end of
    the loop leaves behind, so the join is seamless."""
    n = len(x)
    return fn(x + x)[n:]


# --------------------------------------------------------------------------
# Mixing and finishing
# --------------------------------------------------------------------------

def mul(*sigs):
    n = min(len(s) for s in sigs)
    out = list(sigs[0][:n])
    for s in sigs[1:]:
        for i in range(n):
            out[i] *= s[i]
    return out


def gain(x, g):
    return [v * g for v in x]


def mix(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def place(dst, src, at, g=1.0, wrap=False):
    """Add src into dst starting at sample `at`; grows dst, or wraps round a loop."""
    if wrap:
        n = len(dst)
        for i, v in enumerate(src):
            dst[(at + i) % n] += g * v
        return dst
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += g * v
    return dst


def drive(x, amount):
    """tanh saturation, scaled so full scale stays full scale."""
    k = math.tanh(amount)
    return [math.tanh(amount * v) / k for v in x]


def normalize(x, peak=PEAK):
    top = max(abs(v) for v in x)
    return gain(x, peak / top) if top > 0 else list(x)


def fade(x, fade_in, fade_out):
    """Raised-cosine fades so nothing starts or stops with a click."""
    out = list(x)
    n = len(out)
    a, r = min(ns(fade_in), n), min(ns(fade_out), n)
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(r):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    return out


def finish(x, fade_in=0.002, fade_out=0.02):
    return normalize(fade(x, fade_in, fade_out))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# --------------------------------------------------------------------------
# One-shot effects
# --------------------------------------------------------------------------

SOUNDS = {}


def sound(name):
    def register(fn):
        SOUNDS[name] = fn
        return fn
    return register


@sound("punch_01")
def punch(rng):
    n = ns(0.32)
    thump = mul(osc("sine", approach(150, 45, n, 0.04), n), env_exp(n, 0.09, 0.002))
    body = mul(lowpass(white(n, rng), 500), env_exp(n, 0.03))
    click = mul(highpass(white(n, rng), 2500), env_exp(n, 0.004))
    return finish(drive(mix(thump, gain(body, 0.5), gain(click, 0.3)), 1.5), 0.001, 0.03)


@sound("fracture_01")
def fracture(rng):
    n = ns(0.32)
    out = [0.0] * n
    for t, amp in ((0.0, 1.0), (0.022, 0.8), (0.051, 0.9), (0.083, 0.6), (0.13, 0.5), (0.19, 0.35)):
        m = ns(0.03)
        snap = mul(bandpass(white(m, rng), rng.uniform(1800, 4500), 0.9),
                   env_exp(m, rng.uniform(0.003, 0.007)))
        edge = mul(white(m, rng), env_exp(m, 0.0015))
        place(out, mix(gain(snap, 2.0), edge), ns(t), amp)
    grit = highpass(crackle(n, rng, 400, env_points([(0, 1), (0.2, 0.3), (0.24, 0)], n)), 1500)
    thock = mul(osc("sine", approach(110, 70, n, 0.02), n), env_exp(n, 0.03, 0.001))
    return finish(drive(mix(out, gain(grit, 0.6), gain(thock, 0.4)), 2.0), 0.001, 0.03)


@sound("jump_01")
def jump(rng):
    n = ns(0.45)
    sweep = expline(170, 620, n)
    freq = [f * (1.0 + 0.12 * math.sin(TAU * 16 * i / SR) * math.exp(-i / (0.15 * SR)))
            for i, f in enumerate(sweep)]
    tone = mix(gain(osc("tri", freq, n), 0.6), gain(osc("sine", freq, n), 0.5))
    tone = mul(tone, env_points([(0, 0), (0.01, 1), (0.2, 0.7), (0.45, 0)], n))
    air = mul(bandpass(white(n, rng), expline(600, 3500, n), 1.2),
              env_points([(0, 0), (0.05, 0.6), (0.25, 0.2), (0.45, 0)], n))
    return finish(mix(tone, gain(air, 0.5)))


def chime(freq, n, tau, square_amount=0.3):
    """Bright chime note: sine with a softened square on top."""
    bright = lowpass(osc("square", freq, n), 6000)
    return mul(mix(osc("sine", freq, n), gain(bright, square_amount)), env_exp(n, tau, 0.002))


@sound("coin_01")
def coin(rng):
    n = ns(0.55)
    first = mul(chime(midi_hz(83), n, 1.0), env_points([(0, 1), (0.075, 0.8), (0.085, 0)], n))
    second = chime(midi_hz(88), n - ns(0.075), 0.16)
    return finish(place(first, second, ns(0.075)))


def arpeggio(notes, gap, n, voice):
    """Notes `gap` seconds apart, each left ringing to the end: voice(index, Hz, samples)."""
    out = [0.0] * n
    for k, note in enumerate(notes):
        at = ns(gap * k)
        place(out, voice(k, midi_hz(note), n - at), at)
    return out


@sound("buy_01")
def buy(rng):
    n = ns(0.6)

    def voice(k, f, m):
        tau = 0.18 if k == 3 else 0.1
        partials = mix(osc("sine", f, m), gain(osc("sine", 2 * f, m), 0.35), gain(osc("sine", 3 * f, m), 0.15))
        return mix(mul(partials, env_exp(m, tau, 0.002)), gain(chime(f, m, tau * 0.7), 0.4))
    out = arpeggio((72, 76, 79, 84), 0.07, n, voice)
    m = n - ns(0.21)
    sparkle = mul(osc("sine", lfo(m, 9, 0.01, midi_hz(96)), m), env_exp(m, 0.1, 0.005))
    return finish(place(out, sparkle, ns(0.21), 0.25), 0.002, 0.04)


@sound("teleport_01")
def teleport(rng):
    n = ns(1.0)
    sweep = expline(150, 1800, n)
    body = mix(osc("saw", sweep, n), gain(osc("saw", [f * 1.503 for f in sweep], n), 0.6))
    body = phaser(lowpass(body, expline(800, 7000, n)), 3.5, 300, 4000, feedback=0.6)
    warble = osc("sine", [f * 2 * (1 + 0.03 * math.sin(TAU * 11 * i / SR)) for i, f in enumerate(sweep)], n)
    shimmer = mul(highpass(white(n, rng), 6000), env_points([(0, 0), (0.6, 0), (0.9, 1), (1.0, 0)], n))
    out = mix(gain(body, 0.5), gain(warble, 0.4), gain(shimmer, 0.25))
    return finish(mul(out, env_points([(0, 0), (0.08, 0.8), (0.7, 1.0), (1.0, 0)], n)), 0.002, 0.05)


@sound("electric_01")
def electric(rng):
    n = ns(0.5)
    f = onepole_lp(stepped(n, rng, 0.01, 95, 125), 60)
    buzz = highpass(drive(mix(osc("saw", f, n), gain(osc("square", [v * 1.5 for v in f], n), 0.5)), 3.0), 200)
    gate = onepole_lp(stepped(n, rng, 0.012, -0.6, 1.0), 200)
    arcs = mul(bandpass(white(n, rng), 3000, 0.7), [max(0.0, g) for g in gate])
    flicker = onepole_lp(stepped(n, rng, 0.015, 0.4, 1.0), 80)
    m = ns(0.08)
    zap = mul(osc("sine", expline(3000, 300, m), m), env_exp(m, 0.03, 0.001))
    out = mul(mix(gain(buzz, 0.5), gain(arcs, 0.8)), flicker,
              env_points([(0, 0), (0.005, 1), (0.35, 0.7), (0.5, 0)], n))
    return finish(place(out, zap, 0, 0.5))


def boom(rng, seconds, burst_from, burst_to, burst_tau, rumble_hz, rumble_tau, thump_from, thump_tau):
    """Explosion: a filtered noise burst closing down, a rumble and a sub thump."""
    n = ns(seconds)
    burst = mul(lowpass(white(n, rng), expline(burst_from, burst_to, n), 0.8), env_exp(n, burst_tau, 0.003))
    rumble = mul(normalize(lowpass(brown(n, rng), rumble_hz, 1.0), 1.0), env_exp(n, rumble_tau, 0.02))
    thump = mul(osc("sine", approach(thump_from, thump_from * 0.35, n, 0.15), n), env_exp(n, thump_tau, 0.002))
    falling = env_exp(n, seconds * 0.25)
    debris = mul(bandpass(crackle(n, rng, 120, falling), 2500, 2.0), falling)
    return mix(gain(burst, 0.9), rumble, gain(thump, 0.8), gain(debris, 0.4))


@sound("explosion_01")
def explosion(rng):
    return finish(drive(boom(rng, 1.4, 7000, 250, 0.25, 160, 0.5, 90, 0.3), 2.0), 0.001, 0.15)


@sound("explosion_small_01")
def explosion_small(rng):
    return finish(drive(boom(rng, 0.7, 9000, 600, 0.12, 300, 0.2, 180, 0.08), 1.8), 0.001, 0.08)


@sound("damage_01")
def damage(rng):
    n = ns(0.35)
    grit = [1.0 if g > 0.35 else 0.15 for g in stepped(n, rng, 0.003, 0.0, 1.0)]
    sizzle = mul(highpass(white(n, rng), 2500), onepole_lp(grit, 1500))
    buzz = bandpass(drive(mix(osc("saw", 80, n), osc("square", 160, n)), 3.0), 900, 0.8)
    out = mul(mix(sizzle, gain(buzz, 0.7)), env_points([(0, 0), (0.004, 1), (0.12, 0.6), (0.35, 0)], n))
    return finish(drive(out, 2.5))


@sound("kick_01")
def kicker(rng):
    n = ns(0.4)
    thunk = mul(osc("sine", approach(140, 70, n, 0.03), n), env_exp(n, 0.07, 0.001))
    metal = modes(n, [(523, 0.06, 0.5), (1347, 0.04, 0.35), (2210, 0.03, 0.25), (3180, 0.02, 0.2)], rng)
    click = mul(highpass(white(n, rng), 3000), env_exp(n, 0.003))
    piston = mul(lowpass(white(n, rng), 1000), env_exp(n, 0.02))
    return finish(drive(mix(thunk, metal, gain(click, 0.4), gain(piston, 0.5)), 1.8), 0.001, 0.03)


@sound("shot_01")
def shot(rng):
    n = ns(0.4)
    puff = mul(bandpass(white(n, rng), expline(1400, 350, n), 0.8), env_exp(n, 0.07, 0.004))
    thump = mul(osc("sine", approach(120, 50, n, 0.03), n), env_exp(n, 0.05, 0.002))
    hiss = mul(highpass(white(n, rng), 4000), env_exp(n, 0.1, 0.01))
    return finish(mix(gain(puff, 1.5), gain(thump, 0.6), gain(hiss, 0.15)), 0.002, 0.04)


@sound("arrow_01")
def arrow(rng):
    n = ns(0.55)
    twang = mul(pluck(180, n, rng, 0.99, 0.7), env_exp(n, 0.1))
    flutter = lfo(n, 30, 0.25)
    whoosh = mul(bandpass(white(n, rng), expline(2500, 700, n), 2.0), flutter,
                 env_points([(0, 0), (0.03, 0.3), (0.12, 1), (0.55, 0)], n))
    return finish(mix(gain(twang, 0.6), gain(whoosh, 1.5)), 0.002, 0.04)


def bell(freq, n, rng, tau=0.3):
    """Glassy bell: partials at the inharmonic ratios of a struck bar."""
    return modes(n, [(freq, tau, 1.0), (freq * 2.76, tau * 0.4, 0.4), (freq * 5.4, tau * 0.2, 0.2)], rng)


@sound("key_01")
def key(rng):
    n = ns(0.8)
    out = arpeggio((88, 92, 95, 100), 0.07, n,
                   lambda k, f, m: fade(bell(f, m, rng, 0.25 + 0.05 * k), 0.002, 0.0))
    for _ in range(10):
        at = ns(rng.uniform(0.2, 0.65))
        ping = fade(modes(ns(0.08), [(rng.uniform(3000, 9000), 0.02, 1.0)], rng), 0.001, 0.0)
        place(out, ping, at, rng.uniform(0.05, 0.15))
    return finish(out, 0.002, 0.08)


@sound("spike_01")
def spike(rng):
    n = ns(0.45)
    rise = line(1.0, 1.3, n)
    noise = white(n, rng)
    scrape = mix(*[bandpass(noise, [f * r for r in rise], 8.0) for f in (1200, 2650, 4100)])
    grit = onepole_lp(stepped(n, rng, 0.004, 0.3, 1.0), 400)
    friction = highpass(osc("saw", [v * 220 for v in onepole_lp(stepped(n, rng, 0.006, 1.0, 1.5), 100)], n), 800)
    slide = mul(mix(gain(scrape, 2.0), gain(friction, 0.2)), grit,
                env_points([(0, 0), (0.02, 0.8), (0.25, 1), (0.3, 0.3), (0.45, 0)], n))
    m = n - ns(0.27)
    shing = fade(modes(m, [(2900, 0.08, 1.0), (4300, 0.05, 0.7), (6100, 0.03, 0.5)], rng), 0.001, 0.0)
    return finish(place(slide, shing, ns(0.27), 0.4), 0.003, 0.03)


@sound("pinball_01")
def pinball(rng):
    n = ns(0.5)
    ding = modes(n, [(1480, 0.18, 1.0), (1486, 0.18, 0.5), (2960, 0.09, 0.35), (4440, 0.05, 0.15)])
    blip = mul(lowpass(osc("square", 740, n), 3000), env_exp(n, 0.03, 0.001))
    thock = mul(osc("sine", 250, n), env_exp(n, 0.015, 0.001))
    return finish(mix(ding, gain(blip, 0.3), gain(thock, 0.5)), 0.001, 0.04)


METAL_MODES = [(287, 0.25, 0.8), (738, 0.18, 0.7), (1190, 0.12, 0.6), (1752, 0.1, 0.5),
               (2403, 0.07, 0.4), (3207, 0.05, 0.3), (4100, 0.03, 0.25)]


@sound("metal_hit_01")
def metal_hit(rng):
    n = ns(0.6)
    ring = modes(n, METAL_MODES, rng)
    click = mul(bandpass(white(n, rng), 3000, 0.8), env_exp(n, 0.005))
    thud = mul(osc("sine", 110, n), env_exp(n, 0.04, 0.001))
    return finish(drive(mix(ring, gain(click, 1.5), gain(thud, 0.6)), 1.5), 0.001, 0.06)


@sound("wood_hit_01")
def wood_hit(rng):
    n = ns(0.3)
    knock = modes(n, [(180, 0.05, 1.0), (410, 0.035, 0.7), (690, 0.025, 0.5), (1130, 0.015, 0.35),
                      (1900, 0.01, 0.2)], rng)
    click = mul(lowpass(white(n, rng), 3500), env_exp(n, 0.003))
    return finish(mix(knock, gain(click, 0.5)), 0.001, 0.03)


@sound("vehicle_break_01")
def vehicle_break(rng):
    n = ns(0.8)
    out = [0.0] * n
    for _ in range(40):
        t = rng.uniform(0.0, 0.35)
        m = ns(rng.uniform(0.005, 0.025))
        grain = mul(bandpass(white(m, rng), rng.uniform(500, 3500), 1.2), env_exp(m, m / SR / 3))
        place(out, grain, ns(t), 1.5 * math.exp(-t / 0.15))
    thud = mix(mul(osc("sine", approach(120, 50, n, 0.05), n), env_exp(n, 0.08, 0.002)),
               mul(lowpass(white(n, rng), 400), env_exp(n, 0.06, 0.002)))
    place(out, thud, 0, 0.8)
    at = ns(0.12)
    snap = mix(modes(n - at, [(1650, 0.08, 1.0), (2480, 0.06, 0.7), (3720, 0.04, 0.5), (5200, 0.03, 0.4)], rng),
               mul(highpass(white(n - at, rng), 3000), env_exp(n - at, 0.002)))
    place(out, fade(snap, 0.0005, 0.0), at, 0.7)
    for t in (0.3, 0.42, 0.55):
        m = n - ns(t)
        rattle = modes(m, [(f * rng.uniform(1.2, 1.8), tau * 0.4, a) for f, tau, a in METAL_MODES], rng)
        place(out, fade(rattle, 0.001, 0.0), ns(t), 0.15)
    return finish(drive(out, 1.8), 0.001, 0.06)


@sound("bow_01")
def bow(rng):
    n = ns(0.45)
    string = mul(pluck(130, n, rng, 0.985, 0.8), env_exp(n, 0.15))
    m = ns(0.06)
    thwip = mul(bandpass(white(m, rng), expline(3000, 800, m), 1.5), env_points([(0, 0), (0.005, 1), (0.06, 0)], m))
    limb = mul(osc("sine", 90, n), env_exp(n, 0.04, 0.002))
    return finish(mix(string, gain(thwip, 0.8), gain(limb, 0.5)), 0.001, 0.04)


@sound("dynamite_01")
def dynamite(rng):
    n = ns(1.1)
    fuse_n = ns(0.7)
    hiss = mul(highpass(white(fuse_n, rng), 3000), lfo(fuse_n, 13, 0.3, 0.7))
    sparks = bandpass(crackle(fuse_n, rng, 60), 4000, 1.0)
    fuse = mul(mix(gain(hiss, 0.3), gain(sparks, 1.5)), env_points([(0, 0), (0.05, 1), (0.68, 1), (0.7, 0)], fuse_n))
    at = ns(0.7)
    m = n - at
    crack = mul(highpass(white(m, rng), 800), env_exp(m, 0.01, 0.0005))
    blast = mul(lowpass(white(m, rng), expline(5000, 200, m)), env_exp(m, 0.15, 0.001))
    thump = mul(osc("sine", approach(110, 40, m, 0.05), m), env_exp(m, 0.12, 0.001))
    bang = drive(mix(gain(crack, 1.2), blast, gain(thump, 0.9)), 2.0)
    return finish(place(gain(fuse, 0.35), bang, at), 0.005, 0.1)


@sound("click_01")
def click(rng):
    n = ns(0.1)
    tick = mul(bandpass(white(n, rng), 3500, 1.5), env_exp(n, 0.003))
    tone = mul(osc("sine", 1800, n), env_exp(n, 0.006, 0.0005))
    body = mul(osc("sine", 600, n), env_exp(n, 0.01, 0.0005))
    return finish(mix(gain(tick, 1.5), gain(tone, 0.5), gain(body, 0.3)), 0.0005, 0.01)


@sound("whoosh_01")
def whoosh(rng):
    n = ns(0.5)
    shape = [math.sin(math.pi * i / n) for i in range(n)]
    centre = [400 + 2600 * s * s for s in shape]
    noise = white(n, rng)
    air = mix(bandpass(noise, centre, 1.5), gain(bandpass(noise, [c * 1.8 for c in centre], 2.0), 0.5))
    swell = [s ** 1.5 for s in env_points([(0, 0), (0.2, 1), (0.5, 0)], n)]
    return finish(mul(air, swell))


# --------------------------------------------------------------------------
# Vehicle parts: each vehicle knocks, breaks and fires with a voice of its own
# --------------------------------------------------------------------------

def knock(rng, seconds, partials, click_hz, click_gain, thud_hz, thud_gain, heat=1.0):
    """A struck body: its resonances, a filtered click for the contact and a low thud."""
    n = ns(seconds)
    ring = modes(n, partials, rng)
    click = mul(bandpass(white(n, rng), click_hz, 0.9), env_exp(n, 0.004))
    thud = mul(osc("sine", approach(thud_hz, thud_hz * 0.6, n, 0.03), n), env_exp(n, 0.04, 0.001))
    out = mix(ring, gain(click, click_gain), gain(thud, thud_gain))
    return finish(drive(out, heat) if heat > 1.0 else out, 0.001, min(0.06, seconds / 5))


def splinter(rng, seconds, grains, lo_hz, hi_hz, spread, body_hz, crack_hz):
    """Something giving way: a burst of grains, a low body and a sharp crack on top."""
    n = ns(seconds)
    out = [0.0] * n
    for _ in range(grains):
        t = rng.uniform(0.0, spread)
        m = ns(rng.uniform(0.004, 0.03))
        grain = mul(bandpass(white(m, rng), rng.uniform(lo_hz, hi_hz), 1.4), env_exp(m, m / SR / 3))
        place(out, grain, ns(t), 1.3 * math.exp(-t / (spread * 0.5)))
    body = mul(osc("sine", approach(body_hz, body_hz * 0.45, n, 0.06), n), env_exp(n, 0.09, 0.002))
    crack = mul(highpass(white(n, rng), crack_hz), env_exp(n, 0.006, 0.0005))
    return finish(drive(mix(out, gain(body, 0.7), gain(crack, 0.8)), 1.6), 0.001, 0.06)


# Struck vehicle parts: seconds, resonances (Hz, decay s, level), click Hz and level, thud Hz and level,
# drive (1 for none).
KNOCKS = {
    # A hollow steel tub: low, boomy and short.
    "buggy_hit_01": (0.45, [(196, 0.18, 1.0), (523, 0.12, 0.6), (917, 0.08, 0.45), (1460, 0.05, 0.3)],
        1800, 1.2, 85, 0.9, 1.4),
    # A thin pressure tank: bright and ringing.
    "jetpack_hit_01": (0.7, [(880, 0.3, 1.0), (2210, 0.22, 0.7), (3470, 0.14, 0.5), (5020, 0.08, 0.3)],
        4200, 0.9, 240, 0.3, 1.0),
    # The big painted wheel: a drum-like boom.
    "spinner_hit_01": (0.5, [(110, 0.12, 1.0), (176, 0.09, 0.7), (243, 0.06, 0.5), (612, 0.03, 0.3)],
        900, 0.8, 70, 1.0, 1.3),
    "motorbike_hit_01": (0.5, [(392, 0.2, 1.0), (1011, 0.14, 0.6), (1705, 0.09, 0.45), (2630, 0.05, 0.3)],
        3000, 1.3, 130, 0.5, 1.5),
    # Heavy timber: lower and longer than the cart's knock.
    "catapult_hit_01": (0.45, [(95, 0.08, 1.0), (240, 0.05, 0.8), (410, 0.035, 0.5), (760, 0.02, 0.3)],
        1400, 0.6, 60, 1.0, 1.2),
    # A full barrel: a deep hoop-bound bonk.
    "keg_hit_01": (0.5, [(82, 0.1, 1.0), (205, 0.07, 0.6), (650, 0.09, 0.4), (1310, 0.06, 0.25)],
        1100, 0.7, 55, 1.1, 1.3),
    "rocket_hit_01": (0.6, [(620, 0.22, 1.0), (1570, 0.16, 0.6), (2890, 0.1, 0.4), (4310, 0.06, 0.25)],
        3500, 1.0, 180, 0.5, 1.3),
}

# Parts giving way: seconds, grains, grain band (Hz), spread (s), body Hz, crack Hz.
SPLINTERS = {
    "buggy_break_01": (0.7, 30, 400, 2600, 0.3, 95, 2500),
    "motorbike_break_01": (0.6, 24, 1200, 4200, 0.2, 140, 3500),
    "catapult_break_01": (0.9, 50, 300, 1800, 0.45, 70, 1500),
    "rocket_break_01": (0.7, 36, 2000, 6000, 0.25, 180, 4500),
    "jetpack_break_01": (0.5, 20, 2500, 7000, 0.15, 220, 5000),
}


def _register_table(table, build):
    for name, args in table.items():
        sound(name)(lambda rng, args=args: build(rng, *args))


_register_table(KNOCKS, knock)
_register_table(SPLINTERS, splinter)


@sound("slingshot_hit_01")
def slingshot_hit(rng):
    # A leather pouch slapping: mostly contact, hardly any ring.
    n = ns(0.22)
    slap = mul(bandpass(white(n, rng), expline(2400, 700, n), 1.1), env_exp(n, 0.025, 0.001))
    flap = mul(osc("tri", approach(160, 90, n, 0.04), n), env_exp(n, 0.05, 0.002))
    return finish(mix(slap, gain(flap, 0.6)), 0.001, 0.03)


@sound("crate_hit_01")
def crate_hit(rng):
    # A packed crate: dull wood with sticks rattling inside.
    n = ns(0.4)
    wood = modes(n, [(140, 0.05, 1.0), (330, 0.035, 0.7), (560, 0.02, 0.4)], rng)
    rattle = [0.0] * n
    for k in range(5):
        m = ns(0.03)
        tick = mul(bandpass(white(m, rng), rng.uniform(1200, 2200), 2.0), env_exp(m, 0.006))
        place(rattle, tick, ns(0.03 + k * rng.uniform(0.03, 0.05)), 0.6 * 0.7 ** k)
    return finish(mix(wood, rattle), 0.001, 0.04)


@sound("saucer_hit_01")
def saucer_hit(rng):
    # Alien alloy: a ring with a pitch that wobbles down.
    n = ns(0.6)
    wob = [f * (1 + 0.03 * math.sin(TAU * 9 * i / SR)) for i, f in enumerate(expline(1320, 990, n))]
    ring = mul(mix(osc("sine", wob, n), gain(osc("sine", [f * 2.76 for f in wob], n), 0.4)), env_exp(n, 0.18, 0.001))
    click = mul(bandpass(white(n, rng), 5000, 1.0), env_exp(n, 0.003))
    return finish(mix(ring, gain(click, 0.7)), 0.001, 0.06)


@sound("catapult_01")
def catapult_shot(rng):
    # A creak as the arm lets go, the swing's whoosh and the thump of the arm on its stop.
    n = ns(0.9)
    creak_n = ns(0.18)
    creak = mul(bandpass(crackle(creak_n, rng, 400), expline(500, 900, creak_n), 4.0),
                env_points([(0, 0), (0.03, 1), (0.18, 0)], creak_n))
    swing_n = ns(0.35)
    shape = [math.sin(math.pi * i / swing_n) for i in range(swing_n)]
    swing = mul(bandpass(white(swing_n, rng), [300 + 1500 * v * v for v in shape], 1.5), [v ** 2 for v in shape])
    at = ns(0.42)
    m = n - at
    thump = mix(modes(m, [(95, 0.08, 1.0), (240, 0.05, 0.7), (410, 0.03, 0.4)], rng),
                mul(osc("sine", approach(80, 40, m, 0.05), m), env_exp(m, 0.1, 0.002)))
    out = place(place(gain(creak, 1.5), swing, ns(0.1), 0.8), thump, at, 1.0)
    return finish(out, 0.002, 0.08)


@sound("nitro_01")
def nitro(rng):
    # A hiss that swells into a hollow whump and a roar sweeping up.
    n = ns(1.0)
    hiss_n = ns(0.15)
    hiss = mul(highpass(white(hiss_n, rng), 5000), env_points([(0, 0), (0.14, 1), (0.15, 0)], hiss_n))
    m = n - hiss_n
    whump = mul(osc("sine", approach(70, 140, m, 0.1), m), env_exp(m, 0.12, 0.002))
    roar = mul(bandpass(white(m, rng), expline(400, 3000, m), 1.2), env_points([(0, 0), (0.05, 1), (0.85, 0)], m))
    return finish(place(gain(hiss, 0.5), drive(mix(whump, gain(roar, 0.9)), 1.6), hiss_n), 0.002, 0.1)


@sound("balloon_pop_01")
def balloon_pop(rng):
    # A big envelope tearing: a sharp pop, the rip running round it and the cloth flapping down.
    n = ns(0.9)
    pop = mul(highpass(white(n, rng), 1200), env_exp(n, 0.012, 0.0005))
    thump = mul(osc("sine", approach(150, 60, n, 0.03), n), env_exp(n, 0.06, 0.001))
    rip_n = ns(0.35)
    rip = mul(bandpass(crackle(rip_n, rng, 900), expline(2500, 900, rip_n), 1.5), env_exp(rip_n, 0.15, 0.005))
    flap = mul(lowpass(crackle(n, rng, 30), 500), env_points([(0, 0), (0.2, 1), (0.9, 0)], n))
    out = mix(gain(pop, 1.2), thump, gain(flap, 0.6))
    return finish(place(out, rip, ns(0.02), 0.9), 0.001, 0.1)


@sound("balloon_hit_01")
def balloon_hit(rng):
    # Wicker: a soft crunch of many small reeds.
    n = ns(0.3)
    out = [0.0] * n
    for _ in range(25):
        t = rng.uniform(0.0, 0.08)
        m = ns(rng.uniform(0.003, 0.012))
        reed = mul(bandpass(white(m, rng), rng.uniform(1500, 5000), 2.0), env_exp(m, m / SR / 3))
        place(out, reed, ns(t), math.exp(-t / 0.05))
    thud = mul(lowpass(white(n, rng), 300), env_exp(n, 0.03, 0.002))
    return finish(mix(out, gain(thud, 1.2)), 0.001, 0.03)


@sound("rope_snap_01")
def rope_snap(rng):
    # A taut rope: a twang and the crack of fibres going.
    n = ns(0.6)
    twang = mul(pluck(98, n, rng, 0.99, 0.9), env_exp(n, 0.2))
    crack = mul(highpass(white(n, rng), 3000), env_exp(n, 0.004, 0.0005))
    fibres = mul(bandpass(crackle(n, rng, 300, env_exp(n, 0.05)), 3500, 1.5), env_exp(n, 0.06))
    return finish(mix(twang, gain(crack, 1.0), gain(fibres, 0.8)), 0.001, 0.05)


@sound("keg_blast_01")
def keg_blast(rng):
    # Black powder: a bigger, lower, longer blast than a stick of dynamite, with burning bits.
    n = ns(1.5)
    bang = drive(boom(rng, 1.5, 6000, 180, 0.3, 120, 0.6, 70, 0.35), 2.2)
    embers = mul(bandpass(crackle(n, rng, 90, env_exp(n, 0.6)), 3000, 1.2), env_exp(n, 0.5, 0.2))
    return finish(mix(bang, gain(embers, 0.5)), 0.001, 0.2)


@sound("jetpack_blast_01")
def jetpack_blast(rng):
    # A pressure tank going: a tinny bang with a hiss of escaping gas after it.
    n = ns(1.0)
    bang = drive(boom(rng, 1.0, 8000, 500, 0.12, 220, 0.2, 130, 0.08), 1.9)
    hiss = mul(bandpass(white(n, rng), 4500, 0.8), env_points([(0, 0), (0.05, 0.6), (1.0, 0)], n))
    return finish(mix(bang, gain(hiss, 0.35)), 0.001, 0.12)


@sound("rocket_blast_01")
def rocket_blast(rng):
    # High up and sharp: a bright crack and a short roar, less rumble than a ground blast.
    n = ns(1.1)
    bang = drive(boom(rng, 1.1, 10000, 800, 0.15, 260, 0.25, 150, 0.1), 2.0)
    fizz = mul(highpass(white(n, rng), 4000), env_exp(n, 0.2, 0.01))
    return finish(mix(bang, gain(fizz, 0.3)), 0.001, 0.15)


# --------------------------------------------------------------------------
# Seamless loops: every component repeats exactly once per loop
# --------------------------------------------------------------------------

ENGINE_FIRING_HZ = 30   # 735-sample period; a one-second loop holds exactly 30 firings
MOTORBIKE_FIRING_HZ = 45  # 490 samples: a smaller engine, revving higher


@sound("engine_loop_01")
def engine_loop(rng):
    return engine(rng, ENGINE_FIRING_HZ, 110, 320, 1800)


@sound("motorbike_loop_01")
def motorbike_loop(rng):
    return engine(rng, MOTORBIKE_FIRING_HZ, 180, 620, 3200)


def engine(rng, firing_hz, exhaust_hz, bark_hz, valve_hz):
    """An idling engine: one exhaust pulse per firing (a whole number of them per second)."""
    n = SR
    period = SR // firing_hz
    pulses = [0.0] * n
    pulse_len = ns(0.003)
    pulse = [math.sin(math.pi * i / pulse_len) for i in range(pulse_len)]
    for k in range(firing_hz):
        # Alternate cylinders fire a little unevenly; that lumpiness is the idle.
        amp = (1.0 if k % 2 == 0 else 0.8) * rng.uniform(0.9, 1.1)
        # Firings sit mid-period so the loop point falls in the quiet between two of them.
        place(pulses, pulse, k * period + period // 2 + rng.randint(-6, 6), amp, wrap=True)
    exhaust = mix(loop_filter(pulses, lambda s: bandpass(s, exhaust_hz, 2.0)),
                  gain(loop_filter(pulses, lambda s: bandpass(s, bark_hz, 3.0)), 0.5),
                  gain(loop_filter(pulses, lambda s: lowpass(s, 900)), 0.3))
    hum = mix(osc("sine", firing_hz, n), gain(osc("sine", 2 * firing_hz, n), 0.5))
    valve_gate = [(0.5 - 0.5 * math.cos(TAU * firing_hz * i / SR)) ** 4 for i in range(n)]
    clatter = mul(loop_filter(white(n, rng), lambda s: bandpass(s, valve_hz, 1.0)), valve_gate)
    out = mix(normalize(exhaust, 1.0), gain(hum, 0.25), gain(clatter, 0.15))
    return normalize(drive(out, 1.5))


@sound("burner_loop_01")
def burner_loop(rng):
    # A gas burner: a soft low roar that breathes, and the hiss of the jet.
    n = SR
    noise = white(n, rng)
    roar = mix(gain(normalize(loop_filter(noise, lambda s: lowpass(lowpass(s, 260), 260)), 1.0), 1.0),
               gain(loop_filter(noise, lambda s: bandpass(s, 700, 0.8)), 0.8),
               gain(loop_filter(noise, lambda s: highpass(s, 6000)), 0.12))
    breath = [a + b - 1.0 for a, b in zip(lfo(n, 3, 0.15), lfo(n, 7, 0.06, phase=0.5))]
    return normalize(drive(mul(roar, breath), 1.2))


@sound("rocket_loop_01")
def rocket_loop(rng):
    n = SR
    noise = white(n, rng)
    roar = mix(loop_filter(noise, lambda s: lowpass(s, 1800)),
               gain(loop_filter(noise, lambda s: bandpass(s, 450, 1.2)), 1.6),
               gain(normalize(loop_filter(noise, lambda s: lowpass(lowpass(s, 150), 150)), 1.0), 0.5),
               gain(loop_filter(noise, lambda s: highpass(s, 5000)), 0.15))
    flutter = [a + b - 1.0 for a, b in zip(lfo(n, 9, 0.12), lfo(n, 23, 0.07, phase=1.0))]
    pops = loop_filter(crackle(n, rng, 40), lambda s: bandpass(s, 2500, 1.0))
    return normalize(drive(mix(mul(roar, flutter), gain(pops, 0.8)), 1.3))


@sound("charge_loop_01")
def charge_loop(rng):
    # The fire button's charge: a bright hum with a fast shimmer. The button plays it while held
    # and raises its pitch with the charge, so it rises and falls with the ring.
    n = SR
    body = mix(osc("saw", 330, n), gain(osc("square", 165, n, pw=0.3), 0.4), gain(osc("sine", 660, n), 0.5))
    bright = loop_filter(body, lambda s: lowpass(s, 2400, 1.4))
    shimmer = lfo(n, 16, 0.25)
    return normalize(mul(bright, shimmer))


# --------------------------------------------------------------------------
# Main theme: 16 bars at 120 BPM in A minor, exactly 32 s, looping
# --------------------------------------------------------------------------

BPM = 120
STEP = 60.0 / BPM / 4          # a sixteenth note, seconds
BARS = 16
LOOP_N = ns(BARS * 16 * STEP)  # 705600 samples

# Per bar: bass root (MIDI) and the triad (MIDI) the arpeggio and melody sit on.
CHORDS = {
    "Am": (45, (69, 72, 76)), "F": (41, (65, 69, 72)), "C": (36, (67, 72, 76)),
    "G": (43, (67, 71, 74)), "Dm": (38, (65, 69, 74)), "E": (40, (64, 68, 71)),
}
PROGRESSION = ["Am", "F", "C", "G", "Am", "F", "C", "G",
               "F", "G", "Am", "Am", "F", "G", "Dm", "E"]

# Melody, per bar: (start step, length in steps, MIDI note).
MELODY = [
    [(0, 2, 69), (2, 2, 72), (4, 3, 76), (7, 1, 74), (8, 2, 76), (10, 2, 79), (12, 4, 76)],
    [(0, 3, 77), (3, 1, 76), (4, 2, 72), (6, 2, 69), (8, 4, 72), (12, 2, 74), (14, 2, 72)],
    [(0, 3, 79), (3, 1, 76), (4, 2, 72), (6, 2, 76), (8, 2, 79), (10, 2, 81), (12, 4, 79)],
    [(0, 3, 74), (3, 1, 71), (4, 2, 67), (6, 2, 71), (8, 4, 74), (12, 2, 74), (14, 2, 71)],
    [(0, 2, 69), (2, 2, 72), (4, 3, 76), (7, 1, 74), (8, 2, 76), (10, 2, 79), (12, 4, 76)],
    [(0, 3, 77), (3, 1, 76), (4, 2, 72), (6, 2, 69), (8, 2, 72), (10, 2, 77), (12, 4, 81)],
    [(0, 2, 79), (2, 2, 76), (4, 2, 79), (6, 2, 81), (8, 2, 79), (10, 2, 76), (12, 2, 72), (14, 2, 74)],
    [(0, 2, 74), (2, 2, 71), (4, 4, 67), (8, 2, 71), (10, 2, 74), (12, 4, 79)],
    [(0, 6, 81), (6, 2, 79), (8, 4, 77), (12, 2, 76), (14, 2, 77)],
    [(0, 6, 79), (6, 2, 77), (8, 4, 74), (12, 2, 71), (14, 2, 74)],
    [(0, 4, 76), (4, 4, 81), (8, 2, 79), (10, 2, 76), (12, 2, 72), (14, 2, 74)],
    [(0, 8, 76), (8, 2, 69), (10, 2, 72), (12, 2, 76), (14, 2, 79)],
    [(0, 4, 81), (4, 2, 81), (6, 2, 79), (8, 2, 77), (10, 2, 81), (12, 4, 84)],
    [(0, 4, 83), (4, 2, 79), (6, 2, 74), (8, 2, 79), (10, 2, 83), (12, 4, 86)],
    [(0, 4, 81), (4, 2, 77), (6, 2, 74), (8, 2, 77), (10, 2, 81), (12, 4, 77)],
    [(0, 4, 80), (4, 2, 76), (6, 2, 71), (8, 2, 76), (10, 2, 74), (12, 2, 71), (14, 2, 68)],
]

BASS_VERSE = [0, 0, 12, 0, 0, 0, 12, 0]      # per eighth: semitones above the root
BASS_CHORUS = [0, 12, 0, 12, 0, 12, 0, 12]   # octave bounce for the second half


def at_step(bar, step):
    return ns((bar * 16 + step) * STEP)


def kick_drum(rng):
    n = ns(0.35)
    body = mul(osc("sine", approach(180, 48, n, 0.03), n), env_exp(n, 0.12, 0.001))
    click = mul(highpass(white(n, rng), 3000), env_exp(n, 0.003, 0.0005))
    return drive(mix(body, gain(click, 0.3)), 1.6)


def snare_drum(rng):
    n = ns(0.25)
    tone = mul(osc("sine", approach(200, 175, n, 0.02), n), env_exp(n, 0.05, 0.001))
    rattle = mul(highpass(bandpass(white(n, rng), 3000, 0.6), 900), env_exp(n, 0.07, 0.001))
    return mix(gain(tone, 0.6), gain(normalize(rattle, 1.0), 0.9))


def hat(rng, tau, seconds):
    n = ns(seconds)
    return fade(mul(highpass(white(n, rng), 7000, 0.9), env_exp(n, tau, 0.0005)), 0.0, 0.005)


def crash(rng):
    n = ns(1.8)
    noise = highpass(white(n, rng), 4000)
    shimmer = modes(n, [(4870, 0.6, 0.3), (6320, 0.5, 0.25), (7930, 0.4, 0.2)], rng)
    return mul(mix(noise, shimmer), env_exp(n, 0.5, 0.001))


def drum_hits(bar):
    """(step, drum, velocity) for one bar: verse rock beat, then four-on-the-floor."""
    hits = []
    chorus = bar >= 8
    fill = bar in (7, 15)
    kicks = [0, 4, 8, 12] if chorus else [0, 8, 10]
    if bar in (3, 11) or (fill and not chorus):
        kicks.append(14)
    if bar == 15:
        kicks = [0, 4, 8]
    hits += [(s, "kick", 1.0 if s % 8 == 0 else 0.85) for s in kicks]
    if bar == 15:
        roll = [(s, "snare", 0.55 + 0.15 * (s - 12)) for s in (12, 13, 14, 15)]
        hits += [(4, "snare", 1.0), (10, "snare", 0.6)] + roll
    elif bar == 7:
        hits += [(4, "snare", 1.0), (12, "snare", 0.8), (14, "snare", 0.8), (15, "snare", 1.0)]
    else:
        hits += [(4, "snare", 1.0), (12, "snare", 1.0)]
    for s in range(16):
        if chorus and s % 4 == 2:
            hits.append((s, "open_hat", 0.7))
        elif chorus:
            hits.append((s, "hat", 0.8 if s % 4 == 0 else 0.45))
        elif s % 2 == 0:
            if s == 14 and not fill:
                hits.append((s, "open_hat", 0.6))
            else:
                hits.append((s, "hat", 0.9 if s % 4 == 0 else 0.6))
    if bar in (0, 8):
        hits.append((0, "crash", 1.0))
    return hits


def lead_note(freq, seconds):
    """Saturated lead: detuned saws over a square, a plucky filter, then overdrive."""
    n = ns(seconds + 0.06)
    vib = [1.0 + 0.004 * math.sin(TAU * 5.5 * i / SR) * min(1.0, max(0.0, i / SR - 0.15) * 4) for i in range(n)]
    f = [freq * v for v in vib]
    tone = mix(osc("saw", [v * 1.004 for v in f], n), osc("saw", [v * 0.996 for v in f], n),
               gain(osc("square", f, n), 0.5))
    cutoff = [900 + 3500 * e for e in env_exp(n, 0.15)]
    tone = lowpass(drive(lowpass(tone, cutoff, 1.2), 2.5), 5000)
    return mul(tone, env_adsr(n, seconds, 0.005, 0.1, 0.8, 0.05))


def bass_note(freq, seconds):
    n = ns(seconds)
    tone = mix(osc("saw", freq, n), gain(osc("sine", freq, n), 0.6))
    cutoff = [600 + 1200 * e for e in env_exp(n, 0.06)]
    return mul(drive(lowpass(tone, cutoff, 1.1), 1.8), env_adsr(n, seconds - 0.02, 0.003, 0.05, 0.8, 0.02))


def power_chord(root, seconds, palm_muted):
    """Rhythm part: root, fifth and octave through heavy distortion."""
    n = ns(seconds)
    tone = [0.0] * n
    for interval in (0, 7, 12):
        f = midi_hz(root + interval)
        tone = mix(tone, osc("saw", f * 1.003, n), osc("saw", f * 0.997, n))
    tone = drive(gain(tone, 0.25), 4.0)
    if palm_muted:
        tone = lowpass(tone, [900 + 1500 * e for e in env_exp(n, 0.04)], 0.9)
    else:
        tone = lowpass(tone, 2400, 0.8)
    return mul(tone, env_adsr(n, seconds - 0.02, 0.004, 0.08, 0.7, 0.02))


def arp_note(freq, seconds):
    n = ns(seconds)
    tone = lowpass(osc("square", freq, n, pw=0.25), 3500)
    return mul(tone, env_exp(n, 0.08, 0.002))


def rhythm_root(chord):
    """Power-chord root kept between D3 and C#4 so it stays under the melody."""
    r = CHORDS[chord][0]
    while r < 50:
        r += 12
    return r


def render_cached(cache, key, fn):
    if key not in cache:
        cache[key] = fn()
    return cache[key]


def duck_envelope(kick_positions):
    """Sidechain pump: the bass and chords dip under each kick (wraps round the loop)."""
    dip = [0.0] * LOOP_N
    m = ns(0.4)
    shape = [0.45 * min(1.0, i / ns(0.005)) * math.exp(-i / (0.1 * SR)) for i in range(m)]
    for pos in kick_positions:
        for i, v in enumerate(shape):
            j = (pos + i) % LOOP_N
            dip[j] = max(dip[j], v)
    return [1.0 - v for v in dip]


def fold(buf):
    """Wrap whatever rings past the loop point back onto the start."""
    out = list(buf[:LOOP_N]) + [0.0] * max(0, LOOP_N - len(buf))
    for i in range(LOOP_N, len(buf)):
        out[i % LOOP_N] += buf[i]
    return out


@sound("electro_rock")
def electro_rock(rng):
    drums = {"kick": kick_drum(rng), "snare": snare_drum(rng), "hat": hat(rng, 0.012, 0.06),
             "open_hat": hat(rng, 0.07, 0.25), "crash": crash(rng)}
    drum_gain = {"kick": 0.9, "snare": 0.55, "hat": 0.16, "open_hat": 0.13, "crash": 0.22}
    drum_bus, pumped_bus, lead_bus = [0.0] * LOOP_N, [0.0] * LOOP_N, [0.0] * LOOP_N
    kick_positions = []
    cache = {}
    eighth = 2 * STEP
    for bar, chord in enumerate(PROGRESSION):
        chorus = bar >= 8
        for step, drum, vel in drum_hits(bar):
            place(drum_bus, drums[drum], at_step(bar, step), vel * drum_gain[drum])
            if drum == "kick":
                kick_positions.append(at_step(bar, step))
        root, triad = CHORDS[chord]
        for k, interval in enumerate(BASS_CHORUS if chorus else BASS_VERSE):
            note = render_cached(cache, ("bass", root + interval),
                                 lambda: bass_note(midi_hz(root + interval), eighth * 0.9))
            place(pumped_bus, note, at_step(bar, 2 * k), 0.5 if k % 4 == 0 else 0.42)
        r = rhythm_root(chord)
        if chorus:
            for step, length in ((0, 6), (6, 6), (12, 4)):
                hit = render_cached(cache, ("open", r, length), lambda: power_chord(r, length * STEP, False))
                place(pumped_bus, hit, at_step(bar, step), 0.17)
            for step in range(16):
                note = triad[step % 3] + (12 if step % 6 >= 3 else 0)
                blip = render_cached(cache, ("arp", note), lambda: arp_note(midi_hz(note), STEP))
                place(pumped_bus, blip, at_step(bar, step), 0.07)
        else:
            for k in range(8):
                chug = render_cached(cache, ("chug", r), lambda: power_chord(r, eighth, True))
                place(pumped_bus, chug, at_step(bar, 2 * k), 0.2 if k in (0, 3, 6) else 0.13)
        for step, length, note in MELODY[bar]:
            tone = render_cached(cache, ("lead", note, length), lambda: lead_note(midi_hz(note), length * STEP))
            place(lead_bus, tone, at_step(bar, step), 0.3)
    lead_bus = feedback_delay(lead_bus, 3 * STEP, 0.3, 0.35, 3.0)
    pumped = mul(fold(pumped_bus), duck_envelope(kick_positions))
    song = mix(fold(drum_bus), pumped, fold(lead_bus))
    # Bus glue: a gentle tanh keeps the kick peaks from dictating the loudness.
    return normalize(drive(normalize(song, 1.0), 1.6))


# --------------------------------------------------------------------------

def write_wav(path, samples, rate=SR):
    frames = struct.pack("<%dh" % len(samples),
                         *[int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples])
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def main(names):
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("unknown sound(s): %s; known: %s" % (", ".join(unknown), ", ".join(sorted(SOUNDS))))
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in names or sorted(SOUNDS):
        samples = SOUNDS[name](random.Random(zlib.crc32(name.encode("utf-8"))))
        path = os.path.join(OUT_DIR, name + ".wav")
        write_wav(path, samples)
        print("%-20s %6.2f s" % (name, len(samples) / SR))


if __name__ == "__main__":
    main(sys.argv[1:])
