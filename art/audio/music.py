"""The lobby theme, two battle tracks and the jingles, all in D minor or its major, written as MIDI
by this script and played through FluidSynth with the General MIDI sound font.

Run: python3 art/audio/music.py assets/Audio/Music
"""

import os
import random
import struct
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
from audiokit import RATE, encode, fade_edges, level, read_wav, seconds  # noqa: E402

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TPB = 480  # ticks per beat

# ------------------------------------------------------------------ a tiny MIDI writer


class Song:
    def __init__(self, bpm):
        self.bpm = bpm
        self.events = []  # (tick, order, bytes)
        self.programs = {}

    def program(self, ch, prog, volume=100, pan=64, reverb=40):
        self.events.append((0, 0, bytes([0xC0 | ch, prog])))
        self.events.append((0, 0, bytes([0xB0 | ch, 7, volume])))
        self.events.append((0, 0, bytes([0xB0 | ch, 10, pan])))
        self.events.append((0, 0, bytes([0xB0 | ch, 91, reverb])))

    def note(self, ch, pitch, beat, length, vel=96):
        on = int(round(beat * TPB))
        off = int(round((beat + length) * TPB)) - 1
        self.events.append((on, 2, bytes([0x90 | ch, pitch, max(1, min(127, vel))])))
        self.events.append((max(on + 1, off), 1, bytes([0x80 | ch, pitch, 0])))

    def chord(self, ch, pitches, beat, length, vel=80):
        for p in pitches:
            self.note(ch, p, beat, length, vel)

    def write(self, path):
        tempo = int(60_000_000 / self.bpm)
        track = bytearray(b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big"))
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            delta = tick - last
            last = tick
            track += vlq(delta) + data
        track += b"\x00\xff\x2f\x00"
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPB))
            f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def render(song, seconds_long, loop=False, tail=3.0):
    """Plays the song through FluidSynth. A loop gets its reverb tail folded onto its start."""
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "a.mid"), os.path.join(tmp, "a.wav")
        song.write(mid)
        subprocess.run(
            ["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-o", "synth.reverb.room-size=0.6",
             "-F", wav, SOUND_FONT, mid],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )
        x = read_wav(wav)
    n = seconds(seconds_long)
    if x.shape[0] < n + seconds(tail):
        x = np.vstack([x, np.zeros((n + seconds(tail) - x.shape[0], x.shape[1]))])
    if loop:
        body = x[:n].copy()
        body[: seconds(tail)] += x[n : n + seconds(tail)]
        return body
    end = x[: n + seconds(tail)]
    return fade_edges(end, 0.0, tail * 0.6)


# ------------------------------------------------------------------ harmony

D4 = 62
MINOR = [0, 2, 3, 5, 7, 8, 10]
CHORDS = {  # roots as offsets from D, with their triad in D minor
    "i": (0, [0, 3, 7]),
    "iv": (5, [0, 3, 7]),
    "v": (7, [0, 4, 7]),
    "VI": (8, [0, 4, 7]),
    "III": (3, [0, 4, 7]),
    "VII": (10, [0, 4, 7]),
    "ii0": (2, [0, 3, 6]),
    "I": (0, [0, 4, 7]),
    "IV": (5, [0, 4, 7]),
}
KICK, SNARE, HAT, OPEN_HAT, CRASH, RIDE, TOM_LO, TOM_HI, CLAP, RIM, TIMPANI_CH = 36, 38, 42, 46, 49, 51, 45, 48, 39, 37, 9


def chord_tones(name, base=D4):
    root, triad = CHORDS[name]
    return [base + root + t for t in triad]


def scale_pitch(degree, base=D4):
    octave, step = divmod(degree, 7)
    return base + 12 * octave + MINOR[step]


