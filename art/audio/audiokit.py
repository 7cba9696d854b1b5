"""Sample buffers: synthesis helpers, loudness, seamless loops and Ogg Vorbis encoding."""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def seconds(n):
    return int(round(n * RATE))


def t_axis(dur):
    return np.arange(seconds(dur)) / RATE


def env(dur, attack=0.002, decay=None, power=1.0):
    """An attack ramp then an exponential-ish fall to silence at the end."""
    n = seconds(dur)
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = np.clip(1 - t / dur, 0, 1) ** power
    if decay:
        d = d * np.exp(-t / decay)
    return a * d


def noise(dur, rng):
    return rng.standard_normal(seconds(dur))


def spectral(x, lo=None, hi=None, tilt=0.0, circular=False):
    """Band-limits a buffer in the frequency domain. Circular filtering keeps a loop periodic."""
    n = len(x)
    pad = 0 if circular else n
    spec = np.fft.rfft(x, n + pad)
    f = np.fft.rfftfreq(n + pad, 1 / RATE)
    g = np.ones_like(f)
    if lo:
        g *= 1 / (1 + (lo / np.maximum(f, 1e-3)) ** 4)
    if hi:
        g *= 1 / (1 + (f / hi) ** 4)
    if tilt:
        g *= (np.maximum(f, 20) / 1000.0) ** tilt
    return np.fft.irfft(spec * g, n + pad)[:n]


def sweep(f0, f1, dur, shape="sine", curve=1.0):
    t = t_axis(dur)
    k = (t / dur) ** curve
    freq = f0 * (f1 / f0) ** k
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    if shape == "sine":
        return np.sin(phase)
    if shape == "tri":
        return 2 / np.pi * np.arcsin(np.sin(phase))
    if shape == "saw":
        return ((phase / (2 * np.pi)) % 1.0) * 2 - 1
    return np.sign(np.sin(phase))


def tone(freq, dur, partials=((1, 1.0),), decay=None):
    t = t_axis(dur)
    out = np.zeros_like(t)
    for ratio, amp in partials:
        d = decay / ratio if decay else None
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * (np.exp(-t / d) if d else 1)
    return out


def bell(freq, dur, decay=0.5):
    return tone(freq, dur, ((1, 1.0), (2.76, 0.45), (5.4, 0.25), (8.9, 0.12)), decay) * env(dur, 0.001)


def place(out, x, at):
    i = seconds(at)
    j = min(len(out), i + len(x))
    out[i:j] += x[: j - i]
    return out


def mix(dur, *layers):
    out = np.zeros(seconds(dur))
    for x, at, gain in layers:
        place(out, x * gain, at)
    return out


def rms_db(x):
    return 20 * np.log10(np.sqrt(np.mean(x**2)) + 1e-12)


def level(x, target_db, ceiling=0.84):
    """Scales to a loudness (RMS over the louder half of the clip) and limits peaks under the ceiling."""
    if x.ndim == 1:
        frames = x
    else:
        frames = x.mean(axis=1)
    block = 2048
    rms = [np.sqrt(np.mean(frames[i : i + block] ** 2)) for i in range(0, max(1, len(frames) - block + 1), block)] or [
        np.sqrt(np.mean(frames**2))
    ]
    rms = np.sort(np.array(rms))[len(rms) // 2 :]
    loud = 20 * np.log10(np.sqrt(np.mean(rms**2)) + 1e-12)
    y = x * 10 ** ((target_db - loud) / 20)
    # a soft knee above 70% of the ceiling keeps the peaks round instead of clipped
    knee = ceiling * 0.7
    a = np.abs(y)
    over = a > knee
    y[over] = np.sign(y[over]) * (knee + (ceiling - knee) * np.tanh((a[over] - knee) / (ceiling - knee)))
    return y


def fade_edges(x, fade_in=0.002, fade_out=0.02):
    n_in, n_out = seconds(fade_in), seconds(fade_out)
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)[:, None] if x.ndim > 1 else np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)[:, None] if x.ndim > 1 else np.linspace(1, 0, n_out)
    return x


def write_wav(path, x):
    data = np.clip(x, -1, 1)
    channels = 1 if data.ndim == 1 else data.shape[1]
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((data * 32767).astype("<i2").tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        n, ch, rate = w.getnframes(), w.getnchannels(), w.getframerate()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64) / 32768
    assert rate == RATE
    return data.reshape(-1, ch) if ch > 1 else data


def sox(x, *effects):
    """Runs a buffer through SoX effects (reverb, eq) and returns the result at the same rate."""
    with tempfile.TemporaryDirectory() as tmp:
        a, b = os.path.join(tmp, "a.wav"), os.path.join(tmp, "b.wav")
        write_wav(a, 0.4 * x / (np.max(np.abs(x)) + 1e-9))
        subprocess.run(["sox", "-q", "-R", "-D", a, b, *effects], check=True)
        return read_wav(b)


def encode(path, x, quality=3):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        a = os.path.join(tmp, "a.wav")
        write_wav(a, x)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", path, a], check=True)
