#!/usr/bin/env python3
"""Checks the world templates against what the game expects of them.

    check_world.py [--dir ASSETDIR] [--scene assets/Scenes/Main.json] [--report]
Without --dir it runs gen_world.py twice into temporary folders, checks that both runs wrote identical
files, and checks the first. Exit status 1 on any problem; every problem is printed.
"""
import argparse
import filecmp
import json
import math
import pathlib
import subprocess
import sys
import tempfile
import time

TOOLS = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))

from world import catalogue, components, footprint  # noqa: E402
from world.heights import RAIL_TOP  # noqa: E402

MESHES = {"Cube", "Slab", "Cylinder", "Wedge", "Sphere", "Cone", "Plane"}
MATERIALS = {"Default", "Water", "Metal", "Glass", "Emissive"}
PRESETS = {"Smoke", "Splash", "Debris", "Dust", "Sparkle"}
SMASH_TAGS = {"SmashHard", "SmashSoft", "SmashMiddle"}
BUILD_TAGS = {"BuildStone", "BuildWood", "BuildMetal", "BuildLiquid"}
HALF_HEIGHT = {"Slab": 0.125, "Plane": 0.0}
DROP_HEIGHT = 10  # blocks start their fall at this height


class Problems(list):
    def add(self, where, text):
        self.append("%s: %s" % (where, text))


# Geometry --------------------------------------------------------------------------------------------

def rotation(degrees):
    """3x3 rows of the rotation applied z, then x, then y."""
    x, y, z = (math.radians(a) for a in degrees)
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def local_matrix(node):
    r = rotation(node.get("rotation", [0, 0, 0]))
    s = node.get("scale", [1, 1, 1])
    return [[r[i][j] * s[j] for j in range(3)] for i in range(3)], node.get("position", [0, 0, 0])


def compose(parent, child):
    (pm, pt), (cm, ct) = parent, child
    return mul(pm, cm), [pt[i] + sum(pm[i][k] * ct[k] for k in range(3)) for i in range(3)]


IDENTITY = ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0])


def mesh_bounds(tree):
    """Axis-aligned (min, max) of every mesh in the tree, in the tree root's frame."""
    lo, hi = [math.inf] * 3, [-math.inf] * 3

    def visit(node, frame):
        frame = compose(frame, local_matrix(node)) if frame is not None else IDENTITY
        for comp in node.get("components", []):
            if comp.get("type") == "MeshRenderer":
                m, t = frame
                h = (0.5, HALF_HEIGHT.get(comp["mesh"], 0.5), 0.5)
                for i in range(3):
                    reach = sum(abs(m[i][k]) * h[k] for k in range(3))
                    lo[i], hi[i] = min(lo[i], t[i] - reach), max(hi[i], t[i] + reach)
        for child in node.get("children", []):
            visit(child, frame)
    visit(tree, None)
    return lo, hi


# Generic node checks ---------------------------------------------------------------------------------

def is_vec3(v):
    return isinstance(v, list) and len(v) == 3 and all(isinstance(c, (int, float)) for c in v)


def check_nodes(where, tree, problems, used):
    def visit(node, path):
        if not isinstance(node.get("name", ""), str):
            problems.add(path, "name is not text")
        for key in ("position", "rotation", "scale"):
            if key in node and not is_vec3(node[key]):
                problems.add(path, key + " is not [x, y, z]")
        for comp in node.get("components", []):
            kind = comp.get("type")
            used.add(kind)
            if kind not in components.ALL:
                problems.add(path, "component type %r is not in the registered list" % kind)
            if kind == "MeshRenderer":
                color = comp.get("color", [])
                if comp.get("mesh") not in MESHES:
                    problems.add(path, "unknown mesh %r" % comp.get("mesh"))
                if comp.get("material", "Default") not in MATERIALS:
                    problems.add(path, "unknown material %r" % comp.get("material"))
                if len(color) not in (3, 4) or not all(0 <= c <= 1 for c in color):
                    problems.add(path, "colour %r is not 3 or 4 values in 0..1" % color)
            if kind == "ParticleSystem" and comp.get("preset") not in PRESETS:
                problems.add(path, "unknown particle preset %r" % comp.get("preset"))
        for child in node.get("children", []):
            visit(child, path + "/" + child.get("name", "?"))
    visit(tree, where)


