"""Template nodes in the JSON form the engine loads (name, tag, transform, components, children)."""
import json
import os


def num(v):
    """Short, stable number text: 4 decimals, whole numbers as integers, never -0."""
    v = round(float(v), 4)
    if v == int(v):
        return int(v)
    return v


def vec(v):
    return [num(c) for c in v]


def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), tag=None, components=None,
         children=None, active=True):
    out = {"name": name}
    if tag:
        out["tag"] = tag
    if not active:
        out["active"] = False
    if any(num(c) != 0 for c in pos):
        out["position"] = vec(pos)
    if any(num(c) != 0 for c in rot):
        out["rotation"] = vec(rot)
    if any(num(c) != 1 for c in scale):
        out["scale"] = vec(scale)
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


def renderer(mesh, color, material=None, emission=None):
    comp = {"type": "MeshRenderer", "mesh": mesh, "color": vec(color)}
    if material and material != "Default":
        comp["material"] = material
    if emission:
        comp["emission"] = vec(emission)
    return comp


def part(name, mesh, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), material=None,
         emission=None, tag=None, children=None):
    """One mesh on its own object; scale belongs to that object only, so parts never nest under it."""
    return node(name, pos, rot, scale, tag, [renderer(mesh, color, material, emission)], children)


def group(name, pos=(0, 0, 0), children=None, tag=None, rot=(0, 0, 0), components=None):
    """An unscaled object that only carries other parts."""
    return node(name, pos, rot, (1, 1, 1), tag, components, children or [])


def write(root_dir, path, template):
    file = os.path.join(root_dir, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as out:
        json.dump(template, out, separators=(",", ":"), ensure_ascii=False)
        out.write("\n")
    return file

