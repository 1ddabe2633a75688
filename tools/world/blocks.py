"""Station blocks: what falls into one cell of a station layer, with the small details on its faces.

A block is one object; its details are children, so they fall with it. Blocks are stacked in a cell
holder by height, so a block never needs to know its cell.
"""
from . import palette as P
from .heights import FLOOR
from .nodes import group, part

STONE, WOOD, METAL = "BuildStone", "BuildWood", "BuildMetal"
FACES = {"front": (0, 0, -1), "back": (0, 0, 1), "left": (-1, 0, 0), "right": (1, 0, 0)}


def material_of(color):
    return "Glass" if len(color) == 4 else None


def block(name, y, mesh, color, tag, scale=(1, 1, 1), rot=(0, 0, 0), details=(), material=None):
    """A block of one mesh; with details, the mesh and the details are leaves under an unscaled root,
    so the completion glint (which lights leaf meshes) covers the whole block."""
    material = material or material_of(color)
    if not details:
        return part(name, mesh, color, (0, y, 0), scale, rot, material, tag=tag)
    return group(name, (0, y, 0), [part("Body", mesh, color, (0, 0, 0), scale, rot, material), *details], tag=tag)


def _on_face(face, width, height, depth, up=0.0, along=0.0, out=0.5):
    """Position and scale of a thin panel lying on a block face (block centre at the origin)."""
    nx, _, nz = FACES[face]
    if nz:
        return (along, up, nz * out), (width, height, depth)
    return (nx * out, up, along), (depth, height, width)


def window(face, color=P.WINDOW, frame=P.WHITE, width=0.46, height=0.5, up=0.05, along=0.0):
    pos, scale = _on_face(face, width + 0.12, height + 0.12, 0.03, up, along, 0.505)
    glass_pos, glass_scale = _on_face(face, width, height, 0.03, up, along, 0.52)
    return [part("Frame", "Cube", frame, pos, scale),
            part("Pane", "Cube", color, glass_pos, glass_scale, material="Glass")]


def door(face, color=P.WOOD_DARK, along=0.0):
    pos, scale = _on_face(face, 0.5, 0.78, 0.04, -0.11, along, 0.51)
    knob_pos, knob_scale = _on_face(face, 0.07, 0.07, 0.04, -0.12, along + 0.15, 0.54)
    return [part("Door", "Cube", color, pos, scale), part("Knob", "Cube", P.GOLD, knob_pos, knob_scale)]


def sign(face, color, along=0.0):
    pos, scale = _on_face(face, 0.9, 0.22, 0.05, 0.38, along, 0.52)
    stripe_pos, stripe_scale = _on_face(face, 0.7, 0.07, 0.05, 0.38, along, 0.545)
    return [part("Board", "Cube", P.WHITE, pos, scale), part("Letters", "Cube", color, stripe_pos, stripe_scale)]


def clock(face, size=0.7, along=0.0, up=0.0):
    nx, _, nz = FACES[face]
    rot = (90, 0, 0) if nz else (0, 0, 90)
    depth = 0.05

    def at(out):
        return (nx * out + (along if nz else 0), up, nz * out + (0 if nz else along))
    hand_pos, hand_scale = _on_face(face, 0.05, size * 0.38, 0.03, up + size * 0.17, along, 0.5 + depth + 0.03)
    min_pos, min_scale = _on_face(face, size * 0.3, 0.05, 0.03, up, along + size * 0.13, 0.5 + depth + 0.03)
    return [part("Rim", "Cylinder", P.GOLD, at(0.5 + depth * 0.4), (size + 0.1, depth, size + 0.1), rot,
                 material="Metal"),
            part("Dial", "Cylinder", P.WHITE, at(0.5 + depth), (size, depth, size), rot),
            part("Hour", "Cube", P.IRON, hand_pos, hand_scale),
            part("Minute", "Cube", P.IRON, min_pos, min_scale)]


def mullions(face, color=P.WHITE):
    """Frame bars across a glass wall face."""
    bars = []
    for i, along in enumerate((-0.48, 0.0, 0.48)):
        pos, scale = _on_face(face, 0.06, 1.0, 0.05, 0.0, along, 0.5)
        bars.append(part("Bar%d" % i, "Cube", color, pos, scale, material="Metal"))
    pos, scale = _on_face(face, 1.0, 0.06, 0.05, 0.2, 0.0, 0.5)
    bars.append(part("Transom", "Cube", color, pos, scale, material="Metal"))
    return bars


def plinth(color):
    return block("Plinth", FLOOR - 0.15, "Cube", color, STONE, (1, 0.3, 1))


def flag(color, height=1.2):
    return [part("Pole", "Cylinder", P.WHITE, (0, height / 2, 0), (0.05, height, 0.05), material="Metal"),
            part("Cloth", "Cube", color, (0.22, height - 0.15, 0), (0.4, 0.25, 0.03))]
