"""Every sound effect of the game, layered from noise, tones and SoX reverb. Fixed seeds: the same files each run.

Run: python3 art/audio/sfx.py assets/Audio/Sounds
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
from audiokit import RATE, bell, place, encode, env, fade_edges, level, mix, noise, seconds, sox, spectral, sweep, t_axis, tone  # noqa: E402

UI_DB = -19.0
BATTLE_DB = -15.0
LOOP_DB = -20.0


def rng(name):
    return np.random.default_rng(sum(ord(c) * (i + 1) for i, c in enumerate(name)))


# ------------------------------------------------------------------ interface


def click(r, dur=0.012, lo=2500, hi=9000):
    return spectral(noise(dur, r), lo, hi) * env(dur, 0.0005, 0.003)


def ui_tap(r):
    body = sweep(1900, 1250, 0.05) * env(0.05, 0.001, 0.012)
    thump = sweep(420, 260, 0.06) * env(0.06, 0.001, 0.02)
    return mix(0.09, (click(r), 0, 0.9), (body, 0.0, 0.5), (thump, 0.0, 0.6))


def ui_button(r):
    a = tone(880, 0.12, ((1, 1), (2, 0.3), (3, 0.12)), 0.05) * env(0.12, 0.002)
    b = tone(1320, 0.16, ((1, 1), (2, 0.3), (3, 0.1)), 0.07) * env(0.16, 0.002)
    x = mix(0.3, (click(r), 0, 0.6), (a, 0.0, 0.5), (b, 0.05, 0.55))
    return sox(x, "reverb", "25", "50", "40")


def coin(r, pitch=1.0, dur=0.35):
    partials = ((1, 1.0), (1.52, 0.6), (2.41, 0.4), (3.68, 0.25))
    return mix(dur, (tone(2300 * pitch, dur, partials, 0.09) * env(dur, 0.0005), 0, 1.0), (click(r, 0.006, 4000, 12000), 0, 0.6))


def ui_coins(r):
    layers = []
    for i in range(7):
        layers.append((coin(r, r.uniform(0.92, 1.12)), 0.035 * i + r.uniform(0, 0.02), r.uniform(0.4, 0.7)))
    x = mix(0.6, *layers)
    return sox(x, "reverb", "20", "50", "30")


def chime(notes, step, dur, r, decay=0.45):
    layers = [(bell(f, dur, decay), i * step, 0.6) for i, f in enumerate(notes)]
    return mix(step * len(notes) + dur, *layers)


D = 293.66
SCALE = {n: D * 2 ** (k / 12) for n, k in dict(D=0, E=2, F=3, Fs=4, G=5, A=7, Bb=8, B=9, C=10, Cs=11).items()}


def note(name, octave=0):
    return SCALE[name] * 2**octave


def ui_buy(r):
    coins = ui_coins(r)
    ring = chime([note("D", 1), note("Fs", 1), note("A", 1)], 0.06, 0.6, r)
    drawer = sweep(180, 90, 0.12) * env(0.12, 0.002, 0.04)
    return sox(mix(0.9, (drawer, 0, 0.7), (coins, 0.02, 0.8), (ring, 0.08, 0.5)), "reverb", "30", "50", "50")


def whoosh(r, dur, lo0, lo1, up=True):
    n = noise(dur, r)
    t = t_axis(dur) / dur
    out = np.zeros_like(n)
    bands = 12
    for k in range(bands):
        seg = slice(int(len(n) * k / bands), int(len(n) * (k + 1) / bands))
        c = lo0 * (lo1 / lo0) ** (k / (bands - 1))
        out[seg] = spectral(n, c * 0.6, c * 1.8)[seg]
    shape = np.sin(np.pi * t) ** 1.5 if up else np.exp(-t * 4)
    return out * shape


def sparkle(r, dur=0.6, count=9, base=2.0):
    layers = []
    for _ in range(count):
        f = note(["D", "Fs", "A"][r.integers(3)], int(r.integers(1, 3))) * base / 2
        layers.append((bell(f, 0.3, 0.12), r.uniform(0, dur - 0.3), r.uniform(0.2, 0.45)))
    return mix(dur, *layers)


def ui_card(r):
    x = mix(0.8, (whoosh(r, 0.35, 600, 4000), 0, 0.7), (sparkle(r, 0.7), 0.18, 0.6), (click(r), 0.28, 0.5))
    return sox(x, "reverb", "40", "50", "60")


def ui_levelup(r):
    arp = chime([note("D"), note("F"), note("A"), note("D", 1), note("F", 1)], 0.07, 0.8, r, 0.5)
    pad = tone(note("D", -1), 1.1, ((1, 1), (2, 0.5), (3, 0.25)), None) * env(1.1, 0.15, power=2)
    return sox(mix(1.3, (arp, 0, 0.7), (pad, 0.05, 0.25), (sparkle(r, 0.8), 0.35, 0.35)), "reverb", "45", "50", "70")


def clunk(r, pitch=1.0):
    body = sweep(160 * pitch, 70 * pitch, 0.18) * env(0.18, 0.001, 0.05)
    metal = tone(740 * pitch, 0.25, ((1, 1), (1.73, 0.6), (2.9, 0.4)), 0.05) * env(0.25, 0.001)
    return mix(0.3, (body, 0, 1.0), (metal, 0, 0.35), (click(r, 0.01, 1500, 6000), 0, 0.7))


def ui_tank_levelup(r):
    rise = chime([note("A", -1), note("D"), note("Fs"), note("A"), note("D", 1)], 0.08, 0.9, r, 0.5)
    return sox(mix(1.4, (clunk(r), 0, 0.9), (clunk(r, 1.3), 0.12, 0.6), (rise, 0.2, 0.7)), "reverb", "40", "50", "60")


def ui_result(r):
    swell = whoosh(r, 0.6, 200, 3000) * 0.8
    chord = sum(tone(f, 1.6, ((1, 1), (2, 0.4), (3, 0.2), (4, 0.1)), 0.8) for f in (note("D", -1), note("A", -1), note("D"), note("F")))
    chord *= env(1.6, 0.01)
    boom = sweep(90, 40, 0.6) * env(0.6, 0.002, 0.2)
    return sox(mix(2.2, (swell, 0, 0.8), (boom, 0.55, 0.9), (chord, 0.55, 0.35)), "reverb", "50", "50", "80")


def ui_fly_start(r):
    return sox(mix(0.7, (whoosh(r, 0.55, 300, 3500), 0, 1.0), (sparkle(r, 0.5, 5), 0.1, 0.3)), "reverb", "30", "50", "50")


def ui_fly_end(r):
    thud = sweep(140, 60, 0.3) * env(0.3, 0.001, 0.08)
    return sox(mix(0.9, (thud, 0, 1.0), (click(r, 0.02, 800, 5000), 0, 0.6), (sparkle(r, 0.7, 7), 0.05, 0.5)), "reverb", "35", "50", "60")


def ui_unlock(r):
    latch = mix(0.4, (click(r, 0.01, 2000, 8000), 0, 1.0), (click(r, 0.01, 1500, 6000), 0.09, 0.8), (clunk(r, 1.6), 0.1, 0.6))
    creak = sweep(300, 520, 0.5, "saw") * env(0.5, 0.05, power=1.5)
    creak = spectral(creak, 400, 2500) * 0.3
    rise = chime([note("D"), note("A"), note("D", 1)], 0.09, 0.6, r)
    return sox(mix(1.2, (latch, 0, 1.0), (creak, 0.15, 0.6), (rise, 0.4, 0.5)), "reverb", "35", "50", "60")


def count_loop(r):
    """A counter that ticks eight times a second; the loop is exactly half a second."""
    dur = 0.5
    out = np.zeros(seconds(dur))
    for i in range(4):
        tick = tone(2600 if i % 2 == 0 else 2200, 0.05, ((1, 1), (2.4, 0.3)), 0.012) * env(0.05, 0.0005)
        out[seconds(i * dur / 4) : seconds(i * dur / 4) + len(tick)] += tick
    return out


# ------------------------------------------------------------------ battle


def shot(r, weight=1.0):
    """A crack, a thump and a rolling tail."""
    crack = spectral(noise(0.05, r), 1800, 12000) * env(0.05, 0.0003, 0.008)
    thump = sweep(75 / weight**0.3, 32, 0.45) * env(0.45, 0.001, 0.12)
    body = spectral(noise(0.5, r), 60, 900) * env(0.5, 0.001, 0.09)
    tail = spectral(noise(2.2 * weight, r), 40, 420) * env(2.2 * weight, 0.02, 0.5 * weight)
    mech = clunk(r, 1.4) * 0.3
    x = mix(2.6 * weight, (crack, 0, 1.0), (thump, 0, 1.5 * weight), (body, 0, 0.9), (tail, 0.02, 0.55), (mech, 0.25, 0.6))
    return sox(x, "reverb", "40", "60", "90", "100", "20")


def explosion(r, size):
    dur = 1.2 + 2.0 * size
    boom = sweep(60 + 30 * (1 - size), 24, 1.0 + size) * env(1.0 + size, 0.002, 0.3 + 0.3 * size)
    blast = spectral(noise(dur, r), 30, 1200 + 2000 * (1 - size)) * env(dur, 0.003, 0.18 + 0.4 * size)
    crack = spectral(noise(0.08, r), 1500, 10000) * env(0.08, 0.0003, 0.015)
    layers = [(boom, 0, 1.4), (blast, 0, 1.0), (crack, 0, 0.9)]
    debris = int(4 + 14 * size)
    for _ in range(debris):
        d = click(r, 0.03, 800, 5000) * r.uniform(0.15, 0.45)
        layers.append((d, r.uniform(0.2, dur * 0.7), 1.0))
    return sox(mix(dur + 0.5, *layers), "reverb", "50", "60", "100", "100", "30")


def building(r):
    dur = 2.6
    boom = explosion(r, 0.5)
    crash = spectral(noise(dur, r), 200, 5000) * env(dur, 0.01, 0.5)
    layers = [(boom, 0, 0.9), (crash, 0.05, 0.5)]
    for _ in range(22):
        f = r.uniform(300, 1400)
        piece = tone(f, 0.15, ((1, 1), (1.6, 0.5), (2.3, 0.3)), 0.03) * env(0.15, 0.001)
        layers.append((piece, r.uniform(0.1, 1.8), r.uniform(0.1, 0.35)))
    return sox(mix(3.4, *layers), "reverb", "40", "60", "80")


def impact(r):
    clang = tone(r.uniform(480, 520), 0.6, ((1, 1), (1.47, 0.7), (2.09, 0.5), (2.76, 0.35), (3.9, 0.2)), 0.12) * env(0.6, 0.0005)
    hit = spectral(noise(0.12, r), 600, 9000) * env(0.12, 0.0003, 0.02)
    thud = sweep(120, 60, 0.2) * env(0.2, 0.001, 0.05)
    return sox(mix(0.9, (hit, 0, 1.0), (clang, 0, 0.5), (thud, 0, 0.8)), "reverb", "30", "50", "50")


def ground_hit(r):
    thud = sweep(90, 40, 0.4) * env(0.4, 0.001, 0.1)
    dirt = spectral(noise(0.8, r), 150, 2500) * env(0.8, 0.005, 0.15)
    for _ in range(8):
        dirt = place(dirt, click(r, 0.02, 600, 3000) * r.uniform(0.1, 0.3), r.uniform(0.1, 0.6))
    return sox(mix(1.0, (thud, 0, 1.2), (dirt, 0, 0.8)), "reverb", "30", "50", "60")


def periodic_noise(dur, r, lo, hi):
    return spectral(noise(dur, r), lo, hi, circular=True)


def engine(r, rpm_hz, roughness, clatter):
    """A diesel loop of exactly two seconds: every partial and every modulation repeats a whole number of times."""
    dur = 2.0
    t = t_axis(dur)
    f0 = round(rpm_hz * dur) / dur
    x = np.zeros_like(t)
    for k in range(1, 24):
        amp = 1.0 / k**0.9 * (1.3 if k % 2 == 0 else 1.0)
        x += amp * np.sin(2 * np.pi * f0 * k * t + k * 0.7)
    # each firing stroke slightly different in strength
    fire = 1 + 0.25 * np.sin(2 * np.pi * (f0 / 4) * t) + 0.12 * np.sin(2 * np.pi * 1.5 * t)
    x *= fire
    x += roughness * periodic_noise(dur, r, 80, 1400) * (1 + 0.5 * np.sin(2 * np.pi * f0 * t))
    x += 0.25 * periodic_noise(dur, r, 40, 160)
    if clatter:
        rate = round(clatter * dur) / dur
        ticks = np.maximum(0, np.sin(2 * np.pi * rate * t)) ** 30
        x += 0.9 * spectral(periodic_noise(dur, r, 500, 4000) * ticks, 300, 6000, circular=True)
    return spectral(x, 25, 5000, circular=True)


def brake_loop(r):
    dur = 1.0
    t = t_axis(dur)
    squeal = np.sin(2 * np.pi * 1850 * t) * (0.6 + 0.4 * np.sin(2 * np.pi * 7 * t)) + 0.5 * np.sin(2 * np.pi * 3700 * t)
    grind = periodic_noise(dur, r, 300, 3500)
    return spectral(0.3 * squeal + grind, 200, 8000, circular=True)


def engine_start(r):
    dur = 2.8
    whine = sweep(220, 900, 0.9, "saw") * env(0.9, 0.02, power=0.6)
    whine = spectral(whine, 200, 3000) * 0.3
    idle = np.tile(engine(r, 26, 0.35, 0), 2)[: seconds(2.0)]
    idle *= np.linspace(0, 1, len(idle)) ** 0.5
    coughs = []
    for i in range(5):
        coughs.append((sweep(90, 45, 0.15) * env(0.15, 0.002, 0.05) + spectral(noise(0.15, r), 80, 1500) * env(0.15, 0.002, 0.04), 0.55 + i * 0.12, 0.9))
    x = mix(dur, (whine, 0, 1.0), *coughs, (idle, 0.8, 0.7))
    return fade_edges(x, 0.002, 0.3)


# ------------------------------------------------------------------ abilities: one sound for each kind, told apart by ear


def fire_roar(r, dur, lo=60, hi=1800):
    """A flickering roar of flame."""
    t = t_axis(dur)
    flicker = 1 + 0.35 * spectral(noise(dur, r), 3, 14) / 0.05
    roar = spectral(noise(dur, r), lo, hi) * np.clip(flicker, 0.3, 2.0)
    crackle = np.zeros(seconds(dur))
    for _ in range(int(dur * 30)):
        crackle = place(crackle, click(r, 0.006, 2000, 9000) * r.uniform(0.1, 0.5), r.uniform(0, dur * 0.9))
    return (roar + crackle) * env(dur, 0.03, dur * 0.35) * np.minimum(1, t / 0.08 + 0.05)


def zap(r, dur, f0=90):
    """An electric arc: a buzzing saw whose pitch jitters, with sparks."""
    t = t_axis(dur)
    jitter = np.cumsum(r.standard_normal(len(t))) / np.sqrt(len(t)) * 0.6
    phase = 2 * np.pi * np.cumsum(f0 * np.exp(jitter)) / RATE
    buzz = spectral(2 * ((phase / (2 * np.pi)) % 1) - 1, 80, 9000)
    gate = (spectral(noise(dur, r), 8, 40) > 0).astype(float) * 0.6 + 0.4
    sparks = spectral(noise(dur, r), 3000, 12000) * gate
    return (0.8 * buzz + 0.5 * sparks) * env(dur, 0.002, dur * 0.4)


def ability_through_shot(r):
    """A hard crack with a ringing, piercing whistle that tears away."""
    ring = tone(1850, 1.0, ((1, 1), (1.5, 0.5), (2.9, 0.3)), 0.25) * env(1.0, 0.001)
    zip_ = sweep(5200, 900, 0.35) * env(0.35, 0.001, 0.12)
    return sox(mix(2.8, (shot(r, 1.1), 0, 1.0), (ring, 0.0, 0.25), (zip_, 0.01, 0.35)), "reverb", "30", "50", "60")


def ability_forsage(r):
    """The engine revs hard with a rising turbo whine."""
    rev = spectral(sweep(45, 140, 1.6, "saw", curve=0.6), 30, 3000) * env(1.6, 0.05, 0.9, power=0.5)
    turbo = sweep(900, 4200, 1.4, curve=0.7) * env(1.4, 0.2, 0.5, power=0.5)
    gust = whoosh(r, 1.2, 200, 3000)
    return sox(mix(2.0, (rev, 0, 1.0), (turbo, 0.1, 0.18), (gust, 0.2, 0.7)), "reverb", "30", "50", "50")


def ability_xray(r):
    """A sonar ping that echoes off into the distance, over a rising shimmer."""
    ping = tone(1396.9, 0.9, ((1, 1), (2.01, 0.2)), 0.3) * env(0.9, 0.002)
    layers = [(ping, 0, 1.0)] + [(ping, 0.28 * k, 0.5 ** k) for k in range(1, 4)]
    shimmer = sparkle(r, 1.0, 12, 3.0)
    return sox(mix(2.2, *layers, (shimmer, 0.05, 0.25)), "reverb", "60", "50", "100")


def ability_smoke(r):
    """A muffled pop, then a long hiss of smoke pouring out."""
    pop = sweep(160, 60, 0.2) * env(0.2, 0.001, 0.05)
    hiss = spectral(noise(2.2, r), 1500, 9000) * env(2.2, 0.08, 0.9)
    billow = spectral(noise(2.2, r), 100, 700) * env(2.2, 0.15, 0.8)
    return sox(mix(2.6, (shot(r, 0.7), 0, 0.5), (pop, 0.05, 1.0), (hiss, 0.12, 0.35), (billow, 0.12, 0.6)), "reverb", "40", "50", "70")


def ability_repair(r):
    """A ratchet and wrench at work, closing on a rising major chime."""
    layers = []
    for k in range(9):
        layers.append((click(r, 0.015, 1500, 7000), 0.05 + k * 0.07, 0.6))
    layers.append((clunk(r, 1.6), 0.7, 0.6))
    arp = chime([note("D", 1), note("Fs", 1), note("A", 1), note("D", 2)], 0.09, 0.7, r)
    layers.append((arp, 0.8, 0.5))
    return sox(mix(2.0, *layers), "reverb", "40", "50", "60")


def ability_area_shot(r):
    """A heavy lobbing shot, then a wide, deep blast."""
    return mix(3.6, (shot(r, 1.2), 0, 0.9), (explosion(r, 0.6), 0.6, 0.9))


def ability_homing(r):
    """Three quickening lock-on beeps and the whoosh of a guided round."""
    beep = tone(1760, 0.07, ((1, 1), (3, 0.15))) * env(0.07, 0.002, 0.03)
    lock = tone(2349.3, 0.25, ((1, 1), (3, 0.15))) * env(0.25, 0.002, 0.1)
    launch = whoosh(r, 0.9, 300, 4000)
    return sox(mix(1.8, (beep, 0, 0.6), (beep, 0.14, 0.6), (beep, 0.24, 0.6), (lock, 0.32, 0.6), (shot(r, 0.8), 0.55, 0.7),
                   (launch, 0.6, 0.8)), "reverb", "30", "50", "50")


def ability_shield(r):
    """A deep energy hum swelling up, capped by a bright shimmering ring."""
    t = t_axis(1.8)
    hum = (np.sin(2 * np.pi * 110 * t) + 0.6 * np.sin(2 * np.pi * 165 * t) + 0.4 * np.sin(2 * np.pi * 220.7 * t))
    hum *= (1 + 0.3 * np.sin(2 * np.pi * 6 * t)) * env(1.8, 0.35, 0.6, power=0.6)
    rise = sweep(300, 1200, 0.5) * env(0.5, 0.2, 0.3, power=0.5)
    ring = bell(note("A", 2), 1.2, 0.5)
    return sox(mix(2.2, (hum, 0, 0.6), (rise, 0, 0.25), (ring, 0.4, 0.35), (sparkle(r, 0.9, 10, 3.0), 0.45, 0.3)),
               "reverb", "50", "50", "80")


def ability_stationary(r):
    """Hydraulics hiss and heavy locks clamp the tank to the ground."""
    hiss = spectral(noise(0.8, r), 2500, 10000) * env(0.8, 0.02, 0.3)
    servo = spectral(sweep(180, 90, 0.6, "saw"), 60, 2000) * env(0.6, 0.02, 0.3)
    return sox(mix(1.8, (servo, 0, 0.5), (hiss, 0.05, 0.4), (clunk(r, 0.6), 0.55, 1.0), (clunk(r, 0.55), 0.8, 1.0),
                   (sweep(70, 35, 0.4) * env(0.4, 0.001, 0.1), 0.8, 1.0)), "reverb", "35", "50", "60")


def ability_artillery(r):
    """Far guns thump, shells whistle down and burst in the distance."""
    layers = []
    for k in range(3):
        layers.append((sweep(70, 40, 0.3) * env(0.3, 0.002, 0.08), k * 0.18, 0.5))
    whistle = sweep(2600, 700, 1.2, curve=1.6) * env(1.2, 0.3, 0.9, power=0.5)
    layers.append((whistle, 0.5, 0.3))
    boom = spectral(explosion(r, 0.8), 20, 1500)
    layers.append((boom, 1.7, 0.8))
    return sox(mix(4.6, *layers), "reverb", "70", "50", "100")


def ability_hide(r):
    """The tank melts away: a soft falling sweep of air with a faint shimmer."""
    fall = whoosh(r, 1.1, 3500, 250)
    low = sweep(400, 120, 1.0) * env(1.0, 0.05, 0.4)
    return sox(mix(1.6, (fall, 0, 1.0), (low, 0.05, 0.2), (sparkle(r, 0.6, 6, 2.5), 0, 0.2)), "reverb", "60", "50", "90")


def ability_stun(r):
    """A shot charged with a crackling electric arc."""
    return sox(mix(2.4, (shot(r, 0.8), 0, 0.7), (zap(r, 0.9), 0.02, 0.9), (zap(r, 0.4, 140), 0.5, 0.5)), "reverb", "30", "50", "50")


def ability_incendiary(r):
    """A shot that flares into a short burst of flame."""
    return sox(mix(2.6, (shot(r, 0.9), 0, 0.8), (fire_roar(r, 1.4), 0.08, 0.9)), "reverb", "30", "50", "50")


def ability_napalm(r):
    """A deep whoomp as the ground catches, then a wide roaring fire."""
    whoomp = sweep(110, 40, 0.5) * env(0.5, 0.005, 0.15) + spectral(noise(0.5, r), 60, 800) * env(0.5, 0.01, 0.15)
    return sox(mix(3.4, (shot(r, 1.0), 0, 0.6), (whoomp, 0.3, 1.2), (fire_roar(r, 2.6, 40, 1400), 0.35, 1.0)),
               "reverb", "45", "50", "80")


def ability_auto_turret(r):
    """Servos unfold a turret, it locks in place, and it fires a short burst."""
    servo = spectral(sweep(300, 700, 0.6, "saw"), 200, 4000) * env(0.6, 0.02, 0.3)
    layers = [(servo, 0, 0.35), (clunk(r, 1.1), 0.6, 0.9), (clunk(r, 1.5), 0.75, 0.6)]
    for k in range(3):
        layers.append((shot(r, 0.4), 1.0 + k * 0.16, 0.5))
    return sox(mix(2.6, *layers), "reverb", "30", "50", "50")


ABILITIES = {
    "ThroughShot": ability_through_shot,
    "Forsage": ability_forsage,
    "Xray": ability_xray,
    "SmokeBullet": ability_smoke,
    "Repair": ability_repair,
    "AreaBullet": ability_area_shot,
    "AutoAimBullet": ability_homing,
    "Shield": ability_shield,
    "StationaryMode": ability_stationary,
    "Artillery": ability_artillery,
    "Hide": ability_hide,
    "StunShot": ability_stun,
    "IncendiaryShot": ability_incendiary,
    "Napalm": ability_napalm,
    "AutoTurret": ability_auto_turret,
}


# ------------------------------------------------------------------ catalogue

SOUNDS = {
    "UITap": (ui_tap, UI_DB, False),
    "UIButton": (ui_button, UI_DB, False),
    "UIBuy": (ui_buy, UI_DB, False),
    "UICardFX": (ui_card, UI_DB, False),
    "UICoins": (ui_coins, UI_DB, False),
    "UILevelup": (ui_levelup, UI_DB, False),
    "UITankLevelup": (ui_tank_levelup, UI_DB, False),
    "UIResultScreen": (ui_result, UI_DB, False),
    "UIStartFlyChest": (ui_fly_start, UI_DB, False),
    "UIEndFlyChest": (ui_fly_end, UI_DB, False),
    "UIStartChestUnlock": (ui_unlock, UI_DB, False),
    "SoundFXCount": (count_loop, LOOP_DB - 2, True),
    "BulwarkTank_TankShot": (lambda r: shot(r, 1.0), BATTLE_DB, False),
    "LightTank_TankShot": (lambda r: shot(r, 0.7), BATTLE_DB, False),
    "HeavyTank_TankShot": (lambda r: shot(r, 1.35), BATTLE_DB, False),
    "ExplosionBulletDestroy": (lambda r: explosion(r, 0.15), BATTLE_DB, False),
    "ExplosionTankDestroy": (lambda r: explosion(r, 1.0), BATTLE_DB, False),
    "ExplosionBuildDestroy": (building, BATTLE_DB, False),
    "ImpactArmour": (impact, BATTLE_DB, False),
    "ImpactGround": (ground_hit, BATTLE_DB, False),
    "EngineStartUp": (engine_start, LOOP_DB, False),
    "EngineIdle": (lambda r: engine(r, 26, 0.35, 0), LOOP_DB, True),
    "EngineRunning": (lambda r: engine(r, 41, 0.6, 11), LOOP_DB, True),
    "Brake": (brake_loop, LOOP_DB - 3, True),
}
SOUNDS.update({"Ability" + kind: (fn, BATTLE_DB, False) for kind, fn in ABILITIES.items()})


def make(out_dir, names=None):
    for name, (fn, target, loop) in SOUNDS.items():
        if names and name not in names:
            continue
        x = fn(rng(name))
        if x.ndim > 1:
            x = x.mean(axis=1)
        if not loop:
            # trim the reverb's silent end and soften both edges
            a = np.abs(x)
            last = np.nonzero(a > a.max() * 0.002)[0]
            x = x[: (last[-1] + 1) if len(last) else len(x)]
            x = fade_edges(x, 0.001, min(0.05, len(x) / RATE / 4))
        x = level(x, target)
        # loops get a finer encoding: coarse quantisation shows as a step where the clip wraps
        encode(os.path.join(out_dir, name + ".ogg"), x, 6 if loop else 4)
        print(f"{name}: {len(x) / RATE:.2f} s")


if __name__ == "__main__":
    make(sys.argv[1], sys.argv[2:])
