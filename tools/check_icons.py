#!/usr/bin/env python3
"""Checks that every resource icon in the package shows the resource the design data names.

Usage: check_icons.py --dir ASSETDIR
Each resource of "BuildData" must have its own picture, and the packaged icon of resource N must be the
picture drawn for N's name (byte for byte, the generator being deterministic).
"""
import argparse
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import asset_catalogue  # noqa: E402
from sprites import resources  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dir", required=True, help="the package's asset folder")
    args = ap.parse_args()
    painters = resources.painters()
    faults = []
    used = {}
    for resource_id, paint in sorted(painters.items()):
        if paint in used:
            faults.append("resources %d and %d share the picture %s" % (used[paint], resource_id,
                                                                       paint.__name__))
        used[paint] = resource_id
        file = os.path.join(args.dir, asset_catalogue.path("sprites", "Resources%d" % resource_id) + ".png")
        expected = io.BytesIO()
        paint().save(expected, "PNG")
        try:
            with open(file, "rb") as f:
                packaged = f.read()
        except OSError as error:
            faults.append("resource %d: %s" % (resource_id, error))
            continue
        if packaged != expected.getvalue():
            faults.append("resource %d: %s is not the picture %s" % (resource_id, file, paint.__name__))
    for fault in faults:
        print("check_icons: " + fault)
    if faults:
        return 1
    print("check_icons: %d resource icons match their names" % len(painters))
    return 0


if __name__ == "__main__":
    sys.exit(main())
