#!/usr/bin/env python3
"""Writes the burst template of flying gold and resource icons, Prefabs/UI/ResourcesAnimtion.json.

The burst holds one group of icons per opening state, all hidden; a state shows its own group and spreads it
out from the centre, after which the game flies every shown icon to its counter. Twelve states of the same
shape are easier to keep right generated than by hand. Deterministic.
    gen_screen_effects.py --out DIR
"""
import argparse
import json
import math
import pathlib

ICONS_PER_BURST = 8
ICON_SIZE = 96  # reference units
OPENING_SECONDS = 0.6
SPREAD_SECONDS = 0.42
STAGGER_SECONDS = 0.015

# (state, sprite) in the order of the game's id table: 0 gold, 1..10 resources, 11 diamonds.
STATES = ([("jinbi", "Images/ui/coin")]
          + [(f"resources_{n}", f"Images/resources_{n}") for n in range(1, 11)]
          + [("zuanshi", "Images/ui/icon_diamond")])


def ring_offset(state_index, icon_index):
    """Where an icon comes to rest: around a ring, each state turned a little, radii alternating."""
    angle = 2 * math.pi * icon_index / ICONS_PER_BURST + 0.37 * state_index
    radius = 170 if icon_index % 2 == 0 else 250
    return round(radius * math.cos(angle), 1), round(radius * math.sin(angle), 1)


def icon_name(state, icon_index):
    return f"{state}_{icon_index + 1}"


def icon_node(state, sprite, icon_index):
    return {
        "name": icon_name(state, icon_index),
        "active": False,
        "components": [
            {"type": "RectTransform", "sizeDelta": [ICON_SIZE, ICON_SIZE]},
            {"type": "Image", "sprite": sprite, "preserveAspect": True, "raycastTarget": False},
        ],
    }


def state_clip(state_index, state):
    tracks = []
    for i in range(ICONS_PER_BURST):
        path = icon_name(state, i)
        x, y = ring_offset(state_index, i)
        begin = round(i * STAGGER_SECONDS, 3)
        end = round(begin + SPREAD_SECONDS, 3)
        tracks += [
            {"path": path, "property": "active", "curve": {"keys": [[0, 1]], "mode": "Step"}},
            {"path": path, "property": "anchoredPosition.x", "curve": [[begin, 0], [end, x]]},
            {"path": path, "property": "anchoredPosition.y", "curve": [[begin, 0], [end, y]]},
            {"path": path, "property": "scale",
             "curve": [[0, 0.2], [begin, 0.2], [round(begin + SPREAD_SECONDS * 0.6, 3), 1.25], [end, 1.0]]},
        ]
    return {"length": OPENING_SECONDS, "loop": False, "tracks": tracks}


def burst_template():
    children = [icon_node(state, sprite, i) for state, sprite in STATES for i in range(ICONS_PER_BURST)]
    states = [{"name": state, "clip": state_clip(index, state)} for index, (state, _) in enumerate(STATES)]
    return {
        "name": "ResourcesAnimtion",
        "components": [
            {"type": "RectTransform", "sizeDelta": [0, 0]},
            {"type": "Animator", "states": states},
        ],
        "children": children,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    path = args.out / "Prefabs" / "UI" / "ResourcesAnimtion.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(burst_template(), indent=1) + "\n")


if __name__ == "__main__":
    main()
