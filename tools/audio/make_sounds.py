#!/usr/bin/python3
"""Synthesises every sound the game plays into assets/Resources/Audio.

Effects are 44.1 kHz 16-bit mono WAV; the background music loops are 22.05 kHz
16-bit mono WAV whose last sample runs straight into the first (note tails and
reverb wrap around), so they loop without a seam. Pure Python (math, random,
wave); the same run always writes the same bytes.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FX_RATE = 44100
MUSIC_RATE = 22050
TAU = 2 * math.pi


def hz(note):
    """Frequency of a note name such as "C5", "F#4" or "Bb3"."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        semis, rest = semis + 1, rest[1:]
    elif rest[0] == "b":
        semis, rest = semis - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


class Track:
    """A mono float buffer that notes are mixed into; optionally a loop."""

    def __init__(self, seconds, rate, loop=False):
        self.rate = rate
        self.loop = loop
        self.buf = [0.0] * int(round(seconds * rate))

    def add(self, start, samples, gain=1.0):
        n = len(self.buf)
        i0 = int(round(start * self.rate))
        buf = self.buf
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            buf[i] += v * gain

    def normalise(self, peak):
        top = max(abs(v) for v in self.buf) or 1.0
        self.buf = [v * peak / top for v in self.buf]

    def fade(self, fade_in=0.002, fade_out=0.01):
        n = len(self.buf)
        a, b = int(fade_in * self.rate), int(fade_out * self.rate)
        for i in range(min(a, n)):
            self.buf[i] *= i / a
        for i in range(min(b, n)):
            self.buf[n - 1 - i] *= i / b

    def write(self, path):
        data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in self.buf))
        if sys.byteorder != "little":
            data.byteswap()
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(data.tobytes())


# ---------------------------------------------------------------- voices

def envelope(t, attack, decay):
    return (t / attack if t < attack else 1.0) * math.exp(-(t - attack) / decay if t > attack else 0.0)


def tail(samples, rate, seconds=0.01):
    """Fades the last `seconds` so a note never ends on a click."""
    n = min(len(samples), int(seconds * rate))
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


def marimba(f, dur, rate, bright=1.0):
    n = int(dur * rate)
    out = []
    for i in range(n):
        t = i / rate
        a = min(1.0, t / 0.002)
        v = (math.sin(TAU * f * t) * math.exp(-t / (dur * 0.35))
             + 0.30 * bright * math.sin(TAU * f * 3.93 * t) * math.exp(-t / 0.05)
             + 0.08 * bright * math.sin(TAU * f * 9.5 * t) * math.exp(-t / 0.015))
        out.append(a * v)
    return tail(out, rate)


