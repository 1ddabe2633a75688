"""Spectrogram pictures (log frequency, 80 dB range) for checking clips by eye."""
import numpy as np
from PIL import Image

from . import dsp

LOW_HZ, HIGH_HZ, RANGE_DB = 40.0, 16000.0, 80.0


def picture(x, height=256, pixels_per_second=200, max_width=2400):
    """Greyscale image of the mono mix of x ((n,) or (channels, n))."""
    mono = np.atleast_2d(x).mean(axis=0)
    frame = 2048
    hop = max(64, int(len(mono) / min(max_width, len(mono) / dsp.SR * pixels_per_second)))
    padded = np.concatenate([np.zeros(frame // 2), mono, np.zeros(frame)])
    starts = np.arange(0, len(mono), hop)
    window = np.hanning(frame)
    frames = np.stack([padded[s:s + frame] * window for s in starts])
    power = np.abs(np.fft.rfft(frames, axis=1)) ** 2
    freqs = np.fft.rfftfreq(frame, 1.0 / dsp.SR)
    rows = np.geomspace(HIGH_HZ, LOW_HZ, height)
    bins = np.clip(np.searchsorted(freqs, rows), 1, len(freqs) - 1)
    level = 10.0 * np.log10(power[:, bins].T + 1e-12)
    level = np.clip((level - (level.max() - RANGE_DB)) / RANGE_DB, 0.0, 1.0)
    return Image.fromarray((255 * level).astype(np.uint8), "L")
