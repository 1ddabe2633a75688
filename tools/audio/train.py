"""The train: its steam whistle and its rolling chug."""
import numpy as np

from . import dsp

# Three pipes in a bright major chord, like a chime whistle.
WHISTLE_PIPES = (587.3, 740.0, 880.0)


def _pipe(rng, freq, hold):
    """One whistle pipe: the pitch settles from slightly flat as steam builds, with breathy noise."""
    seconds = 0.05 + hold + 0.14
    t = dsp.time_axis(seconds)
    phase = dsp.glide_phase(t, freq * 0.955, freq, 0.05)
    phase = phase + 0.012 * np.sin(2 * np.pi * 4.8 * t) * np.clip(t / 0.3, 0.0, 1.0)
    tone = np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.1 * np.sin(3 * phase)
    breath = dsp.band(dsp.white_noise(rng, seconds), freq * 0.8, freq * 1.3)
    return (tone + 0.45 * breath) * dsp.gate(t, 0.05, hold, 0.14)


def whistle():
    """A site starts: a short toot then a long one."""
    rng = np.random.default_rng(51)
    seconds = 1.35
    parts = []
    for start, hold, level in ((0.0, 0.16, 0.85), (0.34, 0.7, 1.0)):
        for freq in WHISTLE_PIPES:
            parts.append((start, _pipe(rng, freq, hold), level))
        t = dsp.time_axis(hold + 0.2)
        hiss = dsp.band(dsp.white_noise(rng, hold + 0.2), 2500.0, 7000.0) * dsp.gate(t, 0.03, hold, 0.15)
        parts.append((start, hiss, 0.25 * level))
    return dsp.mix(parts, seconds)


def move():
    """The train rolling: four steam chuffs over the clack of wheels on rail joints."""
    rng = np.random.default_rng(52)
    seconds = 1.3
    parts = []
    for index in range(4):
        t = dsp.time_axis(0.25)
        chuff = dsp.release(dsp.band(dsp.white_noise(rng, 0.25), 250.0, 2600.0)
                            * dsp.attack_decay(t, 0.012, 0.06))
        parts.append((0.3 * index, chuff, 1.0 if index % 2 == 0 else 0.7))
    for at in (0.12, 0.19, 0.72, 0.79):
        t = dsp.time_axis(0.08)
        clack = dsp.modes(t, [1250.0, 2890.0, 420.0], [0.7, 0.35, 0.5], [0.02, 0.01, 0.025])
        parts.append((at, dsp.release(clack * dsp.attack_decay(t, 0.0004, 1e9)), 0.5))
    return dsp.mix(parts, seconds)
