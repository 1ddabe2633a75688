"""World impacts: blocks landing, obstacles smashing, splashes.

Landings stay neutral in pitch and colour: the game plays them at varied pitch."""
import numpy as np

from . import dsp


def _burst(rng, seconds, low, high, attack, tau):
    t = dsp.time_axis(seconds)
    return dsp.band(dsp.white_noise(rng, seconds), low, high) * dsp.attack_decay(t, attack, tau)


def _thump(seconds, f_start, f_end, glide, tau, drive=2.0):
    """Falling-pitch body hit; the soft saturation adds overtones so small speakers still carry it."""
    t = dsp.time_axis(seconds)
    tone = np.tanh(drive * np.sin(dsp.glide_phase(t, f_start, f_end, glide))) / np.tanh(drive)
    return tone * dsp.attack_decay(t, 0.002, tau)


def _debris(rng, seconds, count, spread, low, high, grain=0.004):
    """Falling bits: short noise grains, dense and loud at first, thinning out over `spread` seconds."""
    out = dsp.silence(seconds)
    for _ in range(count):
        at = spread * rng.random() ** 1.6
        level = np.exp(-at / (0.45 * spread)) * (0.35 + 0.65 * rng.random())
        length = grain * (0.5 + rng.random())
        t = dsp.time_axis(6 * length)
        grain_noise = dsp.white_noise(rng, 6 * length)
        dsp.place(out, dsp.samples(at), level * grain_noise * dsp.attack_decay(t, 0.0004, length))
    return dsp.band(out, low, high)


def _pebbles(rng, seconds, count, spread, low, high):
    """Little stones ticking: tiny ringing clicks at scattered pitches."""
    out = dsp.silence(seconds)
    for _ in range(count):
        at = 0.01 + spread * rng.random() ** 1.4
        freq = low * (high / low) ** rng.random()
        t = dsp.time_axis(0.05)
        tick = dsp.modes(t, [freq, freq * 1.71], [1.0, 0.4], [0.012, 0.006])
        level = np.exp(-at / (0.5 * spread)) * (0.3 + 0.7 * rng.random())
        dsp.place(out, dsp.samples(at), level * dsp.release(tick * dsp.attack_decay(t, 0.0004, 1e9)))
    return out


def _bubbles(rng, seconds, count, start, spread, low, high):
    """Rising-pitch blips of air escaping through water."""
    out = dsp.silence(seconds)
    for _ in range(count):
        at = start + spread * rng.random()
        freq = low * (high / low) ** rng.random()
        t = dsp.time_axis(0.06)
        blip = np.sin(dsp.glide_phase(t, freq, freq * 1.8, 0.03)) * dsp.attack_decay(t, 0.002, 0.014)
        level = (0.4 + 0.6 * rng.random()) * np.exp(-(at - start) / spread)
        dsp.place(out, dsp.samples(at), level * blip)
    return out


def build_stone():
    """A stone block settling: a dull low thud with a gritty scrape and a few crumbs."""
    rng = np.random.default_rng(11)
    seconds = 0.4
    return dsp.mix([
        (0.0, _thump(seconds, 210.0, 105.0, 0.025, 0.06), 1.0),
        (0.0, _burst(rng, seconds, 180.0, 1600.0, 0.001, 0.028), 0.55),
        (0.0, _burst(rng, seconds, 1800.0, 6000.0, 0.0005, 0.01), 0.18),
        (0.004, _debris(rng, seconds, 10, 0.1, 1500.0, 5500.0), 0.35),
    ], seconds)


def build_wood():
    """A wooden block landing: a hollow 'tok' from a few body modes and a short contact click."""
    rng = np.random.default_rng(12)
    seconds = 0.35
    t = dsp.time_axis(seconds)
    body = dsp.modes(t, [205.0, 452.0, 731.0, 1148.0, 1690.0], [1.0, 0.65, 0.42, 0.26, 0.12],
                     [0.075, 0.05, 0.035, 0.022, 0.014]) * dsp.attack_decay(t, 0.0008, 1e9)
    return dsp.mix([
        (0.0, body, 1.0),
        (0.0, _thump(seconds, 170.0, 110.0, 0.02, 0.035), 0.55),
        (0.0, _burst(rng, seconds, 1500.0, 6500.0, 0.0003, 0.003), 0.35),
    ], seconds)


