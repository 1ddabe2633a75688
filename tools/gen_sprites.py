#!/usr/bin/env python3
"""Draws every sprite of the game into the asset folder.

Usage: gen_sprites.py --out ASSETDIR [--sheet FILE] [--only SUBSTRING]
The output is deterministic: the same sources give byte-identical PNGs.
"""
import argparse
import os
import sys
import time
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import asset_catalogue  # noqa: E402
from sprites import buildings, buttons, resources, ui  # noqa: E402
from sprites.sheet import contact_sheet  # noqa: E402


def all_sprites():
    """(packaged path without extension, painter) for every sprite."""
    return (resources.sprites() + buildings.sprites() + buttons.sprites() + ui.sprites())


def _render(item):
    path, paint = item
    return path, paint()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="asset folder")
    ap.add_argument("--sheet", help="also write a contact sheet PNG of every sprite")
    ap.add_argument("--only", help="draw only the sprites whose path contains this text")
    args = ap.parse_args()

    items = all_sprites()
    asset_catalogue.require_written("gen_sprites", asset_catalogue.paths("sprites"), [path for path, _ in items])
    if args.only:
        items = [it for it in items if args.only in it[0]]
    start = time.time()
    with Pool(min(len(items), os.cpu_count() or 1)) as pool:
        done = pool.map(_render, items, chunksize=1)
    for path, image in done:
        file = os.path.join(args.out, path + ".png")
        os.makedirs(os.path.dirname(file), exist_ok=True)
        image.save(file, "PNG")
    if args.sheet:
        contact_sheet(done).save(args.sheet, "PNG")
    print("gen_sprites: %d sprites in %.1f s" % (len(done), time.time() - start))


if __name__ == "__main__":
    main()
