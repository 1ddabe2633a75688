"""Track and trackside pieces: rail cells with their "Base" and "Track" halves, platforms, lamps, signals."""
from . import palette as P
from .heights import BALLAST_Y, GROUND_TOP, PLATFORM_Y, TRACK_Y
from .nodes import group, part

GAUGE = 0.25  # rail offset from the centre line in z


def rail_cell(x, z=0):
    """A track cell: ballast ("Base") is laid first, then sleepers and rails ("Track")."""
    base = part("Base", "Slab", P.BALLAST, (0, BALLAST_Y, 0), (1.0, 0.6, 0.95), tag="BuildStone")
    rails = [part("Sleeper", "Cube", P.WOOD_DARK, (dx, 0, 0), (0.22, 0.06, 0.86)) for dx in (-0.25, 0.25)]
    rails += [part("Rail", "Cube", P.METAL, (0, 0.07, dz), (1.0, 0.08, 0.07), material="Metal")
              for dz in (-GAUGE, GAUGE)]
    track = group("Track", (0, TRACK_Y, 0), rails, tag="BuildMetal")
    return group("Rail", (x, 0, z), [base, track])


def lamp(dx=0.0, dz=0.3, base_y=0.175):
    """A lamp post standing on a block whose top is base_y above the block's centre."""
    return group("Lamp", (dx, base_y, dz), [
        part("Post", "Cylinder", P.IRON, (0, 0.6, 0), (0.07, 1.2, 0.07), material="Metal"),
        part("Arm", "Cube", P.IRON, (0, 1.2, -0.08), (0.05, 0.05, 0.2), material="Metal"),
        part("Light", "Sphere", P.LAMP, (0, 1.12, -0.18), (0.16, 0.16, 0.16), material="Emissive",
             emission=P.LAMP),
    ])


def bench(dx=0.0, dz=0.2, base_y=0.175):
    return group("Bench", (dx, base_y, dz), [
        part("Seat", "Cube", P.WOOD, (0, 0.17, 0), (0.6, 0.05, 0.2)),
        part("Back", "Cube", P.WOOD, (0, 0.3, 0.09), (0.6, 0.2, 0.04)),
        part("Legs", "Cube", P.IRON, (0, 0.08, 0), (0.5, 0.16, 0.14), material="Metal"),
    ])


def planter(dx=0.0, dz=0.25, base_y=0.175, flower=P.BLOSSOM[0]):
    return group("Planter", (dx, base_y, dz), [
        part("Box", "Cube", P.WOOD_DARK, (0, 0.1, 0), (0.45, 0.2, 0.3)),
        part("Flowers", "Sphere", flower, (0, 0.25, 0), (0.42, 0.22, 0.28)),
    ])


def platform(x, z, decor=()):
    """A raised platform slab beside the rails, with a yellow safety edge towards them."""
    edge = -0.4 if z > 0 else 0.4
    children = [part("Edge", "Cube", (1.0, 0.86, 0.2), (0, 0.176, edge), (1.0, 0.02, 0.08))]
    children += list(decor)
    return group("Platform", (x, PLATFORM_Y, z), [
        part("Slab", "Cube", P.STONE, (0, 0, 0), (1.0, 0.35, 0.9)), *children], tag="BuildStone")


def signal(x, z, clear=True):
    """A signal post on the ground beside the line."""
    head = P.SIGNAL_GREEN if clear else P.SIGNAL_RED
    return group("Signal", (x, GROUND_TOP, z), [
        part("Foot", "Cube", P.STONE, (0, 0.05, 0), (0.3, 0.1, 0.3)),
        part("Post", "Cylinder", P.IRON, (0, 0.8, 0), (0.08, 1.5, 0.08), material="Metal"),
        part("Head", "Cube", P.IRON, (0, 1.5, -0.05), (0.2, 0.35, 0.12), material="Metal"),
        part("Light", "Sphere", head, (0, 1.55, -0.12), (0.1, 0.1, 0.05), material="Emissive", emission=head),
    ], tag="BuildMetal")


def water_tower(x, z):
    """Trackside water tank for the engines."""
    legs = [part("Leg", "Cube", P.WOOD_DARK, (dx, 0.6, dz), (0.08, 1.2, 0.08))
            for dx in (-0.3, 0.3) for dz in (-0.3, 0.3)]
    return group("WaterTower", (x, GROUND_TOP, z), legs + [
        part("Tank", "Cylinder", P.WOOD, (0, 1.5, 0), (0.85, 0.65, 0.85)),
        part("Band", "Cylinder", P.IRON, (0, 1.5, 0), (0.88, 0.08, 0.88), material="Metal"),
        part("Lid", "Cone", P.ROOF_RED, (0, 2.0, 0), (0.95, 0.35, 0.95)),
        part("Spout", "Cube", P.IRON, (0, 1.3, -0.5), (0.08, 0.08, 0.4), material="Metal"),
    ], tag="BuildLiquid")


def fence(x, z):
    posts = [part("Post", "Cube", P.WHITE, (dx, 0.3, 0), (0.08, 0.6, 0.08)) for dx in (-0.4, 0.0, 0.4)]
    bars = [part("Bar", "Cube", P.WHITE, (0, y, 0), (1.0, 0.06, 0.05)) for y in (0.25, 0.48)]
    return group("Fence", (x, GROUND_TOP, z), posts + bars, tag="BuildWood")


def buffer_stop(x, z=0):
    return group("BufferStop", (x, 0, z), [
        part("Frame", "Cube", P.IRON, (0, 0.95, 0), (0.2, 0.35, 0.7), material="Metal"),
        part("Beam", "Cube", P.SIGNAL_RED, (0.05, 1.05, 0), (0.12, 0.14, 0.8)),
        part("Light", "Sphere", P.SIGNAL_RED, (0, 1.25, 0), (0.1, 0.1, 0.1), material="Emissive",
             emission=P.SIGNAL_RED),
    ])
