"""Final level and edge treatment shared by every clip."""
import numpy as np

from . import dsp, measure

SILENCE_DB = -66.0
LIMIT_DB = 2.0


def trim_tail(x, floor_db=SILENCE_DB, hold=0.01):
    """Cut the clip shortly after its last sample above the floor (relative to its peak)."""
    loud = np.flatnonzero(np.abs(x) > np.max(np.abs(x)) * dsp.db_gain(floor_db))
    end = min(len(x), loud[-1] + 1 + dsp.samples(hold)) if len(loud) else len(x)
    return x[:end]


def finish_effect(x, loudness_db, ceiling_db=-3.0, fade_in=0.0005):
    """One-shot: remove DC and rumble, trim the silent tail, fade both edges, then bring it to the
    short-term loudness wanted. Transient peaks above the ceiling are rounded off by at most
    LIMIT_DB; a clip that would need more is simply made quieter.
    The fade-out grows with the clip so ringing tails of the longer cues die away smoothly."""
    y = trim_tail(dsp.band(x, 25.0, None, order=2))
    y = dsp.fade_edges(y, fade_in, max(0.03, 0.12 * len(y) / dsp.SR))
    ceiling = dsp.db_gain(ceiling_db)
    gain = min(dsp.db_gain(loudness_db - measure.loudness(y)),
               ceiling * dsp.db_gain(LIMIT_DB) / np.max(np.abs(y)))
    return soft_limit(y * gain, ceiling)


def finish_loop(x, rms_db, ceiling_db=-1.0):
    """Loop: set the RMS and keep the peak under the ceiling; the limiter works sample by sample,
    which leaves the signal as periodic as it was."""
    return soft_limit(x * (dsp.db_gain(rms_db) / rms(x)), dsp.db_gain(ceiling_db))


def soft_limit(x, ceiling, knee=0.7):
    """Untouched below knee x ceiling; above it a tanh curve that approaches the ceiling."""
    y = x.copy()
    start = knee * ceiling
    over = np.abs(y) > start
    room = ceiling - start
    y[over] = np.sign(y[over]) * (start + room * np.tanh((np.abs(y[over]) - start) / room))
    return y


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))
