"""Station builder: layers of stacked cells, "Layer1" (plinth and ground floor) first, and the walls,
roofs, towers, domes and canopies the building kinds are made of.

Coordinates are site coordinates: the line runs along z = 0, the platform at z = 1, buildings from z = 2.
A Rect is (x0, z0, w, d): cells x0 .. x0 + w - 1 and z0 .. z0 + d - 1.
"""
import math

from . import blocks as B
from . import palette as P
from .heights import FLOOR, PLATFORM_Y, level
from .nodes import group, part


class Station:
    def __init__(self):
        self.layers = []

    def put(self, layer, x, z, block):
        while len(self.layers) <= layer:
            self.layers.append({})
        self.layers[layer].setdefault((x, z), []).append(block)

    def node(self):
        layers = []
        for i, cells in enumerate(self.layers):
            holders = [group("Cell", (x, 0, z), sorted(stack, key=lambda b: b.get("position", [0, 0, 0])[1]))
                       for (x, z), stack in cells.items()]
            layers.append(group("Layer%d" % (i + 1), children=holders))
        return group("Station", children=layers)

    def block_count(self):
        return sum(len(stack) for cells in self.layers for stack in cells.values())


def cells(rect):
    x0, z0, w, d = rect
    return [(x, z) for x in range(x0, x0 + w) for z in range(z0, z0 + d)]


def outward(rect, x, z):
    x0, z0, w, d = rect
    faces = []
    if z == z0:
        faces.append("front")
    if z == z0 + d - 1:
        faces.append("back")
    if x == x0:
        faces.append("left")
    if x == x0 + w - 1:
        faces.append("right")
    return faces


def plinths(st, rect, color):
    for x, z in cells(rect):
        st.put(0, x, z, B.plinth(color))


def walls(st, layer, rect, storeys, color, corner, tag, door_x=None, windows=True, glass=False,
          window_color=P.WINDOW, frame=P.WHITE, sign_color=None):
    """Perimeter walls of the given storeys; corners are pillars, the door faces the platform."""
    for x, z in cells(rect):
        faces = outward(rect, x, z)
        if not faces:
            continue
        for k in storeys:
            y = level(k)
            if len(faces) > 1:
                st.put(layer, x, z, B.block("Pillar", y, "Cube", corner, tag))
                continue
            face = faces[0]
            if glass:
                details = B.mullions(face, frame)
                st.put(layer, x, z, B.block("Glass", y, "Cube", P.GLASS, B.METAL, details=details))
                continue
            details = []
            if k == 0 and x == door_x and face == "front":
                details = B.door(face) + (B.sign(face, sign_color) if sign_color else [])
            elif windows and (k > 0 or (x + z) % 2 == 0 or face == "front"):
                details = B.window(face, window_color, frame)
            st.put(layer, x, z, B.block("Wall", y, "Cube", color, tag, details=details))


def gable(st, layer, rect, storeys, color, tag, eave=None, stripes=None):
    """Eave slabs on every cell; the front row carries the roof prism over the whole depth."""
    x0, z0, w, d = rect
    y = FLOOR + storeys + 0.125
    rise = 0.45 + 0.3 * d
    for x, z in cells(rect):
        roof = stripes[(x - x0) % len(stripes)] if stripes else color
        details = []
        if z == z0:
            details = [part("Roof", "Wedge", roof, (0, 0.125 + rise / 2, (d - 1) / 2), (1.0, rise, d + 0.3))]
        st.put(layer, x, z, B.block("Eave", y, "Slab", eave or roof, tag, (1.08, 1, 1.08), details=details))


def flat(st, layer, rect, storeys, color, parapet, tag=B.STONE):
    y = FLOOR + storeys + 0.125
    for x, z in cells(rect):
        details = []
        for face in outward(rect, x, z):
            nx, _, nz = B.FACES[face]
            scale = (1.08, 0.3, 0.14) if nz else (0.14, 0.3, 1.08)
            details.append(part("Parapet", "Cube", parapet, (nx * 0.47, 0.27, nz * 0.47), scale))
        st.put(layer, x, z, B.block("Roof", y, "Slab", color, tag, (1.04, 1, 1.04), details=details))


