#!/usr/bin/env python3
"""Synthesises the game's sound effects and two music loops as WAV (mono, 16-bit, 22050 Hz).

Usage: python3 tools/sound/gen_sound.py [--out ASSETS_DIR]
Writes Sounds/<Name>.wav for every effect of the game (Goal, Merge, Return, Start, Unswap, Buy,
MergeNew, LevelUp, Run), the button click (Click) and the loops MainMusic and SpeedX2. Standard
library only; the noise source is a fixed-seed generator, so output is identical run to run.
Music loops are rendered circularly (tails wrap to the start), so they repeat without a seam.
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


class Noise:
    """Deterministic white noise in -1..1 (32-bit xorshift)."""

    def __init__(self, seed=0x2545F491):
        self.state = seed

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


def wavefn(kind):
    if kind == "sine":
        return math.sin
    if kind == "tri":
        return lambda p: 2.0 / math.pi * math.asin(math.sin(p))
    if kind == "soft_square":  # first three odd harmonics: a rounded square
        return lambda p: math.sin(p) + math.sin(3 * p) / 3.0 + math.sin(5 * p) / 5.0 * 0.6
    if kind == "organ":
        return lambda p: math.sin(p) + 0.5 * math.sin(2 * p) + 0.25 * math.sin(3 * p)
    raise KeyError(kind)


def envelope(i, n, attack, release):
    """Linear attack, exponential-ish release; i and n in samples, attack/release in seconds."""
    a = int(attack * RATE)
    r = int(release * RATE)
    if a > 0 and i < a:
        return i / a
    if i > n - r and r > 0:
        x = (n - i) / r
        return x * x
    return 1.0


def tone(freq, dur, kind="sine", vol=1.0, attack=0.005, release=None, sweep_to=None, vibrato=0.0,
         decay=0.0):
    """One note; sweep_to glides the pitch exponentially; decay is an extra e-folding rate per s."""
    n = int(dur * RATE)
    release = dur * 0.4 if release is None else release
    f = wavefn(kind)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        fr = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / max(1, n - 1))
        if vibrato:
            fr *= 1.0 + vibrato * math.sin(TWO_PI * 5.5 * t)
        phase += TWO_PI * fr / RATE
        g = envelope(i, n, attack, release) * (math.exp(-decay * t) if decay else 1.0)
        out[i] = f(phase) * g * vol
    return out


def noise(dur, vol=1.0, attack=0.002, release=None, lowpass=None, highpass=None, seed=1,
          lp_sweep_to=None):
    """Noise burst through optional one-pole filters (cut-offs in Hz; the low-pass may glide)."""
    n = int(dur * RATE)
    release = dur * 0.8 if release is None else release
    src = Noise(0x9E3779B9 ^ seed)
    out = [0.0] * n
    lp = 0.0
    hp_prev_in = 0.0
    hp = 0.0
    for i in range(n):
        x = src.next()
        if lowpass:
            cut = lowpass if lp_sweep_to is None else lowpass * (lp_sweep_to / lowpass) ** (i / max(1, n - 1))
            a = 1.0 - math.exp(-TWO_PI * cut / RATE)
            lp += a * (x - lp)
            x = lp
        if highpass:
            rc = 1.0 / (TWO_PI * highpass)
            a = rc / (rc + 1.0 / RATE)
            hp = a * (hp + x - hp_prev_in)
            hp_prev_in = x
            x = hp
        out[i] = x * envelope(i, n, attack, release) * vol
    return out


def mix(dst, src, at, wrap=False):
    """Adds src into dst starting at second `at`; with wrap, what runs past the end wraps round."""
    start = int(at * RATE)
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v
    return dst


def silence(dur):
    return [0.0] * int(dur * RATE)


def normalise(buf, peak):
    m = max(1e-9, max(abs(v) for v in buf))
    k = peak / m
    return [v * k for v in buf]


def fade_edges(buf, ms=4):
    k = int(ms / 1000.0 * RATE)
    for i in range(min(k, len(buf))):
        buf[-1 - i] *= i / k
    return buf


def write_wav(path, buf):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in buf)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# ---- effects ------------------------------------------------------------------------------------

def fx_click():
    b = silence(0.06)
    mix(b, tone(1400, 0.05, "sine", 1.0, attack=0.001, release=0.04, sweep_to=700), 0)
    mix(b, noise(0.012, 0.35, highpass=3000, seed=3), 0)
    return b


def fx_buy():
    b = silence(0.42)
    mix(b, tone(note_hz("B5"), 0.08, "soft_square", 0.5, release=0.03), 0)
    mix(b, tone(note_hz("E6"), 0.34, "soft_square", 0.5, release=0.3, decay=6), 0.07)
    mix(b, tone(note_hz("E7"), 0.2, "sine", 0.15, release=0.18, decay=10), 0.07)
    return b


def fx_goal():
    b = silence(0.36)
    for k, nm in enumerate(["G6", "C7", "E7"]):
        mix(b, tone(note_hz(nm), 0.2, "sine", 0.6, release=0.16, decay=12), 0.05 * k)
    mix(b, noise(0.1, 0.08, highpass=6000, seed=5), 0.1)
    return b


def fx_merge():
    b = silence(0.45)
    mix(b, noise(0.22, 0.5, lowpass=400, lp_sweep_to=5000, attack=0.08, release=0.08, seed=7), 0)
    mix(b, tone(300, 0.2, "sine", 0.9, attack=0.002, release=0.16, sweep_to=720), 0.2)
    mix(b, tone(note_hz("C6"), 0.22, "tri", 0.3, release=0.2, decay=8), 0.24)
    return b


def fx_merge_new():
    b = silence(1.0)
    for k, nm in enumerate(["C5", "E5", "G5", "C6"]):
        mix(b, tone(note_hz(nm), 0.5 if k < 3 else 0.75, "tri", 0.5, release=0.35, decay=2), 0.1 * k)
        mix(b, tone(note_hz(nm) * 2, 0.3, "sine", 0.12, release=0.25, decay=6), 0.1 * k)
    mix(b, noise(0.5, 0.05, highpass=5000, attack=0.2, seed=9), 0.3)
    return b


def fx_level_up():
    b = silence(1.2)
    for k, nm in enumerate(["G4", "C5", "E5", "G5"]):
        mix(b, tone(note_hz(nm), 0.16, "soft_square", 0.3, release=0.08), 0.09 * k)
    for nm in ("C5", "E5", "G5", "C6"):
        mix(b, tone(note_hz(nm), 0.8, "tri", 0.3, attack=0.01, release=0.6, vibrato=0.004), 0.38)
    mix(b, noise(0.6, 0.05, highpass=5000, attack=0.3, seed=11), 0.4)
    return b


def fx_run():
    b = silence(0.9)
    mix(b, noise(0.9, 0.7, lowpass=300, lp_sweep_to=3200, attack=0.25, release=0.35, seed=13), 0)
    mix(b, tone(380, 0.85, "sine", 0.25, attack=0.2, release=0.3, sweep_to=1400), 0.03)
    return b


def fx_return():
    b = silence(0.55)
    mix(b, noise(0.5, 0.6, lowpass=3500, lp_sweep_to=300, attack=0.05, release=0.3, seed=17), 0)
    mix(b, tone(1000, 0.45, "sine", 0.22, attack=0.03, release=0.25, sweep_to=320), 0.02)
    return b


def fx_unswap():
    b = silence(0.3)
    mix(b, tone(330, 0.11, "soft_square", 0.45, release=0.05, sweep_to=300), 0)
    mix(b, tone(220, 0.16, "soft_square", 0.45, release=0.1, sweep_to=190), 0.11)
    return b


def fx_start():
    b = silence(0.6)
    mix(b, tone(note_hz("G5"), 0.25, "sine", 0.6, release=0.2, decay=5), 0)
    mix(b, tone(note_hz("C6"), 0.45, "sine", 0.6, release=0.4, decay=4), 0.14)
    return b


# ---- music --------------------------------------------------------------------------------------

CHORDS = [("C", ["C4", "E4", "G4"]), ("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]),
          ("G", ["G3", "B3", "D4"])]
BASS = {"C": "C3", "A": "A2", "F": "F2", "G": "G2"}
# One melody phrase per bar, as (beat, note, beats); pentatonic, light and friendly.
MELODY = [
    [(0, "E5", 1), (1, "G5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "E5", 1)],
    [(0, "C5", 1.5), (1.5, "D5", 0.5), (2, "E5", 1), (3, "C5", 1)],
    [(0, "A4", 1), (1, "C5", 1), (2, "D5", 0.5), (2.5, "C5", 0.5), (3, "A4", 1)],
    [(0, "G4", 1), (1, "B4", 0.5), (1.5, "D5", 0.5), (2, "G5", 2)],
]


def kick():
    b = tone(130, 0.22, "sine", 1.0, attack=0.001, release=0.18, sweep_to=42)
    return mix(b, noise(0.01, 0.3, lowpass=3000, seed=21), 0)


def snare(seed):
    b = noise(0.16, 0.55, highpass=1200, release=0.14, seed=seed)
    return mix(b, tone(190, 0.08, "tri", 0.35, release=0.07), 0)


def hat(seed):
    return noise(0.04, 0.25, highpass=7000, release=0.035, seed=seed)


def music(bpm, fast):
    beat = 60.0 / bpm
    bars = 4
    length = bars * 4 * beat
    b = silence(length)
    seed = 100
    for bar, (root, chord) in enumerate(CHORDS[:bars]):
        t0 = bar * 4 * beat
        for nm in chord:  # soft pad, one chord per bar
            mix(b, tone(note_hz(nm), 4 * beat, "sine", 0.09, attack=0.08, release=0.3,
                        vibrato=0.003), t0, wrap=True)
        steps = 8 if not fast else 16
        for k in range(steps):  # bass on eighths (sixteenths when fast), octave hop on offbeats
            f = note_hz(BASS[root]) * (2 if (k % 4 == 2) else 1)
            mix(b, tone(f, beat * 4 / steps * 0.9, "tri", 0.32, release=0.05), t0 + k * beat * 4 / steps,
                wrap=True)
        if fast:  # arpeggio on sixteenths
            arp = chord + [chord[1]]
            for k in range(16):
                f = note_hz(arp[k % 4]) * 2
                mix(b, tone(f, beat / 4 * 0.8, "soft_square", 0.07, release=0.03),
                    t0 + k * beat / 4, wrap=True)
        for at, nm, beats in MELODY[bar]:
            mix(b, tone(note_hz(nm), beats * beat * 0.95, "soft_square" if fast else "organ",
                        0.16 if fast else 0.18, attack=0.01, release=min(0.2, beats * beat * 0.5),
                        vibrato=0.004), t0 + at * beat, wrap=True)
        for q in range(4):  # drums: kick on 1 and 3, snare on 2 and 4, hats on eighths
            tq = t0 + q * beat
            seed += 1
            if q % 2 == 0:
                mix(b, kick(), tq, wrap=True)
            else:
                mix(b, snare(seed), tq, wrap=True)
            mix(b, hat(seed * 3), tq + beat / 2, wrap=True)
            if fast:
                mix(b, hat(seed * 5), tq, wrap=True)
                if q == 3:
                    mix(b, kick(), tq + beat * 0.75, wrap=True)
    return b


def fx_shooter_shot():
    b = silence(0.09)
    mix(b, tone(1800, 0.07, "soft_square", 0.35, attack=0.001, release=0.05, sweep_to=600), 0)
    mix(b, noise(0.03, 0.25, highpass=4000, seed=19), 0)
    return b


def fx_shooter_boom():
    b = silence(0.7)
    mix(b, noise(0.65, 0.9, lowpass=2400, lp_sweep_to=180, attack=0.002, release=0.5, seed=23), 0)
    mix(b, tone(120, 0.5, "sine", 0.7, attack=0.002, release=0.45, sweep_to=45), 0)
    mix(b, noise(0.12, 0.3, highpass=3000, seed=29), 0.01)
    return b


EFFECTS = {"Goal": fx_goal, "Merge": fx_merge, "Return": fx_return, "Start": fx_start,
           "Unswap": fx_unswap, "Buy": fx_buy, "MergeNew": fx_merge_new, "LevelUp": fx_level_up,
           "Run": fx_run, "Click": fx_click,
           # The arcade shooter's own: a short laser-gun zap per shot, an explosion per kill.
           "Shooter/Shot": fx_shooter_shot, "Shooter/Boom": fx_shooter_boom}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    args = ap.parse_args()
    os.makedirs(os.path.join(args.out, "Sounds", "Shooter"), exist_ok=True)
    for name, make in EFFECTS.items():
        peak = 0.55 if name == "Unswap" else 0.85  # its rounded square is loud for its peak
        write_wav(os.path.join(args.out, "Sounds", name + ".wav"), fade_edges(normalise(make(), peak)))
    write_wav(os.path.join(args.out, "Sounds", "MainMusic.wav"), normalise(music(96, False), 0.7))
    write_wav(os.path.join(args.out, "Sounds", "SpeedX2.wav"), normalise(music(120, True), 0.7))
    for name in list(EFFECTS) + ["MainMusic", "SpeedX2"]:
        p = os.path.join(args.out, "Sounds", name + ".wav")
        with wave.open(p, "rb") as w:
            print(f"{name}.wav {w.getnframes() / RATE:.2f} s {os.path.getsize(p)} bytes")


if __name__ == "__main__":
    main()
