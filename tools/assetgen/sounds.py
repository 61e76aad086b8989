"""Sounds: synthesises every sound of content/sounds.json with numpy and encodes it with lame.

Effects are layers of tones (with pitch sweeps) and filtered noise under envelopes; music is a
pattern of notes on a few instruments, repeated to a whole number of bars so that it loops."""
import io
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(n):
    """'A4' / 'C#5' / a number -> Hz."""
    if isinstance(n, (int, float)):
        return float(n)
    semis = NOTE[n[0]] + (1 if "#" in n else -1 if n[1] == "b" else 0)
    octave = int(n[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12)


def osc(wave_kind, f0, f1, n, phase_seed=0):
    f = np.geomspace(max(f0, 1), max(f1, 1), n) if f0 != f1 else np.full(n, f0)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    if wave_kind == "square":
        return np.sign(np.sin(ph)) * 0.6
    if wave_kind == "saw":
        return ((ph / (2 * np.pi)) % 1.0) * 2 - 1
    if wave_kind == "tri":
        return 2 * np.abs(((ph / (2 * np.pi)) % 1.0) * 2 - 1) - 1
    return np.sin(ph)


def envelope(n, attack, decay_pow):
    t = np.linspace(0, 1, n, endpoint=False)
    a = max(1, int(attack * RATE))
    env = (1 - t) ** decay_pow
    env[:a] *= np.linspace(0, 1, a)
    return env


def lowpass(x, cutoff):
    if cutoff >= RATE / 2:
        return x
    alpha = 1 - np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):  # one-pole filter; effects are short
        acc += alpha * (x[i] - acc)
        y[i] = acc
    return y


def layer(entry, rng):
    n = int(entry["dur"] * RATE)
    start = int(entry.get("at", 0) * RATE)
    if entry["kind"] == "noise":
        sig = lowpass(rng.uniform(-1, 1, n), entry.get("cutoff", 8000))
        sig /= max(1e-9, np.max(np.abs(sig)))
    else:
        sig = osc(entry.get("wave", "sine"), freq(entry["f"]), freq(entry.get("to", entry["f"])), n)
        if entry.get("vibrato"):
            sig *= 1 + 0.3 * np.sin(2 * np.pi * entry["vibrato"] * np.arange(n) / RATE)
    sig = sig * envelope(n, entry.get("attack", 0.003), entry.get("decay", 1.5)) * entry.get("vol", 0.8)
    return start, sig


def mix(layers, total, rng):
    out = np.zeros(int(total * RATE) + 1)
    for entry in layers:
        start, sig = layer(entry, rng)
        end = min(len(out), start + len(sig))
        out[start:end] += sig[: end - start]
    return out


DRUMS = {
    "k": {"kind": "tone", "f": 120, "to": 40, "dur": 0.18, "decay": 2, "vol": 0.9},
    "s": {"kind": "noise", "cutoff": 5000, "dur": 0.14, "decay": 3, "vol": 0.45},
    "h": {"kind": "noise", "cutoff": 16000, "dur": 0.04, "decay": 4, "vol": 0.18},
}


def music(desc, rng):
    beat = 60.0 / desc["bpm"]
    bars = desc["bars"]
    total = bars * 4 * beat
    layers = []
    for track in desc["tracks"]:
        steps = track["steps"]  # one bar of 16 steps per entry, cycled over the bars
        for bar in range(bars):
            pattern = steps[bar % len(steps)]
            for i, tok in enumerate(pattern.split()):
                if tok in (".", "-"):
                    continue
                at = (bar * 16 + i) * beat / 4
                if track.get("drums"):
                    for ch in tok:
                        layers.append(dict(DRUMS[ch], at=at))
                    continue
                length = 1
                for nxt in pattern.split()[i + 1:]:
                    if nxt != "-":
                        break
                    length += 1
                for note in tok.split("+"):
                    layers.append({"kind": "tone", "wave": track.get("wave", "sine"), "f": note,
                                   "dur": length * beat / 4 * track.get("legato", 0.95), "at": at,
                                   "attack": track.get("attack", 0.01), "decay": track.get("decay", 0.8),
                                   "vol": track.get("vol", 0.3)})
    out = mix(layers, total + 1.0, rng)
    # Fold the tail that rings past the loop point back onto the start: the loop is seamless.
    n = int(total * RATE)
    tail = out[n:]
    out = out[:n]
    out[: len(tail)] += tail
    return out


def stereo(x, width):
    d = int(0.012 * RATE)
    right = np.concatenate([x[-d:], x[:-d]]) if width else x
    return np.stack([x, x * (1 - width) + right * width], axis=1)


def encode(samples, channels, bitrate):
    peak = max(1e-9, np.max(np.abs(samples)))
    pcm = np.round(samples / peak * 0.89 * 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(buf.getvalue())
        mode = "j" if channels == 2 else "m"
        subprocess.run(["lame", "--quiet", "-b", str(bitrate), "--cbr", "-m", mode, "--noreplaygain",
                        src, dst], check=True)
        with open(dst, "rb") as f:
            return f.read()


def build_sounds(out, desc):
    for i, (rel, entry) in enumerate(sorted(desc["sounds"].items())):
        rng = np.random.RandomState(1000 + i)
        if "music" in entry:
            x = music(desc["music"][entry["music"]], rng)
            out.put(rel, encode(stereo(x, 0.4), 2, 128))
        else:
            x = mix(entry["layers"], entry["length"], rng)
            fade = int(0.01 * RATE)
            x[-fade:] *= np.linspace(1, 0, fade)
            out.put(rel, encode(x, 1, 96))
