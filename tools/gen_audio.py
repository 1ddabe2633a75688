#!/usr/bin/env python3
"""Renders the game's audio clips as 44.1 kHz 16-bit WAV files under <out>/Audio/.

Deterministic: every recipe draws its noise from its own fixed seed.
    gen_audio.py --out DIR [--report] [--spectrograms DIR]
--report reads the written files back and prints their figures; --spectrograms saves a PNG per clip.
"""
import argparse
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from audio import catalogue, measure, spectrogram, wavfile  # noqa: E402


def write_clips(out_dir):
    written = []
    for clip in catalogue.CLIPS:
        path = out_dir / (catalogue.packaged_path(clip) + ".wav")
        path.parent.mkdir(parents=True, exist_ok=True)
        wavfile.write(path, catalogue.render(clip))
        written.append((clip, path))
    return written


def print_report(written):
    print(f"{'clip':14s} {'ch':>2s} {'seconds':>7s} {'peak dB':>8s} {'RMS dB':>7s} {'loud dB':>8s}"
          "  edges (16-bit steps)")
    total = 0.0
    for clip, path in written:
        x, rate = wavfile.read(path)
        seconds = x.shape[1] / rate
        total += seconds
        peak, rms = measure.levels(x)
        first, last = measure.edge_steps(x)
        print(f"{clip.key:14s} {x.shape[0]:2d} {seconds:7.3f} {peak:8.2f} {rms:7.2f} "
              f"{measure.loudness(x):8.2f}  {first:.0f} / {last:.0f}")
        if clip.loop:
            seam, median, high = measure.loop_seam(x)
            print(f"{'':14s} loop seam step {seam:.0f}, ordinary steps: median {median:.0f}, "
                  f"99.9th percentile {high:.0f}")
    print(f"total {total:.1f} s of audio in {len(written)} clips")


def save_spectrograms(written, picture_dir):
    picture_dir.mkdir(parents=True, exist_ok=True)
    for clip, path in written:
        x, _ = wavfile.read(path)
        spectrogram.picture(x).save(picture_dir / (clip.key + ".png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path, help="asset folder")
    parser.add_argument("--report", action="store_true", help="print figures of the written clips")
    parser.add_argument("--spectrograms", type=pathlib.Path, help="folder for spectrogram PNGs")
    args = parser.parse_args()

    started = time.monotonic()
    written = write_clips(args.out)
    seconds = time.monotonic() - started
    if args.report:
        print_report(written)
    print(f"gen_audio: {len(written)} clips in {seconds:.1f} s")
    if args.spectrograms:
        save_spectrograms(written, args.spectrograms)


if __name__ == "__main__":
    main()