def bell(f, dur, rate, decay=None):
    decay = decay or dur * 0.3
    n = int(dur * rate)
    partials = ((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (2.76, 0.22, 0.4), (5.4, 0.10, 0.15))
    out = []
    for i in range(n):
        t = i / rate
        a = min(1.0, t / 0.003)
        v = 0.0
        for ratio, amp, d in partials:
            v += amp * math.sin(TAU * f * ratio * t) * math.exp(-t / (decay * d))
        out.append(a * v)
    return tail(out, rate)


def epiano(f, dur, rate):
    """A soft tine piano: a sine with a brief bright modulation at the strike."""
    n = int(dur * rate)
    out = []
    for i in range(n):
        t = i / rate
        a = min(1.0, t / 0.004) * math.exp(-t / (dur * 0.45))
        mod = 1.2 * math.exp(-t / 0.08) * math.sin(TAU * f * t)
        out.append(a * (math.sin(TAU * f * t + mod) + 0.15 * math.sin(TAU * 2 * f * t)))
    return tail(out, rate, 0.03)


def pad(f, dur, rate, attack=0.8, release=1.0, detune=0.004):
    """A warm pad: three slightly detuned soft saws, slow in and out."""
    n = int(dur * rate)
    out = []
    freqs = (f * (1 - detune), f, f * (1 + detune))
    for i in range(n):
        t = i / rate
        e = min(1.0, t / attack) * min(1.0, max(0.0, (dur - t) / release))
        v = 0.0
        for k, ff in enumerate(freqs):
            ph = TAU * ff * t + k
            v += math.sin(ph) + 0.25 * math.sin(2 * ph) + 0.08 * math.sin(3 * ph)
        out.append(e * v / 3)
    return out


def bass(f, dur, rate):
    n = int(dur * rate)
    out = []
    for i in range(n):
        t = i / rate
        e = min(1.0, t / 0.01) * math.exp(-t / (dur * 0.6))
        out.append(e * (math.sin(TAU * f * t) + 0.2 * math.sin(TAU * 2 * f * t)))
    return tail(out, rate, 0.05)


def sweep(f0, f1, dur, rate, shape=None):
    """A sine gliding from f0 to f1 under an envelope shape(t in 0..1)."""
    n = int(dur * rate)
    out = []
    phase = 0.0
    for i in range(n):
        s = i / n
        f = f0 * (f1 / f0) ** s
        phase += TAU * f / rate
        e = shape(s) if shape else math.sin(math.pi * s)
        out.append(e * math.sin(phase))
    return tail(out, rate)


def noise(dur, rate, seed, cutoff=0.2, shape=None):
    """Low-passed white noise under an envelope; cutoff is the one-pole coefficient."""
    rnd = random.Random(seed)
    n = int(dur * rate)
    out = []
    y = 0.0
    for i in range(n):
        y += cutoff * (rnd.uniform(-1, 1) - y)
        s = i / n
        out.append(y * (shape(s) if shape else math.sin(math.pi * s)))
    return tail(out, rate)


def sparkle(track, start, dur, seed, count=8, low=2000, high=4200, gain=0.12):
    """Tiny high bell pings scattered over a moment."""
    rnd = random.Random(seed)
    for _ in range(count):
        at = start + rnd.uniform(0, dur)
        track.add(at, bell(rnd.uniform(low, high), 0.25, track.rate, 0.06), gain * rnd.uniform(0.5, 1.0))


def lowpass(samples, coefficient, loop=False):
    """One-pole low-pass; a loop is filtered twice round and the second pass kept."""
    y = 0.0
    out = []
    for v in (samples + samples if loop else samples):
        y += coefficient * (v - y)
        out.append(y)
    return out[len(samples):] if loop else out


def reverb(samples, rate, mix=0.22, room=0.78, loop=False):
    """A small Schroeder room. For a loop the signal runs twice and the second pass is
    kept, so the tail of the end is already ringing at the start."""
    n = len(samples)
    source = samples + samples if loop else samples + [0.0] * int(rate * 1.2)
    scale = rate / 44100
    combs = [int(d * scale) for d in (1557, 1617, 1491, 1422)]
    allpasses = [int(d * scale) for d in (225, 556)]
    wet = [0.0] * len(source)
    for d in combs:
        line = [0.0] * d
        k = 0
        damp = 0.0
        for i, x in enumerate(source):
            y = line[k]
            damp = y * 0.7 + damp * 0.3
            line[k] = x + damp * room
            k = k + 1 if k + 1 < d else 0
            wet[i] += y * 0.25
    for d in allpasses:
        line = [0.0] * d
        k = 0
        for i, x in enumerate(wet):
            b = line[k]
            line[k] = x + b * 0.5
            wet[i] = b - x
            k = k + 1 if k + 1 < d else 0
    mixed = [x * (1 - mix) + w * mix for x, w in zip(source, wet)]
    return mixed[n:] if loop else mixed[:n]


# ---------------------------------------------------------------- effects

def fx(seconds):
    return Track(seconds, FX_RATE)


def click():
    t = fx(0.09)
    t.add(0, sweep(1500, 900, 0.06, FX_RATE, lambda s: (1 - s) ** 3))
    t.add(0, noise(0.012, FX_RATE, 1, 0.5, lambda s: 1 - s), 0.25)
    return t


def btndown():
    t = fx(0.12)
    t.add(0, sweep(700, 420, 0.09, FX_RATE, lambda s: min(1, s * 20) * (1 - s) ** 2))
    t.add(0.004, marimba(hz("A5"), 0.1, FX_RATE), 0.3)
    return t


def back_click():
    t = fx(0.2)
    t.add(0, marimba(hz("E5"), 0.12, FX_RATE), 0.7)
    t.add(0.06, marimba(hz("B4"), 0.14, FX_RATE), 0.6)
    return t


def letter():
    t = fx(0.16)
    t.add(0, marimba(hz("C6"), 0.15, FX_RATE, bright=0.7))
    return t


def right_word():
    t = fx(0.7)
    for i, note in enumerate(("C5", "E5", "G5")):
        t.add(i * 0.07, bell(hz(note), 0.5, FX_RATE, 0.18), 0.8)
        t.add(i * 0.07, marimba(hz(note), 0.3, FX_RATE), 0.4)
    sparkle(t, 0.15, 0.25, 3, count=4, gain=0.08)
    return t


def right_word_last():
    t = fx(1.3)
    for i, note in enumerate(("C5", "E5", "G5", "C6")):
        t.add(i * 0.08, bell(hz(note), 0.9, FX_RATE, 0.3), 0.7)
        t.add(i * 0.08, marimba(hz(note), 0.3, FX_RATE), 0.35)
    for note in ("C5", "G5", "E6"):
        t.add(0.32, pad(hz(note), 0.9, FX_RATE, 0.05, 0.6), 0.18)
    sparkle(t, 0.3, 0.6, 5, count=9)
    t.buf = reverb(t.buf, FX_RATE, 0.25)
    return t


def wrong():
    t = fx(0.32)
    shape = lambda s: min(1, s * 30) * (1 - s) ** 1.5  # noqa: E731
    for at, f0, f1 in ((0, 330, 300), (0.11, 262, 220)):
        tone = sweep(f0, f1, 0.18, FX_RATE, shape)
        t.add(at, lowpass(tone, 0.25))
        t.add(at, sweep(f0 * 1.01, f1 * 1.01, 0.18, FX_RATE, shape), 0.4)
    return t


def enter_board():
    t = fx(0.9)
    t.add(0, noise(0.45, FX_RATE, 9, 0.05, lambda s: math.sin(math.pi * s) ** 2), 1.6)
    for i, note in enumerate(("G4", "C5", "E5")):
        t.add(0.22 + i * 0.09, marimba(hz(note), 0.35, FX_RATE), 0.6)
    t.buf = reverb(t.buf, FX_RATE, 0.2)
    return t


def get_diamond():
    t = fx(0.6)
    t.add(0, bell(hz("B5"), 0.3, FX_RATE, 0.08), 0.7)
    t.add(0.07, bell(hz("E6"), 0.5, FX_RATE, 0.16), 0.8)
    sparkle(t, 0.08, 0.3, 11, count=6, low=3000, high=6000, gain=0.1)
    return t


def progress_bar():
    t = fx(0.8)
    t.add(0, sweep(330, 990, 0.7, FX_RATE, lambda s: min(1, s * 6) * (1 - s) ** 0.8), 0.3)
    # Soft ticks that climb with the bar.
    for i in range(8):
        t.add(i * 0.08, marimba(hz("C5") * 2 ** (i / 8), 0.1, FX_RATE, 0.5), 0.25)
    t.buf = reverb(t.buf, FX_RATE, 0.15)
    return t


def theme_unlock():
    t = fx(1.5)
    t.add(0, noise(0.25, FX_RATE, 21, 0.3, lambda s: (1 - s) ** 4), 0.3)
    for i, note in enumerate(("G4", "C5", "E5", "G5", "C6")):
        t.add(0.1 + i * 0.07, bell(hz(note), 1.0, FX_RATE, 0.3), 0.6)
    for note in ("C5", "E5", "G5"):
        t.add(0.4, pad(hz(note), 1.0, FX_RATE, 0.1, 0.7), 0.15)
    sparkle(t, 0.35, 0.8, 13, count=12)
    t.buf = reverb(t.buf, FX_RATE, 0.3)
    return t


def tip_succeed():
    t = fx(0.7)
    t.add(0, bell(hz("E6"), 0.5, FX_RATE, 0.15), 0.6)
    t.add(0.09, bell(hz("A6"), 0.5, FX_RATE, 0.15), 0.45)
    sparkle(t, 0.1, 0.35, 17, count=6, gain=0.09)
    t.buf = reverb(t.buf, FX_RATE, 0.2)
    return t


def win_enter():
    t = fx(2.0)
    for at, note in ((0.0, "G4"), (0.12, "C5"), (0.24, "E5"), (0.36, "G5")):
        t.add(at, marimba(hz(note), 0.35, FX_RATE), 0.55)
        t.add(at, bell(hz(note), 0.4, FX_RATE, 0.1), 0.3)
    for note in ("C5", "E5", "G5", "C6"):
        t.add(0.5, epiano(hz(note), 1.4, FX_RATE), 0.35)
        t.add(0.5, pad(hz(note), 1.4, FX_RATE, 0.05, 0.9), 0.12)
    t.add(0.5, bass(hz("C3"), 1.2, FX_RATE), 0.5)
    sparkle(t, 0.5, 1.0, 19, count=14)
    t.buf = reverb(t.buf, FX_RATE, 0.28)
    return t


EFFECTS = {
    "back_click": back_click,
    "btndown": btndown,
    "choose_right_word": right_word,
    "choose_right_word_last": right_word_last,
    "click": click,
    "enter_gameBoard": enter_board,
    "gameBoard_click_letter": letter,
    "get_diamond": get_diamond,
    "progress_bar": progress_bar,
    "theme_unlock": theme_unlock,
    "tip_succeed": tip_succeed,
    "win_enter_gameOverBaord": win_enter,
    "word_select_wrong": wrong,
}


# ---------------------------------------------------------------- music

def song(bpm, beats_per_bar, chords, seed, lead, melody_octave, density):
    """A gentle loop: a pad and bass on each chord, a soft lead over a pentatonic-ish
    line that leans on chord tones. `chords` is one list of note names per bar."""
    rate = MUSIC_RATE
    beat = 60 / bpm
    bar = beat * beats_per_bar
    seconds = bar * len(chords)
    t = Track(seconds, rate, loop=True)
    rnd = random.Random(seed)
    for b, chord in enumerate(chords):
        start = b * bar
        for note in chord[1:]:
            t.add(start, pad(hz(note), bar + 0.9, rate, 0.6, 1.1), 0.10)
        t.add(start, bass(hz(chord[0]), bar * 0.9, rate), 0.28)
        if beats_per_bar == 3:
            for k in (1, 2):
                for note in chord[1:3]:
                    t.add(start + k * beat, epiano(hz(note), beat * 0.9, rate), 0.06)
        else:
            t.add(start + 2 * beat, bass(hz(chord[0]) * 1.5, beat * 1.5, rate), 0.12)
    # The lead walks a two-octave pentatonic scale by small steps, landing on a chord
    # tone on every beat, and rests at the end of most phrases.
    ladder = [o * 12 + d for o in (0, 1) for d in (0, 2, 4, 7, 9)]
    at = 4
    for b, chord in enumerate(chords):
        if b % 4 == 3 and rnd.random() < 0.7:
            continue
        start = b * bar
        step = beat / 2
        slots = int(beats_per_bar * 2)
        chord_pcs = {round(12 * math.log2(hz(n) / hz("C4"))) % 12 for n in chord[1:]}
        for s in range(slots):
            on_beat = s % 2 == 0
            if rnd.random() > (min(1.0, density + 0.3) if on_beat else density):
                continue
            move = rnd.choice((-2, -1, -1, 1, 1, 2))
            if at + move < 0 or at + move >= len(ladder):
                move = -move
            at += move
            if on_beat and ladder[at] % 12 not in chord_pcs:
                near = [i for i in range(len(ladder)) if ladder[i] % 12 in chord_pcs]
                if near:
                    at = min(near, key=lambda i: (abs(i - at), i))
            f = hz(f"C{melody_octave}") * 2 ** (ladder[at] / 12)
            length = step * (3 if s == slots - 2 else 2)
            t.add(start + s * step, lead(f, length + 0.3, rate), 0.16)
    t.buf = reverb(lowpass(t.buf, 0.6, loop=True), rate, 0.3, 0.8, loop=True)
    t.normalise(0.7)
    return t


def music_1():
    chords = [
        ["C3", "C4", "E4", "G4"], ["A2", "A3", "C4", "E4"], ["F2", "F3", "A3", "C4"], ["G2", "G3", "B3", "D4"],
    ] * 3
    return song(96, 4, chords, 101, marimba, 5, 0.55)


def music_2():
    chords = [
        ["F2", "F3", "A3", "C4", "E4"], ["D2", "D3", "F3", "A3", "C4"],
        ["Bb2", "Bb3", "D4", "F4", "A4"], ["C3", "C4", "E4", "G4"],
        ["F2", "F3", "A3", "C4", "E4"], ["A2", "A3", "C4", "E4"],
        ["Bb2", "Bb3", "D4", "F4"], ["C3", "C4", "E4", "G4", "Bb4"],
    ] + [["F2", "F3", "A3", "C4", "E4"], ["C3", "C4", "E4", "G4"]]
    return song(80, 4, chords, 202, epiano, 4, 0.4)


def music_3():
    chords = [
        ["G2", "G3", "B3", "D4"], ["E2", "E3", "G3", "B3"], ["C3", "C4", "E4", "G4"], ["D3", "D4", "F#4", "A4"],
    ] * 4 + [["C3", "C4", "E4", "G4"], ["D3", "D4", "F#4", "A4"]]
    return song(108, 3, chords, 303, lambda f, d, r: bell(f * 0.5, d, r, d * 0.4), 6, 0.45)


# Taps are heard hundreds of times a session: keep them quieter than the rewards.
PEAKS = {"click": 0.45, "btndown": 0.45, "back_click": 0.45, "gameBoard_click_letter": 0.5,
         "word_select_wrong": 0.5, "progress_bar": 0.55}

MUSIC = {"music_1": music_1, "music_2": music_2, "music_3": music_3}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "Resources", "Audio"))
    parser.add_argument("only", nargs="*", help="clip names to make (all when left out)")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    makers = {**EFFECTS, **MUSIC}
    unknown = [n for n in args.only if n not in makers]
    if unknown:
        print("unknown clips: " + ", ".join(unknown), file=sys.stderr)
        return 2
    for name in args.only or makers:
        track = makers[name]()
        if name in EFFECTS:
            track.normalise(PEAKS.get(name, 0.7))
            track.fade()
        track.write(os.path.join(args.out, name + ".wav"))
        print(f"{name}.wav  {len(track.buf) / track.rate:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
