#!/usr/bin/python3
"""Contact sheet: the game played from fixed-seed scripts in a real window (under Xvfb when there is no
display), shot at the moments a player sees first: loading, the first seconds, each phase of the first
three sites, every camera view, the build menu, after ten minutes and after a day away. One PNG grid per
window size, each shot labelled, plus the single shots.

    /usr/bin/python3 tools/contact_sheet.py --game build/release/trackfall --out build/contact-sheet

Needs PIL (python3-pil) and xvfb-run when DISPLAY is not set. Not part of the test suite (minutes).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw, ImageFont

SIZES = ((540, 960), (1080, 1920))
SEED, CLOCK = 7, 1800000000
DAY = 86400
# A tap on the world, above the bottom panels.
TAP = ["pointer down {tap_x} {tap_y}", "frames 2", "pointer up {tap_x} {tap_y}", "frames 2"]


def camera(presses):
    """The main screen's camera button, pressed `presses` times (a press a few frames apart)."""
    out = []
    for _ in range(presses):
        out += ["press Main/Bottom/Camera", "frames 4"]
    return out


def shot(name):
    """A screenshot line; the number in front keeps the sheet in the order the shots were taken."""
    shot.count += 1
    return "screenshot {dir}/%02d-%s.png" % (shot.count, name)


shot.count = 0


def site_phases(n):
    """Each phase of site n: work starts, the fronts under way, the station rising, the station standing
    with the train at its stop, the completion."""
    return [
        "until Build/mStatus 1 120", "seconds 2", shot("site%d-1-clearing" % n),
        "seconds 5", shot("site%d-2-fronts" % n),
        "until Build/mStatus 2 120", "seconds 2", shot("site%d-3-station" % n),
        "until Build/mStatus 3 240", shot("site%d-4-train" % n),
        "until Build/mStatus 4 30", "seconds 0.5", shot("site%d-5-complete" % n),
    ]


def play_script():
    lines = ["frames 3", shot("loading"),
             "until Game/Loading false 60", "seconds 2", shot("first-seconds"),
             "order 1", "order 1", "order 1"]
    for n in (1, 2, 3):
        lines += site_phases(n)
        if n == 1:
            lines += ["seconds 2"] + TAP  # the new-building notice waits for a tap
        if n == 2:
            lines += ["order 1", "order 1", "order 1"]
    # The camera button walks the views; a station phase puts the camera back in its station view, so each
    # view is taken where it has time to settle: 2 -> 3 far side -> 4 low while a station rises, the low
    # view kept into the next site, 2 -> 5 from above while the next station rises (the seven-second turn
    # outlasts a site's clearing) and shot early in the site after it, 2 -> 1 close as a later station starts.
    lines += ["until Build/mStatus 2 120"] + camera(1) + ["until CameraFlow/distance 30.0 15", shot("view3-far")]
    lines += camera(1) + ["until CameraFlow/distance 3.0 15", shot("view4-low")]
    lines += ["until Build/mStatus 1 60", "seconds 5", shot("view4-low-clearing"), "order 1", "order 1"]
    # The view from above stays into the next site; its first seconds are past the completion panel.
    lines += ["until Build/mStatus 2 120"] + camera(3) + ["until CameraFlow/pitch 90.0 15"]
    lines += ["until Build/mStatus 1 60", "seconds 2", shot("view5-above")]
    lines += ["until Build/mStatus 1 120", "until Build/mStatus 2 120"] + camera(4)
    lines += ["until CameraFlow/distance 7.0 15", shot("view1-close")]
    lines += camera(1) + ["seconds 2", shot("view2-station")]
    lines += ["press Main/Bottom/BuildMenu", "seconds 1", shot("build-menu"), "press Build/Menu/Close", "seconds 1"]
    # The rest of ten minutes in half-second frames (the pictures do not need every frame drawn).
    for _ in range(8):
        lines += ["order 1"] + ["step 0.5"] * 100
    # A free building's gift offer may be up: turned down, as a player in a hurry would.
    lines += ["gift close", "seconds 2", shot("after-ten-minutes"), "frames 1", "quit"]
    return lines


def away_script():
    return ["frames 3", shot("day-away-loading"), "until Game/Loading false 120", "seconds 1",
            shot("day-away-back"), "frames 1", "quit"]


def run(game, assets, size, data, script_lines, shots, clock):
    script = os.path.join(data, "script-%d.txt" % clock)
    with open(script, "w") as out:
        out.write("\n".join(line.format(dir=shots, tap_x=size[0] // 2, tap_y=size[1] * 6 // 10)
                             for line in script_lines) + "\n")
    command = [game, "--assets", assets, "--data-dir", data, "--script", script, "--tutorial", "off",
               "--seed", str(SEED), "--clock", str(clock), "--dt", "0.0333333", "--size", "%dx%d" % size]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % size] + command
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    warnings = [line for line in result.stdout.splitlines() if "until " in line and "still" in line]
    return result.returncode, warnings


def play_size(game, assets, size, out, scripts):
    shots = os.path.join(out, "%dx%d" % size)
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    data = tempfile.mkdtemp(prefix="contact-sheet-")
    try:
        code, warnings = run(game, assets, size, data, scripts[0], shots, CLOCK)
        # Back a day after the ten minutes: the catch-up behind the loading screen, then the offline offer.
        code2, warnings2 = run(game, assets, size, data, scripts[1], shots, CLOCK + 600 + DAY)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return shots, [code, code2], warnings + warnings2


def font(px):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",):
        if os.path.exists(path):
            return ImageFont.truetype(path, px)
    return ImageFont.load_default()


def sheet(shots, size, path):
    names = sorted(f for f in os.listdir(shots) if f.endswith(".png"))
    cell_w = 270
    cell_h = cell_w * size[1] // size[0]
    label = 22
    columns = 8
    rows = (len(names) + columns - 1) // columns
    grid = Image.new("RGB", (columns * (cell_w + 6) + 6, rows * (cell_h + label + 6) + 6), (30, 30, 36))
    draw = ImageDraw.Draw(grid)
    text = font(13)
    for i, name in enumerate(names):
        x = 6 + (i % columns) * (cell_w + 6)
        y = 6 + (i // columns) * (cell_h + label + 6)
        picture = Image.open(os.path.join(shots, name)).convert("RGB").resize((cell_w, cell_h), Image.LANCZOS)
        grid.paste(picture, (x, y + label))
        draw.text((x + 2, y + 3), name[:-4], fill=(235, 235, 235), font=text)
    grid.save(path)
    return len(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", help="default: assets beside the game")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    assets = os.path.abspath(args.assets or os.path.join(os.path.dirname(game), "assets"))
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    scripts = (play_script(), away_script())  # once: the shots are numbered as the lines are made
    with ThreadPoolExecutor(len(SIZES)) as pool:
        results = list(pool.map(lambda size: (size, play_size(game, assets, size, out, scripts)), SIZES))
    failed = False
    for size, (shots, codes, warnings) in results:
        path = os.path.join(out, "contact-sheet-%dx%d.png" % size)
        count = sheet(shots, size, path)
        print("%s: %d shots, exit codes %s" % (path, count, codes))
        for line in warnings:
            print("  " + line)
        failed |= any(codes) or count == 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
