"""BGM1: a calm, cheerful 16-bar loop in C major (pad, bass, marimba arpeggio, bell melody, light drums).

Every note is mixed with wrap-around and every filter and the reverb are circular, so the loop's end
runs into its start exactly as bar 16 runs into bar 1.
"""
import numpy as np

from . import dsp, instruments

BPM = 100.0
BEAT = 60.0 / BPM
BEATS_PER_BAR = 4

# Chord per bar as close-voiced MIDI notes around middle C (smooth voice leading), bass root below.
VOICINGS = {
    "C": (60, 64, 67), "G": (59, 62, 67), "Am": (60, 64, 69), "F": (60, 65, 69),
    "Em": (59, 64, 67), "Dm": (62, 65, 69),
}
ROOTS = {"C": 48, "G": 43, "Am": 45, "F": 41, "Em": 40, "Dm": 50}
FIFTHS = {"C": 43, "G": 50, "Am": 52, "F": 48, "Em": 47, "Dm": 45}

# (chord, beats) spans; the last bar splits into F and G to lead back to the top.
PROGRESSION = [
    ("C", 4), ("G", 4), ("Am", 4), ("F", 4), ("C", 4), ("G", 4), ("F", 4), ("G", 4),
    ("Am", 4), ("Em", 4), ("F", 4), ("C", 4), ("Dm", 4), ("G", 4), ("C", 4), ("F", 2), ("G", 2),
]

# Melody per bar: (note name, beats); "-" is a rest.
MELODY = [
    "E5:1.5 D5:0.5 C5:1 G5:1", "G5:1.5 F5:0.5 D5:2", "C5:1 E5:1 A5:1.5 G5:0.5", "F5:1 E5:1 C5:2",
    "E5:1.5 D5:0.5 C5:1 G5:1", "B5:1.5 A5:0.5 G5:2", "A5:1 G5:1 F5:1 E5:1", "D5:3 -:1",
    "A5:1 C6:1 B5:1 A5:1", "G5:2 E5:2", "F5:1 A5:1 C6:1 A5:1", "G5:3 -:1",
    "F5:1 E5:1 D5:1 F5:1", "G5:1.5 F5:0.5 D5:2", "E5:1 G5:1 C6:2", "A5:1 G5:1 D5:2",
]

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Eighth-note arpeggio over (low, mid, high, low + octave) of the voicing.
ARPEGGIO = [0, 2, 1, 2, 3, 2, 1, 2]

SEED = 1701


def note_number(name):
    return 12 * (int(name[1:]) + 1) + NOTE_STEPS[name[0]]


def loop_seconds():
    return sum(beats for _, beats in PROGRESSION) * BEAT


class Bus:
    """One instrument group: notes mixed in with wrap-around, then panned and sent to the room."""

    def __init__(self, length, position, send):
        self.signal = np.zeros(length)
        self.position = position
        self.send = send

    def add(self, beat, note, gain=1.0):
        dsp.place(self.signal, dsp.samples(beat * BEAT), gain * note, wrap=True)


def chord_spans():
    beat = 0.0
    for chord, beats in PROGRESSION:
        yield beat, beats, chord
        beat += beats


def play_pad(bus, rng):
    for beat, beats, chord in chord_spans():
        for note in VOICINGS[chord]:
            bus.add(beat, instruments.pad(dsp.midi_hz(note), beats * BEAT - 0.2, rng,
                                          attack=0.4, release=0.9), 0.3)


def play_bass(bus):
    for beat, beats, chord in chord_spans():
        root, fifth = dsp.midi_hz(ROOTS[chord]), dsp.midi_hz(FIFTHS[chord])
        if beats == 4:
            pattern = [(0.0, 1.3, root, 1.0), (1.5, 0.4, root, 0.6), (2.0, 0.9, fifth, 0.8),
                       (3.0, 0.9, root, 0.8)]
        else:
            pattern = [(0.0, 1.3, root, 1.0), (1.5, 0.4, fifth, 0.6)]
        for offset, hold, freq, gain in pattern:
            bus.add(beat + offset, instruments.bass(freq, hold * BEAT), gain)


def play_arpeggio(bus, rng):
    for beat, beats, chord in chord_spans():
        low, mid, high = VOICINGS[chord]
        tones = [low, mid, high, low + 12]
        for step in range(int(beats * 2)):
            accent = 1.0 if step % 2 == 0 else 0.7
            gain = accent * (0.9 + 0.2 * rng.random())
            bus.add(beat + step * 0.5, instruments.marimba(dsp.midi_hz(tones[ARPEGGIO[step]]), 0.9),
                    gain)


def play_melody(bell, breath):
    for bar, line in enumerate(MELODY):
        beat = bar * BEATS_PER_BAR
        for token in line.split():
            name, beats = token.split(":")
            beats = float(beats)
            if name != "-":
                freq = dsp.midi_hz(note_number(name))
                bell.add(beat, instruments.chime(freq, 2.5, tau=0.75, brightness=1.3))
                bell.add(beat, instruments.chime(2.0 * freq, 1.2, tau=0.3), 0.3)
                breath.add(beat, instruments.flute(freq, max(beats * BEAT - 0.12, 0.05)))
            beat += beats


def play_drums(kick, shaker, snap, rng):
    bars = len(MELODY)
    for bar in range(bars):
        start = bar * BEATS_PER_BAR
        kick.add(start, instruments.kick())
        kick.add(start + 2.0, instruments.kick(), 0.8)
        for step in range(8):
            gain = 1.0 if step % 2 else 0.55
            shaker.add(start + step * 0.5, instruments.shaker(rng), gain * (0.85 + 0.3 * rng.random()))
        if bar >= bars // 2:
            snap.add(start + 1.0, instruments.snap(rng))
            snap.add(start + 3.0, instruments.snap(rng))
        else:
            snap.add(start + 3.0, instruments.snap(rng), 0.6)


def render():
    """Stereo (2, n) float loop, unnormalised."""
    rng = np.random.default_rng(SEED)
    length = dsp.samples(loop_seconds())
    pad = Bus(length, 0.0, 0.55)
    bass = Bus(length, 0.0, 0.05)
    arpeggio = Bus(length, -0.35, 0.35)
    bell = Bus(length, 0.2, 0.45)
    breath = Bus(length, 0.1, 0.4)
    kick = Bus(length, 0.0, 0.0)
    shaker = Bus(length, 0.45, 0.15)
    snap = Bus(length, -0.25, 0.3)

    play_pad(pad, rng)
    play_bass(bass)
    play_arpeggio(arpeggio, rng)
    play_melody(bell, breath)
    play_drums(kick, shaker, snap, rng)

    pad.signal = dsp.band(pad.signal, 110.0, 3200.0, circular=True)
    bass.signal = dsp.band(bass.signal, 35.0, 1800.0, circular=True)
    kick.signal = dsp.band(kick.signal, 35.0, None, circular=True)

    levels = [(pad, 0.19), (bass, 0.26), (arpeggio, 0.18), (bell, 0.32), (breath, 0.1),
              (kick, 0.45), (shaker, 0.45), (snap, 0.45)]
    dry = np.zeros((2, length))
    send = np.zeros(length)
    for bus, level in levels:
        dry += dsp.pan(level * bus.signal, bus.position)
        send += level * bus.send * bus.signal
    room = [dsp.reverb_response(rng, 2.2, 1.6) for _ in range(2)]
    wet = np.stack([dsp.circular_convolve(send, response) for response in room])
    return dry + 0.35 * wet
