"""Playable voices: each returns one note as a mono float array starting at its onset."""
import numpy as np

from . import dsp


def chime(freq, seconds, tau=0.6, brightness=1.0):
    """Soft bell / celesta tone: near-harmonic partials, upper ones dying first."""
    t = dsp.time_axis(seconds)
    ratios = [1.0, 2.0, 3.01, 4.16]
    amps = [1.0, 0.32 * brightness, 0.10 * brightness, 0.05 * brightness]
    taus = [tau, tau / 2.2, tau / 4.0, tau / 7.0]
    tone = dsp.modes(t, [freq * r for r in ratios], amps, taus)
    return dsp.release(tone * dsp.attack_decay(t, 0.003, 1e9))


def marimba(freq, seconds):
    """Mallet on a tuned bar: fundamental plus the bar's 4th and 10th modes, short decay."""
    t = dsp.time_axis(seconds)
    tau = 0.42 * (440.0 / freq) ** 0.35
    tone = dsp.modes(t, [freq, freq * 3.93, freq * 9.2], [1.0, 0.16, 0.025],
                     [tau, tau / 4.5, tau / 14.0])
    return dsp.release(tone * dsp.attack_decay(t, 0.004, 1e9))


def pluck(freq, seconds, tau=0.35):
    """Soft plucked string: harmonics 1..6 with faster decay for the higher ones."""
    t = dsp.time_axis(seconds)
    harmonics = range(1, 7)
    tone = dsp.modes(t, [freq * h for h in harmonics], [1.0 / h ** 1.6 for h in harmonics],
                     [tau / h ** 0.8 for h in harmonics])
    return dsp.release(tone * dsp.attack_decay(t, 0.005, 1e9))


def pad(freq, hold, rng, attack=0.35, release=0.9):
    """Warm pad: two slightly detuned, gently filtered saw stacks with a slow swell."""
    t = dsp.time_axis(attack + hold + release)
    tone = np.zeros_like(t)
    for detune in (-0.004, 0.004):
        for h in range(1, 8):
            phase = rng.random() * 2.0 * np.pi
            tone += np.sin(2.0 * np.pi * freq * (1.0 + detune) * h * t + phase) / h ** 2.0
    return tone * dsp.gate(t, attack, hold, release)


def bass(freq, hold, release=0.12):
    """Round bass: sine with a touch of second and third harmonic."""
    t = dsp.time_axis(0.01 + hold + release)
    tone = (np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(4 * np.pi * freq * t)
            + 0.08 * np.sin(6 * np.pi * freq * t))
    body = np.exp(-t / (hold * 2.5 + 0.2))
    return tone * body * dsp.gate(t, 0.01, hold, release)


def brass(freq, hold, release=0.15, vibrato=0.0):
    """Soft brass: harmonic stack whose brightness swells in with the attack."""
    t = dsp.time_axis(0.03 + hold + release)
    swell = 1.0 - np.exp(-t / 0.05)
    brightness = 1.5 + 3.5 * swell * np.exp(-t / 0.6)
    wobble = 1.0 + vibrato * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.15) / 0.2, 0.0, 1.0)
    phase = 2 * np.pi * freq * np.cumsum(wobble) / dsp.SR
    tone = np.zeros_like(t)
    for h in range(1, 13):
        tone += np.sin(h * phase) / h * np.exp(-(h - 1) / brightness)
    return tone * dsp.gate(t, 0.03, hold, release)


def kick(seconds=0.35):
    """Soft round kick: low sine dropping in pitch, no click."""
    t = dsp.time_axis(seconds)
    tone = np.sin(dsp.glide_phase(t, 115.0, 48.0, 0.04))
    return dsp.release(tone * dsp.attack_decay(t, 0.004, 0.11))


def shaker(rng, seconds=0.09, tau=0.025):
    """Gentle shaker grain: high band of noise with a quick swell and decay."""
    t = dsp.time_axis(seconds)
    grain = dsp.band(dsp.white_noise(rng, seconds), 3500.0, 10000.0, order=2)
    return dsp.release(grain * dsp.attack_decay(t, 0.008, tau))


def flute(freq, hold, release=0.25):
    """Breathy soft lead that sustains under the chime, with a late gentle vibrato."""
    t = dsp.time_axis(0.06 + hold + release)
    depth = 0.0035 * np.clip((t - 0.25) / 0.3, 0.0, 1.0)
    phase = 2 * np.pi * freq * np.cumsum(1.0 + depth * np.sin(2 * np.pi * 5.2 * t)) / dsp.SR
    tone = np.sin(phase) + 0.22 * np.sin(2 * phase) + 0.07 * np.sin(3 * phase)
    return tone * dsp.gate(t, 0.06, hold, release)


def snap(rng, seconds=0.12):
    """Light finger-snap / rim tap for the backbeat."""
    t = dsp.time_axis(seconds)
    body = dsp.band(dsp.white_noise(rng, seconds), 1400.0, 5200.0, order=2)
    return dsp.release(body * dsp.attack_decay(t, 0.001, 0.022))


def coin(freq, seconds=0.5, tau=0.22):
    """Small bright coin: stiff-plate partials, the fundamental ringing longest."""
    t = dsp.time_axis(seconds)
    ratios = [1.0, 2.32, 4.25, 6.63]
    tone = dsp.modes(t, [freq * r for r in ratios], [1.0, 0.45, 0.22, 0.1],
                     [tau, tau / 2.5, tau / 5.0, tau / 9.0])
    return dsp.release(tone * dsp.attack_decay(t, 0.0008, 1e9))