def child(node, name):
    return next((c for c in node.get("children", []) if c.get("name") == name), None)


def pos(node):
    return tuple(node.get("position", [0, 0, 0]))


def whole_xz(where, nodes, problems):
    for n in nodes:
        x, _, z = pos(n)
        if x != int(x) or z != int(z):
            problems.add(where, "%s at x %s, z %s is not on whole numbers" % (n.get("name"), x, z))


def plain_container(where, node, problems):
    if any(k in node for k in ("position", "rotation", "scale")):
        problems.add(where, "container %s must stay at the origin, unrotated and unscaled" % node.get("name"))


def effective_tag(block, parent):
    tag = block.get("tag", "Untagged")
    return tag if tag != "Untagged" else parent.get("tag", "Untagged")


# Regions ---------------------------------------------------------------------------------------------

class Terrain:
    def __init__(self, name, template, problems):
        self.name = name
        parts = {n: child(template, n) for n in ("Ground", "Obstacle", "water", "Pit")}
        for n in ("Ground", "Obstacle", "water"):
            if parts[n] is None:
                problems.add(name, "missing child " + n)
                parts[n] = {}
            plain_container(name, parts[n], problems)
        self.ground = parts["Ground"].get("children", [])
        self.obstacles = parts["Obstacle"].get("children", [])
        self.water = parts["water"].get("children", [])
        pits = (parts["Pit"] or {}).get("children", [])
        if not self.ground:
            problems.add(name, "Ground has no block")
            self.ground = [{"position": [0, 0, 0]}]
        for group_name, nodes in (("Ground", self.ground), ("Obstacle", self.obstacles), ("water", self.water)):
            whole_xz(name + "/" + group_name, nodes, problems)
        self.ground_xz = {(pos(g)[0], pos(g)[2]) for g in self.ground}
        self.water_xz = {(pos(w)[0], pos(w)[2]) for w in self.water}
        self.island = self.ground_xz | self.water_xz | {(pos(p)[0], pos(p)[2]) for p in pits}
        self.left = min(x for x, _ in self.ground_xz)
        if len(self.ground_xz) != len(self.ground):
            problems.add(name, "two ground blocks share a cell")
        if self.ground_xz & self.water_xz:
            problems.add(name, "water cells with ground on them")
        if self.left > 0:
            problems.add(name, "ground must start at x <= 0, starts at %s" % self.left)
        for o in self.obstacles:
            x, _, z = pos(o)
            if (x, z) not in self.ground_xz:
                problems.add(name, "obstacle %s at (%s, %s) does not stand on ground" % (o.get("name"), x, z))
            if o.get("tag") not in SMASH_TAGS:
                problems.add(name, "obstacle %s tag %r names no smash sound" % (o.get("name"), o.get("tag")))
        first_tag = self.ground[0].get("tag", parts["Ground"].get("tag", "Untagged"))
        if first_tag not in BUILD_TAGS:
            problems.add(name, "the first ground block (the fill template) lands without a sound: %r" % first_tag)

    def columns(self):
        return sorted({x for x, _ in self.ground_xz})


# Sites -----------------------------------------------------------------------------------------------

