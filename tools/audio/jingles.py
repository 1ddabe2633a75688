"""Short musical cues in C major, tuned to sit with the background music."""
import numpy as np

from . import dsp, instruments
from .dsp import midi_hz


def build_over():
    """A site is finished: a marimba pickup 'da-da-da' into a rolled C major chord over a bass pluck."""
    seconds = 1.4
    parts = [(0.1 * i, instruments.marimba(midi_hz(note), 0.8), 0.8)
             for i, note in enumerate((67, 72, 76))]
    for i, note in enumerate((72, 76, 79, 84)):
        at = 0.3 + 0.018 * i
        parts.append((at, instruments.marimba(midi_hz(note), 1.1), 0.75))
        parts.append((at, instruments.chime(midi_hz(note + 12), 1.1, tau=0.4, brightness=0.6), 0.2))
    parts.append((0.3, instruments.pluck(midi_hz(48), 1.1, tau=0.4), 0.9))
    return dsp.mix(parts, seconds)


def gacha():
    """A reward is paid: a handful of coins clinking down, topped by a 'cha-ching' sparkle."""
    rng = np.random.default_rng(41)
    seconds = 1.3
    parts = []
    at = 0.0
    for index in range(7):
        freq = 2100.0 * 2.0 ** (rng.random() * 0.35)
        parts.append((at, instruments.coin(freq, 0.45, tau=0.12 + 0.08 * rng.random()),
                      0.55 + 0.35 * rng.random()))
        at += 0.045 + 0.04 * rng.random() + 0.004 * index
    for i, note in enumerate((88, 91, 96)):
        sparkle = instruments.chime(midi_hz(note), 0.7, tau=0.28, brightness=0.8)
        parts.append((at + 0.05 * i, sparkle, 0.6))
    return dsp.mix(parts, seconds)


def get_box():
    """The gift dialog shows its present: a rising whoosh carrying a quick pentatonic sparkle upwards."""
    rng = np.random.default_rng(42)
    seconds = 1.3
    t = dsp.time_axis(0.7)
    rise = np.clip(t / 0.5, 0.0, 1.0)
    centres = 700.0 * (5500.0 / 700.0) ** rise
    whoosh = dsp.swept_band(dsp.white_noise(rng, 0.7), centres, 1.0)
    whoosh *= np.sin(np.pi * np.clip(t / 0.6, 0.0, 1.0)) ** 2
    parts = [(0.0, whoosh, 0.35)]
    for i, note in enumerate((72, 74, 76, 79, 81, 84, 86, 88, 91)):
        sparkle = instruments.chime(midi_hz(note), 0.8, tau=0.35, brightness=0.7)
        parts.append((0.12 + 0.055 * i, sparkle, 0.35 + 0.06 * i))
    parts.append((0.62, instruments.chime(midi_hz(96), 0.7, tau=0.3, brightness=0.5), 0.55))
    return dsp.mix(parts, seconds)


def teacher():
    """A tutorial step opens: a friendly two-note 'ding-ding' asking for attention."""
    seconds = 1.3
    return dsp.mix([
        (0.0, instruments.chime(midi_hz(79), 1.25, tau=0.45), 0.8),
        (0.0, instruments.marimba(midi_hz(67), 0.6), 0.35),
        (0.14, instruments.chime(midi_hz(84), 1.15, tau=0.5), 1.0),
        (0.14, instruments.marimba(midi_hz(72), 0.6), 0.35),
    ], seconds)


def unlock():
    """A new building kind unlocks: a short soft-brass fanfare with a bell sparkle on the chord."""
    seconds = 1.5
    parts = [(0.11 * i, instruments.brass(midi_hz(note), 0.07), 0.6)
             for i, note in enumerate((67, 72, 76))]
    for note in (64, 67, 72, 76):
        parts.append((0.36, instruments.brass(midi_hz(note), 0.62, release=0.35, vibrato=0.004), 0.45))
    parts.append((0.36, instruments.bass(midi_hz(48), 0.6, release=0.3), 0.6))
    for i, note in enumerate((84, 88, 91, 96)):
        sparkle = instruments.chime(midi_hz(note), 1.0, tau=0.4, brightness=0.6)
        parts.append((0.36 + 0.05 * i, sparkle, 0.25))
    return dsp.mix(parts, seconds)
