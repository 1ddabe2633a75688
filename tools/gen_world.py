#!/usr/bin/env python3
"""Writes the world's object templates (regions, sites, trains, effects, markers) under <out>/Prefabs/.

Deterministic: every random layout draws from a seed derived from its template name.
    gen_world.py --out ASSETDIR [--report]
--report prints the block counts of every site.
"""
import argparse
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import asset_catalogue  # noqa: E402
from world import catalogue, effects, nodes, regions, sites, trains  # noqa: E402


def all_templates():
    """(package path, template) of everything, and the station block count per site."""
    site_templates, counts = sites.templates()
    return regions.templates() + site_templates + trains.templates() + effects.templates(), counts


def print_report(templates, counts):
    def count_objects(tree):
        return 1 + sum(count_objects(child) for child in tree.get("children", []))
    print(f"{'template':28s} {'objects':>8s}")
    for path, template in templates:
        print(f"{path:28s} {count_objects(template):8d}")
    print("station blocks per site:")
    for name, count in counts.items():
        print(f"  {name:10s} {count:4d}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path, help="asset folder")
    parser.add_argument("--report", action="store_true", help="print object and block counts")
    args = parser.parse_args()
    start = time.time()
    templates, counts = all_templates()
    asset_catalogue.require_written("gen_world", [catalogue.path_of(key) for key in catalogue.keys()],
                                    [path for path, _ in templates])
    for path, template in templates:
        nodes.write(str(args.out), path, template)
    if args.report:
        print_report(templates, counts)
    print("gen_world: %d templates in %.2f s" % (len(templates), time.time() - start))


if __name__ == "__main__":
    main()
