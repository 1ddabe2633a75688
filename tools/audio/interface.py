"""Interface sounds: button clicks, the window swoosh and the countdown tick."""
import numpy as np

from . import dsp


def _pop(freq, rise, seconds=0.08, tau=0.018):
    """A rounded bubble 'pop': a sine bending upwards by `rise` and dying fast."""
    t = dsp.time_axis(seconds)
    tone = np.sin(dsp.glide_phase(t, freq, freq * rise, 0.012))
    return dsp.release(tone * dsp.attack_decay(t, 0.0015, tau))


def _click(rng, seconds=0.01):
    t = dsp.time_axis(seconds)
    return dsp.band(dsp.white_noise(rng, seconds), 2500.0, 7000.0) * dsp.attack_decay(t, 0.0002, 0.0012)


def button_offer():
    """Offer dialog button: a brighter two-step 'bip-bip' upwards."""
    rng = np.random.default_rng(31)
    seconds = 0.2
    return dsp.mix([
        (0.0, _pop(880.0, 1.25, 0.12, 0.02), 0.8),
        (0.055, _pop(1320.0, 1.2, 0.12, 0.025), 1.0),
        (0.0, _click(rng), 0.15),
    ], seconds)


def button_accept():
    """Accepted click: one soft, short, friendly pop."""
    rng = np.random.default_rng(32)
    seconds = 0.09
    return dsp.mix([
        (0.0, _pop(720.0, 1.45), 1.0),
        (0.0, _click(rng), 0.2),
    ], seconds)


def button_refuse():
    """Refused click: two muffled low 'bonks' stepping down, a gentle 'uh-uh'."""
    seconds = 0.28
    notes = []
    for start, freq in ((0.0, 233.0), (0.12, 196.0)):
        t = dsp.time_axis(0.16)
        tone = np.sin(2 * np.pi * freq * t) + np.sin(6 * np.pi * freq * t) / 6.0
        notes.append((start, dsp.release(tone * dsp.attack_decay(t, 0.004, 0.045)), 1.0))
    return dsp.mix(notes, seconds)


def window():
    """Menu or dialog opening or closing: an airy swoosh rising in colour with a soft pop inside."""
    rng = np.random.default_rng(33)
    seconds = 0.3
    t = dsp.time_axis(seconds)
    shape = np.sin(np.pi * np.clip(t / 0.24, 0.0, 1.0)) ** 2
    centres = 650.0 * (3200.0 / 650.0) ** np.clip(t / 0.24, 0.0, 1.0)
    swoosh = dsp.swept_band(dsp.white_noise(rng, seconds), centres, 1.2) * shape
    return dsp.mix([
        (0.0, swoosh, 1.0),
        (0.09, _pop(560.0, 1.35, 0.1, 0.025), 0.35),
    ], seconds)


def wait_time():
    """Countdown: four clock ticks, tick-tock-tick-tock."""
    rng = np.random.default_rng(34)
    seconds = 1.0
    parts = []
    for index in range(4):
        freq = 2350.0 if index % 2 == 0 else 1760.0
        t = dsp.time_axis(0.06)
        tick = dsp.modes(t, [freq, freq * 2.61, freq * 0.5], [1.0, 0.35, 0.3],
                         [0.012, 0.006, 0.018]) * dsp.attack_decay(t, 0.0003, 1e9)
        tick = dsp.release(tick)
        parts.append((0.25 * index, tick, 1.0))
        parts.append((0.25 * index, _click(rng), 0.3))
    return dsp.mix(parts, seconds)