def barrel(st, layer, rect, storeys, frame, peak=1.6):
    """An arched glass roof across z: each cell stacks half-unit glass pieces up to the arch height."""
    x0, z0, w, d = rect
    base = FLOOR + storeys
    for x, z in cells(rect):
        t = (z - z0 + 0.5) / d
        pieces = max(1, round(2 * peak * math.sqrt(max(0.0, 1 - (2 * t - 1) ** 2))))
        for i in range(pieces):
            details = []
            if i == pieces - 1 and (x - x0) % 2 == 0:
                details = [part("Rib", "Cube", frame, (0, 0.27, 0), (0.1, 0.06, 1.02), material="Metal")]
            st.put(layer, x, z, B.block("Glass", base + 0.25 + 0.5 * i, "Cube", P.GLASS, B.METAL, (1, 0.5, 1),
                                        details=details))


def tower(st, layer, x0, z0, size, first, storeys, color, trim, tag, clock_faces=("front",)):
    """A square tower of size x size cells from storey `first`; its top storey shows clocks."""
    rect = (x0, z0, size, size)
    top = first + storeys - 1
    for x, z in cells(rect):
        faces = outward(rect, x, z)
        for k in range(first, first + storeys):
            details = []
            for face in faces:
                if k == top and face in clock_faces:
                    if size == 1:
                        details += B.clock(face)
                    elif (face in ("front", "back") and x == x0) or (face in ("left", "right") and z == z0):
                        details += B.clock(face, 1.2, along=0.5)
                elif k < top and size == 1:
                    details += B.window(face, P.WINDOW, trim, 0.3, 0.5)
            st.put(layer, x, z, B.block("Tower", level(k), "Cube", color if k < top else trim, tag, details=details))
    return FLOOR + first + storeys


def spire(st, layer, x0, z0, size, base, color, cone=True, flag_color=None):
    """Cap of a tower: a cornice and a spire (or a pyramid), centred over the tower's cells."""
    off = (size - 1) / 2
    height = 1.1 + 0.9 * size if cone else 0.7 * size
    details = [part("Cornice", "Slab", P.WHITE, (off, 0, off), (size + 0.2, 1, size + 0.2)),
               part("Spire", "Cone", color, (off, 0.125 + height / 2, off), (size * 0.95, height, size * 0.95)),
               part("Finial", "Sphere", P.GOLD, (off, 0.2 + height, off), (0.18, 0.18, 0.18), material="Metal")]
    if flag_color:
        details.append(group("Flag", (off, 0.25 + height, off), B.flag(flag_color, 0.9)))
    st.put(layer, x0, z0, B.block("Cap", base + 0.125, "Slab", P.WHITE, B.STONE, (0.98, 1, 0.98), details=details))


def dome(st, layer, x, z, size, base, color, drum):
    """A drum, a dome, a lantern and a gold finial, stacked on one cell and wider than it."""
    st.put(layer, x, z, B.block("Drum", base + 0.35, "Cylinder", drum, B.STONE, (size, 0.7, size)))
    st.put(layer, x, z, B.block("Dome", base + 0.7, "Sphere", color, B.METAL, (size * 0.96, size * 0.8, size * 0.96),
                                material="Metal"))
    top = base + 0.7 + size * 0.4
    st.put(layer, x, z, B.block("Lantern", top + 0.2, "Cylinder", P.WHITE, B.STONE, (0.4, 0.45, 0.4), details=[
        part("Finial", "Sphere", P.GOLD, (0, 0.35, 0), (0.22, 0.22, 0.22), material="Metal")]))


def chimney(st, layer, x, z, base, color):
    """A chimney standing on the eave at `base`, tall enough to clear the ridge of a back-row cell."""
    st.put(layer, x, z, B.block("Chimney", base + 0.55, "Cube", color, B.STONE, (0.32, 1.1, 0.32), details=[
        part("Pot", "Cylinder", P.BRICK_DARK, (0, 0.6, 0), (0.2, 0.15, 0.2))]))


def canopy(st, layer, x_from, x_to, roof, post, glass=False):
    """Platform canopy on posts at z = 1, clear of the train."""
    top = PLATFORM_Y + 0.175
    for x in range(x_from, x_to + 1):
        if (x - x_from) % 2 == 0 or x == x_to:
            st.put(layer, x, 1, B.block("Post", top + 0.75, "Cylinder", post, B.METAL, (0.1, 1.5, 0.1)))
        color = P.GLASS if glass else roof
        st.put(layer, x, 1, B.block("Canopy", top + 1.55, "Cube", color, B.METAL, (1.02, 0.1, 1.1), details=[
            part("Fascia", "Cube", roof, (0, -0.06, -0.53), (1.02, 0.14, 0.04))]))
