"""16-bit PCM WAV reading and writing (mono or stereo) with the standard library's wave module."""
import wave

import numpy as np

from . import dsp

FULL_SCALE = 32767.0


def write(path, x):
    """x is mono (n,) or multichannel (channels, n) float in -1..1."""
    frames = np.atleast_2d(x)
    pcm = np.clip(np.round(frames.T * FULL_SCALE), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as out:
        out.setnchannels(frames.shape[0])
        out.setsampwidth(2)
        out.setframerate(dsp.SR)
        out.writeframes(pcm.tobytes())


def read(path):
    """(channels, n) float array and the sample rate."""
    with wave.open(str(path), "rb") as src:
        channels, rate = src.getnchannels(), src.getframerate()
        pcm = np.frombuffer(src.readframes(src.getnframes()), dtype="<i2")
    return pcm.reshape(-1, channels).T / FULL_SCALE, rate