def build_metal():
    """A metal block landing: a short clank of inharmonic plate modes, damped so it does not ring on."""
    rng = np.random.default_rng(13)
    seconds = 0.6
    t = dsp.time_axis(seconds)
    freqs = [412.0, 416.5, 1093.0, 1811.0, 2637.0, 3585.0, 4702.0]
    amps = [0.8, 0.5, 0.7, 0.5, 0.34, 0.22, 0.12]
    taus = [0.2, 0.18, 0.14, 0.1, 0.07, 0.05, 0.035]
    ring = dsp.modes(t, freqs, amps, taus) * dsp.attack_decay(t, 0.0005, 1e9)
    return dsp.mix([
        (0.0, ring, 0.7),
        (0.0, _thump(seconds, 190.0, 120.0, 0.02, 0.04), 0.6),
        (0.0, _burst(rng, seconds, 2500.0, 9000.0, 0.0003, 0.004), 0.45),
    ], seconds)


def build_liquid():
    """A liquid/gel block landing: a round 'bloop' and a smaller second one."""
    rng = np.random.default_rng(14)
    seconds = 0.35
    t = dsp.time_axis(seconds)
    first = np.sin(dsp.glide_phase(t, 260.0, 620.0, 0.035)) * dsp.attack_decay(t, 0.004, 0.055)
    second = np.sin(dsp.glide_phase(t, 420.0, 900.0, 0.025)) * dsp.attack_decay(t, 0.003, 0.03)
    return dsp.mix([
        (0.0, first, 1.0),
        (0.075, second, 0.4),
        (0.0, _burst(rng, seconds, 120.0, 700.0, 0.003, 0.03), 0.35),
    ], seconds)


def smash_hard():
    """Rock bursting: a deep boom, a sharp crack and a shower of stones."""
    rng = np.random.default_rng(21)
    seconds = 0.8
    return dsp.mix([
        (0.0, _thump(seconds, 150.0, 68.0, 0.05, 0.13, drive=3.0), 1.0),
        (0.0, _thump(seconds, 300.0, 140.0, 0.03, 0.05), 0.45),
        (0.0, _burst(rng, seconds, 700.0, 9000.0, 0.0004, 0.009), 0.75),
        (0.0, _burst(rng, seconds, 140.0, 2200.0, 0.001, 0.06), 0.6),
        (0.0, _burst(rng, seconds, 80.0, 500.0, 0.004, 0.15), 0.5),
        (0.01, _debris(rng, seconds, 45, 0.5, 900.0, 7000.0), 0.5),
        (0.0, _pebbles(rng, seconds, 16, 0.45, 1400.0, 4200.0), 0.22),
    ], seconds)


def smash_middle():
    """Timber breaking: a double crack, splintering crackle and a hollow wooden knock."""
    rng = np.random.default_rng(22)
    seconds = 0.6
    t = dsp.time_axis(seconds)
    knock = dsp.modes(t, [236.0, 517.0, 884.0, 1352.0], [1.0, 0.6, 0.4, 0.2],
                      [0.07, 0.045, 0.03, 0.018]) * dsp.attack_decay(t, 0.001, 1e9)
    return dsp.mix([
        (0.0, _thump(seconds, 170.0, 85.0, 0.03, 0.065), 0.75),
        (0.0, knock, 0.6),
        (0.0, _burst(rng, seconds, 1000.0, 7500.0, 0.0004, 0.006), 0.8),
        (0.028, _burst(rng, seconds, 1200.0, 8000.0, 0.0004, 0.005), 0.5),
        (0.01, _debris(rng, seconds, 38, 0.32, 1600.0, 8000.0, grain=0.003), 0.55),
        (0.0, _burst(rng, seconds, 150.0, 1500.0, 0.002, 0.05), 0.35),
    ], seconds)


def smash_soft():
    """Bush or soft earth giving way: a muffled 'poof' with leafy rustle."""
    rng = np.random.default_rng(23)
    seconds = 0.5
    return dsp.mix([
        (0.0, _burst(rng, seconds, 180.0, 1700.0, 0.012, 0.075), 1.0),
        (0.0, _thump(seconds, 160.0, 95.0, 0.03, 0.045), 0.45),
        (0.015, _debris(rng, seconds, 60, 0.3, 2200.0, 7500.0, grain=0.006), 0.35),
    ], seconds)


def smash_water():
    """A block dropping into water: a plunge, a splash that darkens as it falls, then bubbles."""
    rng = np.random.default_rng(24)
    seconds = 0.9
    t = dsp.time_axis(seconds)
    centres = 900.0 + 2600.0 * np.exp(-t / 0.12)
    splash = dsp.swept_band(dsp.white_noise(rng, seconds), centres, 1.8)
    splash *= dsp.attack_decay(t, 0.008, 0.16)
    return dsp.mix([
        (0.0, _thump(seconds, 190.0, 110.0, 0.03, 0.05), 0.6),
        (0.0, np.sin(dsp.glide_phase(t, 300.0, 700.0, 0.04)) * dsp.attack_decay(t, 0.003, 0.05), 0.35),
        (0.0, splash, 1.0),
        (0.0, _bubbles(rng, seconds, 14, 0.08, 0.5, 700.0, 1900.0), 0.28),
    ], seconds)
