"""Signal primitives shared by the effect and music recipes (mono float64 at SR)."""
import numpy as np

SR = 44100


def samples(seconds):
    return int(round(seconds * SR))


def time_axis(seconds):
    return np.arange(samples(seconds)) / SR


def silence(seconds):
    return np.zeros(samples(seconds))


def white_noise(rng, seconds):
    return rng.random(samples(seconds)) * 2.0 - 1.0


def attack_decay(t, attack, tau):
    """Smooth rise over `attack` seconds, then exponential decay."""
    rise = np.clip(t / attack, 0.0, 1.0) if attack > 0 else np.ones_like(t)
    return np.sin(0.5 * np.pi * rise) ** 2 * np.exp(-np.maximum(t - attack, 0.0) / tau)


def gate(t, attack, hold, release):
    """Raised-cosine attack, flat hold, raised-cosine release; zero afterwards."""
    env = np.ones_like(t)
    rise = t < attack
    env[rise] = 0.5 - 0.5 * np.cos(np.pi * t[rise] / attack)
    tail = t - attack - hold
    falling = tail > 0
    env[falling] = 0.5 + 0.5 * np.cos(np.pi * np.minimum(tail[falling] / release, 1.0))
    return env


def glide_phase(t, f_start, f_end, tau):
    """Phase (radians) of a tone gliding exponentially from f_start to f_end."""
    cycles = f_end * t + (f_start - f_end) * tau * (1.0 - np.exp(-t / tau))
    return 2.0 * np.pi * cycles


def modes(t, freqs, amps, taus, phases=None):
    """Sum of exponentially decaying sinusoids (modal synthesis of struck objects)."""
    out = np.zeros_like(t)
    for i, (f, a, tau) in enumerate(zip(freqs, amps, taus)):
        ph = 0.0 if phases is None else phases[i]
        out += a * np.exp(-t / tau) * np.sin(2.0 * np.pi * f * t + ph)
    return out


def _band_gain(freqs, low, high, order):
    gain = np.ones_like(freqs)
    if high is not None:
        gain /= np.sqrt(1.0 + (freqs / high) ** (2 * order))
    if low is not None:
        ratio = np.divide(low, freqs, out=np.full_like(freqs, np.inf), where=freqs > 0)
        gain /= np.sqrt(1.0 + ratio ** (2 * order))
    return gain


def band(x, low=None, high=None, order=2, circular=False):
    """Zero-phase Butterworth-shaped high/low/band-pass done in the frequency domain.

    One-shots are padded so filter ringing cannot wrap around; loops (circular)
    are filtered as the periodic signal they are.
    """
    n = len(x)
    size = n if circular else 1 << int(np.ceil(np.log2(n + SR // 10)))
    spectrum = np.fft.rfft(x, size)
    spectrum *= _band_gain(np.fft.rfftfreq(size, 1.0 / SR), low, high, order)
    return np.fft.irfft(spectrum, size)[:n]


def swept_band(x, centres, width_octaves):
    """Band-pass whose centre follows `centres` (Hz per sample), via windowed overlap-add."""
    frame, hop = 1024, 256
    window = np.hanning(frame)
    padded = np.concatenate([np.zeros(frame), x, np.zeros(frame)])
    track = np.concatenate([np.full(frame, centres[0]), centres, np.full(frame, centres[-1])])
    out = np.zeros_like(padded)
    norm = np.zeros_like(padded)
    freqs = np.fft.rfftfreq(frame, 1.0 / SR)
    log_f = np.log2(np.maximum(freqs, 1.0))
    for start in range(0, len(padded) - frame, hop):
        centre = track[start + frame // 2]
        gain = np.exp(-0.5 * ((log_f - np.log2(centre)) / (width_octaves / 2)) ** 2)
        chunk = np.fft.irfft(np.fft.rfft(padded[start:start + frame] * window) * gain, frame)
        out[start:start + frame] += chunk * window
        norm[start:start + frame] += window ** 2
    out /= np.maximum(norm, 1e-3)
    return out[frame:frame + len(x)]


def place(buffer, start, signal, wrap=False):
    """Mix `signal` into `buffer` at sample `start`; with wrap, overflow continues at the start."""
    n = len(buffer)
    if not wrap:
        end = min(n, start + len(signal))
        if end > start:
            buffer[start:end] += signal[:end - start]
        return
    done = 0
    while done < len(signal):
        at = (start + done) % n
        take = min(n - at, len(signal) - done)
        buffer[at:at + take] += signal[done:done + take]
        done += take


def mix(parts, seconds):
    """Mix (start_seconds, signal, gain) triples into a buffer of the given length."""
    out = silence(seconds)
    for start, signal, gain in parts:
        place(out, samples(start), gain * signal)
    return out


def fade_edges(x, fade_in, fade_out):
    """Raised-cosine fades so clips start and end on silence."""
    y = x.copy()
    n_in, n_out = samples(fade_in), samples(fade_out)
    if n_in:
        y[:n_in] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(n_in) / n_in)
    if n_out:
        y *= fade_ramp(len(y), n_out)
    return y


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_gain(decibels):
    return 10.0 ** (decibels / 20.0)


def pan(x, position):
    """Constant-power pan of a mono signal; position -1 (left) .. 1 (right). Returns (2, n)."""
    angle = (position + 1.0) * np.pi / 4.0
    return np.stack([np.cos(angle) * x, np.sin(angle) * x])


def reverb_response(rng, seconds, decay_seconds, predelay=0.012, low=250.0, high=6500.0):
    """Impulse response of a small bright room: filtered noise dying by 60 dB in decay_seconds."""
    t = time_axis(seconds)
    tail = white_noise(rng, seconds) * np.exp(-6.91 * t / decay_seconds)
    tail[:samples(predelay)] = 0.0
    return band(tail, low, high) * fade_ramp(len(t), samples(0.05))


def fade_ramp(n, n_out):
    """Gain curve of length n that is 1 until a raised-cosine fall over the last n_out samples."""
    gain = np.ones(n)
    gain[n - n_out:] = 0.5 + 0.5 * np.cos(np.pi * (np.arange(n_out) + 1) / n_out)
    return gain


def release(x, fraction=0.25):
    """Fade the last part of a note so a decay cut at the note's length cannot click."""
    return x * fade_ramp(len(x), max(1, int(len(x) * fraction)))


def circular_convolve(x, response):
    """Convolution of a loop with a response, the tail wrapping round into the loop's start."""
    n = len(x)
    spectrum = np.fft.rfft(x) * np.fft.rfft(response[:n], n)
    return np.fft.irfft(spectrum, n)
