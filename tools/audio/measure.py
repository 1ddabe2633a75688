"""Figures for checking written clips: length, peak and RMS level, edge samples, loop seam."""
import numpy as np

from . import wavfile

LSB = 1.0 / wavfile.FULL_SCALE


def decibels(value):
    return 20.0 * np.log10(max(value, 1e-10))


def levels(x):
    """(peak dBFS, RMS dBFS) over all channels of x (channels, n)."""
    return decibels(np.max(np.abs(x))), decibels(float(np.sqrt(np.mean(np.square(x)))))


def loudness(x, window=0.05):
    """Loudest short-term RMS (dBFS over `window` seconds, mono mix): how loud a short clip feels."""
    mono = np.atleast_2d(x).mean(axis=0)
    size = min(len(mono), int(window * wavfile.dsp.SR))
    running = np.concatenate([[0.0], np.cumsum(np.square(mono))])
    energy = (running[size:] - running[:-size]) / size
    return decibels(float(np.sqrt(max(np.max(energy), 0.0))))


def edge_steps(x):
    """Largest first and last sample (in 16-bit steps): a one-shot should start and end on silence."""
    return float(np.max(np.abs(x[:, 0])) / LSB), float(np.max(np.abs(x[:, -1])) / LSB)


def loop_seam(x):
    """Jump from the last sample back to the first, against the median and 99.9th percentile
    of ordinary sample-to-sample steps (all in 16-bit steps, worst channel)."""
    seam = float(np.max(np.abs(x[:, 0] - x[:, -1])) / LSB)
    steps = np.abs(np.diff(x, axis=1)) / LSB
    return seam, float(np.median(steps)), float(np.percentile(steps, 99.9))