class Site:
    def __init__(self, name, template, problems):
        self.name = name
        station, other = child(template, "Station"), child(template, "Other")
        tracks = child(other, "Tracks") if other else None
        beside = child(other, "Other") if other else None
        if not (station and other and tracks and beside):
            problems.add(name, "needs Station and Other with Tracks and Other")
            self.ok = False
            return
        self.ok = True
        for c in (station, other, tracks, beside):
            plain_container(name, c, problems)
        layers = station.get("children", [])
        if not layers or layers[0].get("name") != "Layer1":
            problems.add(name, "the first child of Station must be Layer1")
        self.blocks, self.layer_cells = 0, set()
        for layer in layers:
            plain_container(name, layer, problems)
            whole_xz(name + "/" + layer.get("name", "?"), layer.get("children", []), problems)
            for holder in layer.get("children", []):
                self.layer_cells.add((pos(holder)[0], pos(holder)[2]))
                stack = holder.get("children", []) or [holder]
                heights = [pos(b)[1] for b in stack]
                if len(set(heights)) != len(heights):
                    problems.add(name, "cell %s has stacked blocks at equal heights" % (pos(holder),))
                for b in stack:
                    self.check_tag(b, holder, problems)
                    self.check_height(b, problems)
                self.blocks += len(stack)
        self.layer1 = [pos(h) for h in layers[0].get("children", [])] if layers else []
        self.tracks = [pos(t) for t in tracks.get("children", [])]
        self.beside = [pos(t) for t in beside.get("children", [])]
        whole_xz(name + "/Tracks", tracks.get("children", []), problems)
        whole_xz(name + "/Other/Other", beside.get("children", []), problems)
        self.track_pieces = 0
        for piece in tracks.get("children", []) + beside.get("children", []):
            kids = {c.get("name"): c for c in piece.get("children", [])}
            halves = [kids["Base"], kids["Track"]] if "Base" in kids and "Track" in kids else [piece]
            for h in halves:
                self.check_tag(h, piece, problems)
                self.check_height(h, problems)
            self.track_pieces += len(halves)
        for t in tracks.get("children", []):
            names = {c.get("name") for c in t.get("children", [])}
            if not {"Base", "Track"} <= names:
                problems.add(name, "track cell at %s lacks Base and Track" % (pos(t),))
        line = sorted(x for x, _, z in self.tracks if z == 0)
        if not line or line[0] > 0 or line != list(range(line[0], line[0] + len(line))):
            problems.add(name, "the line must run without gaps along z = 0 from x <= 0")
        self.line = line
        self.cells, xs = footprint.cell_list(self.tracks + self.beside + self.layer1)
        if xs != list(range(int(xs[0]), int(xs[0]) + len(xs))):
            problems.add(name, "footprint skips a column: %s" % xs)
        outside = self.layer_cells - set(self.cells)
        if outside:
            problems.add(name, "station cells outside the worked cells: %s" % sorted(outside))

    @staticmethod
    def check_tag(block, parent, problems):
        tag = effective_tag(block, parent)
        if tag not in BUILD_TAGS:
            problems.add(block.get("name", "?"), "lands with tag %r, which names no build sound" % tag)

    def check_height(self, block, problems):
        if not 0 < pos(block)[1] < DROP_HEIGHT:
            problems.add(self.name, "%s rests at y %s, outside the fall from y %s" %
                         (block.get("name", "?"), pos(block)[1], DROP_HEIGHT))

    def on(self, terrain, problems):
        """Obstacles and fill cells of this site standing in that region; checks the cells are terrain."""
        shift = terrain.left + abs(min(x for x, _, _ in self.tracks))
        cells = [(x + shift, z) for x, z in self.cells]
        off_island = [c for c in cells if c not in terrain.island]
        if off_island:
            problems.add(self.name, "in %s works cells off the terrain: %s" % (terrain.name, off_island[:6]))
        obstacles = sum(1 for o in terrain.obstacles for cx, cz in cells
                        if abs(pos(o)[0] - cx) < 0.1 and abs(pos(o)[2] - cz) < 0.1)
        fills = sum(1 for c in cells if c not in terrain.ground_xz)
        return obstacles, fills


# Trains, effects, markers, scene ---------------------------------------------------------------------

