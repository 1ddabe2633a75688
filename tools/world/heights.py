"""Shared heights (world units, y up). Ground blocks are unit cubes centred at y = 0."""

GROUND_TOP = 0.5
BALLAST_Y = 0.575          # ballast slab centre; its top is at 0.65
TRACK_Y = 0.68             # sleepers centre; rails sit on them
RAIL_TOP = 0.79            # where train wheels touch
PLATFORM_Y = 0.675         # platform block centre; top at 0.85
FLOOR = 0.8                # top of a station plinth
OBSTACLE_Y = 1.0           # centre of the first obstacle level on the ground


def level(k):
    """Centre height of the k-th unit storey of a station (0 = ground floor)."""
    return FLOOR + 0.5 + k