def melody(rng, bars, progression, beats=4, density=0.6, span=(0, 9)):
    """A tune built from a one-bar rhythm motif, landing on chord tones on strong beats."""
    motif = []
    b = 0.0
    while b < beats:
        length = rng.choice([0.5, 0.5, 1.0, 1.0, 1.5, 0.25]) if rng.random() < density else 1.0
        length = min(length, beats - b)
        motif.append((b, length))
        b += length
    out = []
    degree = rng.randint(span[0] + 2, span[1] - 2)
    for bar in range(bars):
        name = progression[bar % len(progression)]
        root, triad = CHORDS[name]
        tones = {(root + t) % 12 for t in triad}
        rhythm = motif if bar % 4 != 3 else [(0, 1.5), (1.5, 0.5), (2, 2)]
        for beat, length in rhythm:
            step = rng.choice([-2, -1, -1, 1, 1, 2, 0, 3, -3])
            degree = max(span[0], min(span[1], degree + step))
            pitch = scale_pitch(degree)
            if beat in (0, 2) or length >= 1:
                # snap to the nearest chord tone
                cand = [p for p in range(pitch - 3, pitch + 4) if p % 12 in {(D4 + x) % 12 for x in tones}]
                pitch = min(cand, key=lambda p: abs(p - pitch)) if cand else pitch
                degree = max(span[0], min(span[1], degree))
            out.append((bar * beats + beat, length * 0.92, pitch))
    return out


# ------------------------------------------------------------------ pieces


def drums(song, bars, style, start=0, fills=True):
    for bar in range(bars):
        b0 = (start + bar) * 4
        last = bar % 8 == 7 and fills
        if style == "battle":
            for k in (0, 1.5, 2, 2.75) if bar % 2 else (0, 0.75, 2, 2.5):
                song.note(9, KICK, b0 + k, 0.25, 110)
            for k in (1, 3):
                song.note(9, SNARE, b0 + k, 0.25, 112)
            for i in range(8):
                song.note(9, HAT, b0 + i * 0.5, 0.2, 70 + (20 if i % 2 == 0 else 0))
        elif style == "march":
            song.note(9, KICK, b0, 0.25, 112)
            song.note(9, KICK, b0 + 2, 0.25, 104)
            song.note(9, SNARE, b0 + 1, 0.25, 110)
            song.note(9, SNARE, b0 + 3, 0.25, 110)
            song.note(9, SNARE, b0 + 3.75, 0.2, 70)
            for i in range(4):
                song.note(9, RIDE, b0 + i, 0.4, 75)
        else:  # lobby
            song.note(9, KICK, b0, 0.25, 90)
            song.note(9, KICK, b0 + 2.5, 0.25, 80)
            song.note(9, RIM, b0 + 1, 0.2, 70)
            song.note(9, CLAP, b0 + 3, 0.2, 72)
            for i in range(8):
                song.note(9, HAT, b0 + i * 0.5, 0.2, 48 + (14 if i % 2 else 0))
        if last:
            for i, t in enumerate((TOM_HI, TOM_HI, TOM_LO, TOM_LO)):
                song.note(9, t, b0 + 3 + i * 0.25, 0.25, 100)
        if bar % 8 == 0:
            song.note(9, CRASH, b0, 1.0, 100 if style != "lobby" else 70)


def bass_line(song, ch, bars, progression, pattern, start=0, octave=-2):
    for bar in range(bars):
        root = CHORDS[progression[bar % len(progression)]][0]
        p = D4 + 12 * octave + root
        for beat, length, jump in pattern:
            song.note(ch, p + jump, (start + bar) * 4 + beat, length, 100)


def pads(song, ch, bars, progression, start=0, vel=64, octave=-1):
    for bar in range(bars):
        tones = chord_tones(progression[bar % len(progression)], D4 + 12 * octave)
        song.chord(ch, tones, (start + bar) * 4, 3.95, vel)