def check_train(key, template, problems):
    lo, hi = mesh_bounds(template)
    if abs(lo[1] - RAIL_TOP) > 0.02:
        problems.add(key, "lowest point %.3f is not on the rails (%.2f)" % (lo[1], RAIL_TOP))
    if max(abs(lo[2]), abs(hi[2])) > 0.45:
        problems.add(key, "wider than 0.9 across the line")
    if key.startswith("Cabin") and (lo[0] < -0.55 or hi[0] > 0.55):
        problems.add(key, "cabins are 1.1 apart; this one spans x %.2f .. %.2f" % (lo[0], hi[0]))
    if key.startswith("Locomotive") and lo[0] < -0.49:
        problems.add(key, "reaches back to x %.2f, into the newest cabin at x -1" % lo[0])


def has_component(node, kind):
    return any(c.get("type") == kind for c in node.get("components", []))


def tree_has(node, kind):
    return has_component(node, kind) or any(tree_has(c, kind) for c in node.get("children", []))


def check_effect(key, template, problems):
    if key == "BasicBlock":
        if not tree_has(template, "MeshRenderer"):
            problems.add(key, "no mesh")
        return
    if not has_component(template, "AutoDelete") or not tree_has(template, "ParticleSystem"):
        problems.add(key, "needs AutoDelete on its root and a ParticleSystem")


def check_marker(key, template, problems):
    if key == "Selected":
        for edge in ("Top", "Bottom", "Left", "Right"):
            node = child(template, edge)
            if not node or not has_component(node, "MeshRenderer"):
                problems.add(key, "edge %s with a MeshRenderer missing" % edge)
    elif key == "GoldUp":
        if not has_component(template, "BlockGoldUpScript") or not tree_has(template, "MeshRenderer"):
            problems.add(key, "needs BlockGoldUpScript and a coin mesh")
    elif key == "GoldText":
        icon, text = child(template, "Icon"), child(template, "Text")
        if not has_component(template, "BlockGoldTextScript") or not icon or not text \
                or not has_component(icon, "MeshRenderer") or not has_component(text, "TextMesh"):
            problems.add(key, "needs BlockGoldTextScript, Icon with a MeshRenderer and Text with a TextMesh")


def find_path(root, path):
    node = root
    for name in path.split("/"):
        node = child(node, name) if node else None
    return node


def check_scene(scene_file, problems, used):
    scene = json.loads(scene_file.read_text(encoding="utf-8"))
    check_nodes("Main", scene, problems, used)
    game = next((c for c in scene.get("children", []) if has_component(c, "Game")), None)
    if not game:
        problems.add("Main", "no object with the Game component")
        return
    if not has_component(game, "ShowFPS"):
        problems.add("Main", "ShowFPS must sit beside Game")
    for name in ("CameraTarget", "Region", "Train", "GoldCanvas"):
        if not child(game, name):
            problems.add("Main", "Game lacks child " + name)
    if child(game, "Region") and child(game, "Region").get("children"):
        problems.add("Main", "Region must start empty")
    if not find_path(game, "GoldCanvas/Point"):
        problems.add("Main", "GoldCanvas lacks Point")
    if not any(c.get("prefab") == "Scenes/Canvas" for c in game.get("children", [])):
        problems.add("Main", "the canvas must be a child of the Game object")
    camera = next((c for c in scene.get("children", []) if c.get("tag") == "MainCamera"), None)
    if not camera or not has_component(camera, "Camera") or not has_component(camera, "CameraFlow"):
        problems.add("Main", "needs a camera tagged MainCamera with Camera and CameraFlow")
    for node in scene.get("children", []):
        for comp in node.get("components", []):
            target = comp.get("mTarget")
            if target is not None and not find_path(scene, target):
                problems.add("Main", "%s target %r is not in the scene" % (comp.get("type"), target))