def battle_one():
    song = Song(132)
    rng = random.Random(11)
    prog = ["i", "VI", "III", "VII"]
    song.program(0, 61, 96, 60, 50)   # brass section: the tune
    song.program(1, 38, 110, 64, 10)  # synth bass
    song.program(2, 48, 80, 40, 60)   # strings
    song.program(3, 47, 100, 64, 30)  # timpani
    song.program(4, 45, 80, 90, 30)   # pizzicato ostinato
    bars = 40
    drums(song, bars, "battle")
    bass_line(song, 1, bars, prog, [(0, 0.45, 0), (0.5, 0.45, 0), (1, 0.45, 12), (1.5, 0.45, 0), (2, 0.45, 0), (2.5, 0.45, 7), (3, 0.45, 12), (3.5, 0.45, 0)])
    pads(song, 2, bars, prog)
    tune = melody(rng, 8, prog, density=0.7, span=(3, 11))
    for section in (8, 24):
        for beat, length, pitch in tune:
            song.note(0, pitch, section * 4 + beat, length, 100)
    answer = melody(random.Random(12), 8, prog, density=0.8, span=(5, 12))
    for beat, length, pitch in answer:
        song.note(0, pitch, 16 * 4 + beat, length, 96)
        song.note(0, pitch, 32 * 4 + beat, length, 104)
    for bar in range(bars):
        tones = chord_tones(prog[bar % 4], D4)
        for i in range(8):
            song.note(4, tones[[0, 1, 2, 1][i % 4]] + 12 * (i // 4 % 2), bar * 4 + i * 0.5, 0.3, 70)
        if bar % 4 == 0:
            song.note(3, D4 - 24 + CHORDS[prog[0]][0], bar * 4, 1, 110)
    return song, bars * 4 * 60 / 132


def battle_two():
    song = Song(140)
    prog = ["i", "VII", "VI", "v", "i", "iv", "VI", "v"]
    song.program(0, 56, 100, 70, 50)  # trumpet: the tune
    song.program(1, 34, 112, 64, 10)  # picked bass
    song.program(2, 49, 78, 30, 60)   # slow strings
    song.program(3, 47, 100, 64, 30)  # timpani
    song.program(5, 60, 80, 100, 40)  # horn answers
    bars = 40
    drums(song, bars, "march")
    bass_line(song, 1, bars, prog, [(0, 0.7, 0), (0.75, 0.2, 0), (1, 0.45, 0), (1.5, 0.45, 12), (2, 0.7, 0), (2.75, 0.2, 0), (3, 0.45, 7), (3.5, 0.45, 10)])
    pads(song, 2, bars, prog)
    tune = melody(random.Random(21), 8, prog, density=0.65, span=(2, 10))
    horns = melody(random.Random(22), 8, prog, density=0.4, span=(-2, 5))
    for section in (4, 12, 28):
        for beat, length, pitch in tune:
            song.note(0, pitch, section * 4 + beat, length, 104)
    for section in (12, 20, 28):
        for beat, length, pitch in horns:
            song.note(5, pitch, section * 4 + beat, length, 90)
    for bar in range(0, bars, 2):
        song.note(3, D4 - 24 + CHORDS[prog[bar % 8]][0], bar * 4, 1, 112)
        song.note(3, D4 - 24 + CHORDS[prog[bar % 8]][0], bar * 4 + 3.5, 0.5, 96)
    return song, bars * 4 * 60 / 140


def lobby():
    song = Song(100)
    prog = ["i", "iv", "VII", "III", "VI", "ii0", "v", "i"]
    song.program(0, 11, 92, 70, 60)   # vibraphone: the tune
    song.program(1, 33, 104, 64, 20)  # finger bass
    song.program(2, 89, 70, 64, 80)   # warm pad
    song.program(4, 4, 74, 50, 50)    # electric piano
    bars = 32
    drums(song, bars, "lobby")
    bass_line(song, 1, bars, prog, [(0, 1.4, 0), (1.5, 0.45, 7), (2, 1.4, 0), (3.5, 0.45, 12)])
    pads(song, 2, bars, prog, vel=56)
    for bar in range(bars):
        tones = chord_tones(prog[bar % 8], D4)
        for k, beat in enumerate((0, 0.75, 1.5, 2.5, 3.0)):
            song.chord(4, tones if k % 2 == 0 else tones[1:], bar * 4 + beat, 0.4, 60)
    tune = melody(random.Random(31), 8, prog, density=0.5, span=(4, 11))
    for section in (8, 16, 24):
        for beat, length, pitch in tune:
            song.note(0, pitch + (12 if section == 16 else 0), section * 4 + beat, length, 92)
    return song, bars * 4 * 60 / 100


def jingle(kind):
    """Short phrases: (bpm, [(channel, program)], notes as (channel, beat, length, pitch, velocity))."""
    song = Song(120)
    song.program(0, 61, 100, 64, 60)
    song.program(1, 48, 80, 64, 70)
    song.program(2, 47, 100, 64, 40)
    song.program(3, 10, 100, 64, 70)  # music box
    song.program(4, 46, 90, 64, 70)   # harp
    song.program(5, 14, 90, 64, 70)   # tubular bells
    D, F, Fs, A = D4, D4 + 3, D4 + 4, D4 + 7
    major = [D, Fs, A]
    minor = [D, F, A]
    notes = []
    if kind == "Victory":
        for i, p in enumerate([A - 12, D, Fs, A]):
            notes.append((0, i * 0.33, 0.3, p, 104))
        notes += [(0, 1.33, 2.5, D + 12, 110), (0, 1.33, 2.5, A, 100), (0, 1.33, 2.5, Fs, 96)]
        notes += [(1, 1.33, 3.0, p - 12, 80) for p in major]
        notes += [(2, 1.33, 0.5, D - 24, 120), (9, 1.33, 1, CRASH, 110), (9, 0, 0.3, SNARE, 90), (9, 0.33, 0.3, SNARE, 95), (9, 0.66, 0.3, SNARE, 100), (9, 1.0, 0.3, SNARE, 105)]
        length = 4.5
    elif kind == "Lose":
        for i, p in enumerate([A, F, D, A - 12 - 1]):
            notes.append((0, i * 0.6, 0.55, p, 90))
        notes += [(0, 2.4, 2.0, D - 12, 86), (1, 2.4, 2.4, D - 12, 70), (1, 2.4, 2.4, F - 12, 70), (1, 2.4, 2.4, A - 12, 70), (2, 2.4, 1, D - 24, 100)]
        length = 5.0
    elif kind == "LevelUp":
        notes += [(3, i * 0.18, 0.6, p, 100) for i, p in enumerate([D, Fs, A, D + 12, Fs + 12])]
        notes += [(1, 0.9, 1.6, p, 75) for p in major]
        length = 2.6
    elif kind == "RankUp":
        notes += [(0, i * 0.25, 0.22, p, 100) for i, p in enumerate([D, D, D, A])]
        notes += [(0, 1.0, 2.0, p, 108) for p in (D + 12, A, Fs)]
        notes += [(5, 1.0, 2.5, D + 12, 90), (2, 1.0, 0.5, D - 24, 120), (9, 1.0, 1, CRASH, 110)]
        notes += [(1, 1.0, 2.5, p - 12, 78) for p in major]
        length = 3.6
    elif kind == "CapturePoint":
        notes += [(0, 0, 0.2, A - 12, 96), (0, 0.25, 0.2, D, 100), (0, 0.5, 1.2, Fs, 104), (0, 0.5, 1.2, A, 98), (9, 0.5, 1, CRASH, 90)]
        length = 2.0
    elif kind == "LostPoint":
        notes += [(0, 0, 0.25, A, 96), (0, 0.3, 0.25, F, 96), (0, 0.6, 1.2, D, 96), (0, 0.6, 1.2, A - 12 - 1, 86), (2, 0.6, 0.5, D - 24, 110)]
        length = 2.0
    elif kind == "ChestOpen1":
        notes += [(4, i * 0.06, 0.6, p, 90) for i, p in enumerate([D, Fs, A, D + 12, Fs + 12, A + 12])]
        notes += [(5, 0.45, 1.8, D + 12, 90)] + [(1, 0.45, 1.8, p, 70) for p in major]
        length = 2.4
    elif kind == "ChestOpen2":
        notes += [(4, i * 0.05, 0.6, p, 95) for i, p in enumerate([D - 12, Fs - 12, A - 12, D, Fs, A, D + 12, Fs + 12, A + 12])]
        notes += [(0, 0.5, 2.0, p, 104) for p in (D + 12, A, Fs)] + [(2, 0.5, 0.5, D - 24, 120), (9, 0.5, 1, CRASH, 110)]
        length = 3.0
    elif kind == "ChestClose":
        notes += [(2, 0, 0.5, D - 24, 110), (1, 0, 1.2, D - 12, 80), (1, 0, 1.2, A - 12, 80), (4, 0.1, 0.8, A, 70), (4, 0.25, 0.8, D, 70)]
        length = 1.6
    elif kind == "ChestOpenShowCards":
        notes += [(4, i * 0.04, 0.5, p, 90) for i, p in enumerate([D, Fs, A, D + 12, Fs + 12, A + 12, D + 24])]
        notes += [(3, 0.35, 1.0, D + 24, 90), (3, 0.5, 1.0, A + 12, 80)]
        length = 1.8
    elif kind == "MasteryUpgrade":
        notes += [(5, 0, 2.0, D + 12, 96), (5, 0.3, 1.8, A, 86), (3, 0.6, 1.2, Fs + 12, 90), (1, 0, 2.2, D - 12, 70), (1, 0, 2.2, A - 12, 70)]
        length = 2.6
    elif kind == "TankInstall":
        notes += [(2, 0, 0.5, D - 24, 120), (9, 0, 0.5, KICK, 110), (9, 0.0, 1, CRASH, 80), (0, 0.25, 1.2, D, 100), (0, 0.25, 1.2, A, 96), (0, 0.25, 1.2, D + 12, 96)]
        length = 2.0
    elif kind == "TankUpgrade":
        notes += [(0, i * 0.15, 0.14, p, 96) for i, p in enumerate([D, Fs, A])] + [(0, 0.45, 1.3, p, 106) for p in (D + 12, A, Fs)]
        notes += [(9, 0.45, 1, CRASH, 90), (2, 0.45, 0.5, D - 24, 110)]
        length = 2.4
    elif kind == "Versus":
        notes += [(2, 0, 0.3, D - 24, 120), (2, 0.25, 0.3, D - 24, 110), (2, 0.5, 0.5, A - 36, 120)]
        notes += [(9, 0, 0.3, TOM_LO, 110), (9, 0.25, 0.3, TOM_LO, 110), (9, 0.5, 1, CRASH, 115), (9, 0.5, 0.3, KICK, 120)]
        notes += [(0, 0.5, 1.5, p, 112) for p in (D - 12, F - 12, A - 12, D)]
        length = 2.6
    for ch, beat, length_b, pitch, vel in notes:
        song.note(ch, pitch, beat, length_b, vel)
    return song, length


JINGLES = ["Victory", "Lose", "LevelUp", "RankUp", "CapturePoint", "LostPoint", "ChestOpen1", "ChestOpen2", "ChestClose",
           "ChestOpenShowCards", "MasteryUpgrade", "TankInstall", "TankUpgrade", "Versus"]

MUSIC_DB = -17.0
JINGLE_DB = -16.0


def make(out_dir, names=None):
    pieces = [("MusicLobby", lobby, True), ("Battle1", battle_one, False), ("Battle2", battle_two, False)]
    for name, fn, loop in pieces:
        if names and name not in names:
            continue
        song, length = fn()
        x = render(song, length, loop=loop, tail=3.0)
        encode(os.path.join(out_dir, name + ".ogg"), level(x, MUSIC_DB), 3)
        print(f"{name}: {x.shape[0] / RATE:.1f} s")
    for kind in JINGLES:
        name = "MusicFX" + kind
        if names and name not in names:
            continue
        song, length = jingle(kind)
        x = render(song, length * 0.5 + 0.2, loop=False, tail=1.5)
        encode(os.path.join(out_dir, name + ".ogg"), level(x, JINGLE_DB), 3)
        print(f"{name}: {x.shape[0] / RATE:.1f} s")


if __name__ == "__main__":
    make(sys.argv[1], sys.argv[2:])