def check_readme(problems, used):
    text = (TOOLS / "world" / "README.md").read_text(encoding="utf-8")
    for kind in sorted(used | set(components.ALL)):
        if "`%s`" % kind not in text:
            problems.add("tools/world/README.md", "component type %s is not listed" % kind)


# Driver ----------------------------------------------------------------------------------------------

def generate(out):
    start = time.time()
    subprocess.run([sys.executable, str(TOOLS / "gen_world.py"), "--out", str(out)], check=True,
                   stdout=subprocess.DEVNULL)
    return time.time() - start


def same_files(a, b):
    files = sorted(p.relative_to(a) for p in a.rglob("*.json"))
    other = sorted(p.relative_to(b) for p in b.rglob("*.json"))
    return files == other and all(filecmp.cmp(a / f, b / f, shallow=False) for f in files)


def check(asset_dir, scene_file, report):
    problems, used = Problems(), set()
    templates = {}
    for key in catalogue.keys():
        file = asset_dir / (catalogue.path_of(key) + ".json")
        try:
            templates[key] = json.loads(file.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            problems.add(key, "no readable template at %s (%s)" % (file, error))
            continue
        check_nodes(key, templates[key], problems, used)
    terrains = [Terrain(k, templates[k], problems) for k in catalogue.REGION_KEYS if k in templates]
    sites = [Site(k, templates[k], problems) for k in catalogue.SITE_KEYS if k in templates]
    site_regions = [t for t in terrains if t.name != "Region0-1"]
    for t in site_regions:
        if t.columns() != list(range(t.left, t.left + len(t.columns()))):
            problems.add(t.name, "ground skips a column")
    for s in (s for s in sites if s.ok):
        short = [t.name for t in site_regions if len(s.line) != len(t.columns())]
        if short:
            problems.add(s.name, "line of %d cells does not span the ground of %s" % (len(s.line), ", ".join(short)))
    for key in catalogue.TRAIN_KEYS:
        if key in templates:
            check_train(key, templates[key], problems)
    for key in catalogue.EFFECT_KEYS:
        if key in templates:
            check_effect(key, templates[key], problems)
    for key in catalogue.MARKER_KEYS:
        if key in templates:
            check_marker(key, templates[key], problems)
    check_scene(scene_file, problems, used)
    check_readme(problems, used)
    if report:
        print("%-10s %6s %6s %9s %9s %11s" % ("site", "blocks", "track", "obstacles", "fills", "count()"))
        for s in (s for s in sites if s.ok):
            counts = [s.on(t, problems) for t in site_regions]
            obstacles = [o for o, _ in counts]
            fills = [f for _, f in counts]
            print("%-10s %6d %6d %4d..%-4d %4d..%-4d %5d..%-5d" % (
                s.name, s.blocks, s.track_pieces, min(obstacles), max(obstacles), min(fills), max(fills),
                s.blocks + min(obstacles) + min(fills) + 100, s.blocks + max(obstacles) + max(fills) + 100))
    else:
        for s in (s for s in sites if s.ok):
            for t in site_regions:
                s.on(t, problems)
    print("component types used: " + ", ".join(sorted(used)))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", type=pathlib.Path, help="asset folder to check (default: generate twice)")
    parser.add_argument("--scene", type=pathlib.Path, default=TOOLS.parent / "assets" / "Scenes" / "Main.json")
    parser.add_argument("--report", action="store_true", help="print block and obstacle counts per site")
    args = parser.parse_args()
    problems = Problems()
    with tempfile.TemporaryDirectory() as tmp:
        asset_dir = args.dir
        if asset_dir is None:
            first, second = pathlib.Path(tmp, "a"), pathlib.Path(tmp, "b")
            seconds = generate(first)
            generate(second)
            print("generated in %.2f s" % seconds)
            if not same_files(first, second):
                problems.add("gen_world.py", "two runs wrote different files")
            asset_dir = first
        problems += check(asset_dir, args.scene, args.report)
    for p in problems:
        print("PROBLEM " + p)
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
