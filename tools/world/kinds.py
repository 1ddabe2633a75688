"""The building kinds: each maker raises its station in a rect (x0, z0, w, d) of site cells, grander with
the kind id; the variant (1..4) picks colours and small changes."""
from . import blocks as B
from . import palette as P
from .heights import FLOOR
from .nodes import part
from .stations import Station, barrel, canopy, cells, chimney, dome, flat, gable, plinths, spire, tower, walls


def pavilion(rect, v):
    """Free building: a striped market stall with goods on its counter and pennants, in four colourways."""
    stripe_a, stripe_b = P.AWNINGS[v - 1]
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.WOOD_LIGHT)
    corners = [(x0, z0), (x0 + w - 1, z0), (x0, z0 + d - 1), (x0 + w - 1, z0 + d - 1)]
    for x, z in cells(rect):
        if (x, z) in corners:
            st.put(1, x, z, B.block("Post", FLOOR + 0.7, "Cylinder", P.WHITE, B.WOOD, (0.14, 1.4, 0.14)))
        elif z == z0:
            goods = [part("Goods%d" % i, "Cube", c, (dx, 0.32, -0.05), (0.22, 0.2, 0.22))
                     for i, (dx, c) in enumerate(((-0.25, P.MUSHROOM), (0.0, P.HAY), (0.25, P.LEAF)))]
            st.put(1, x, z, B.block("Counter", FLOOR + 0.22, "Cube", P.WOOD, B.WOOD, (1, 0.44, 0.8), details=goods))
    gable(st, 2, rect, 1.4, stripe_a, B.WOOD, eave=stripe_b, stripes=[stripe_a, stripe_b])
    eave_top = FLOOR + 1.4 + 0.25
    for x, z in corners[:2]:
        cloth = part("Cloth", "Cube", stripe_a, (0.2, 0.35, 0), (0.35, 0.22, 0.03))
        st.put(3, x, z, B.block("Pennant", eave_top + 0.5, "Cylinder", P.WHITE, B.WOOD, (0.05, 1.0, 0.05),
                                details=[cloth]))
    return st


def hut(rect, v):
    """Kind 1: a timber halt with a shingle roof and a stove pipe."""
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.STONE)
    walls(st, 0, rect, [0], P.WOOD, P.WOOD_DARK, B.WOOD, door_x=x0 + w // 2, frame=P.WOOD_DARK)
    gable(st, 1, rect, 1, P.VARIANT_ROOFS[v - 1], B.WOOD, eave=P.WOOD_DARK)
    chimney(st, 2, x0, z0 + d - 1, FLOOR + 1.25, P.IRON)
    return st


def cottage(rect, v):
    """Kind 2: a plastered two-storey station house with timber corners."""
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.STONE)
    corner = P.darken(P.CREAM, 0.1)
    walls(st, 0, rect, [0], P.CREAM, corner, B.STONE, door_x=x0 + 1, frame=P.WOOD_DARK, sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1], P.CREAM, corner, B.STONE, frame=P.WOOD_DARK)
    gable(st, 2, rect, 2, P.VARIANT_ROOFS[v - 1], B.STONE, eave=P.WOOD_DARK)
    chimney(st, 3, x0 + w - 1, z0 + d - 1, FLOOR + 2.25, P.BRICK)
    return st


def brick_station(rect, v):
    """Kind 3: a brick station with stone quoins, a slate roof and a platform canopy."""
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.STONE)
    walls(st, 0, rect, [0], P.BRICK, P.CREAM, B.STONE, door_x=x0 + w // 2, sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1], P.BRICK, P.CREAM, B.STONE)
    canopy(st, 1, x0, x0 + w - 1, P.LIVERY[v], P.IRON)
    gable(st, 2, rect, 2, P.VARIANT_ROOFS[v - 1] if v != 1 else P.SLATE, B.STONE, eave=P.CREAM)
    for x in (x0, x0 + w - 1):
        chimney(st, 3, x, z0 + d - 1, FLOOR + 2.25, P.BRICK_DARK)
    return st


def clock_station(rect, v, tower_size=1):
    """Kind 4: the brick station grows a clock tower through its roof."""
    st = brick_station(rect, v)
    x0, z0, w, d = rect
    tx = x0 + (w - tower_size) // 2 + (1 if v % 2 == 0 and tower_size == 1 else 0)
    top = tower(st, 3, tx, z0 + 1, tower_size, 2, 3, P.BRICK, P.CREAM, B.STONE, ("front", "left", "right"))
    spire(st, 4, tx, z0 + 1, tower_size, top, P.COPPER if v > 2 else P.SLATE, flag_color=P.LIVERY[v])
    return st


def wing_station(rect, v):
    """Kind 5: a three-storey stone centre with two-storey wings and a clock tower."""
    st = Station()
    x0, z0, w, d = rect
    centre = (x0 + w // 2 - 1, z0, 3, d)
    left = (x0, z0, centre[0] - x0, d)
    right = (centre[0] + 3, z0, x0 + w - centre[0] - 3, d)
    roof = P.VARIANT_ROOFS[v - 1]
    plinths(st, rect, P.STONE)
    walls(st, 0, rect, [0], P.STONE, P.CREAM, B.STONE, door_x=centre[0] + 1, window_color=P.WINDOW,
          sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1], P.STONE, P.CREAM, B.STONE)
    canopy(st, 1, x0 + 1, x0 + w - 2, P.LIVERY[v], P.IRON)
    walls(st, 2, centre, [2], P.STONE, P.CREAM, B.STONE)
    for wing in (left, right):
        gable(st, 2, wing, 2, roof, B.STONE, eave=P.CREAM)
    gable(st, 3, centre, 3, roof, B.STONE, eave=P.CREAM)
    top = tower(st, 4, centre[0] + 1, z0 + 1, 1, 3, 2, P.STONE, P.CREAM, B.STONE, ("front", "left", "right"))
    spire(st, 5, centre[0] + 1, z0 + 1, 1, top, P.COPPER, flag_color=P.LIVERY[v])
    return st


def glass_hall(rect, v):
    """Kind 6: an iron and glass hall with an arched glass roof."""
    st = Station()
    x0, z0, w, d = rect
    frame = [P.WHITE, P.STEEL_DARK, P.LIVERY[3], P.COPPER][v - 1]
    plinths(st, rect, P.STONE)
    walls(st, 0, rect, [0], P.METAL, frame, B.METAL, glass=True, frame=frame)
    walls(st, 1, rect, [1], P.METAL, frame, B.METAL, glass=True, frame=frame)
    canopy(st, 1, x0, x0 + w - 1, frame, frame, glass=True)
    barrel(st, 2, rect, 2, frame)
    for x in (x0, x0 + w - 1):
        st.put(3, x, z0, B.block("Lantern", FLOOR + 2.4, "Cube", frame, B.METAL, (0.3, 0.8, 0.3), details=[
            part("Light", "Sphere", P.LAMP, (0, 0.55, 0), (0.3, 0.3, 0.3), material="Emissive", emission=P.LAMP)]))
    return st


def grand_hall(rect, v):
    """Kind 7: a brick hall under a glass arch, fronted by a broad clock tower."""
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.STONE)
    tx = x0 + (w - 2) // 2
    walls(st, 0, rect, [0], P.BRICK, P.CREAM, B.STONE, door_x=tx - 1, sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1], P.BRICK, P.CREAM, B.STONE)
    canopy(st, 1, x0, x0 + w - 1, P.LIVERY[v], P.IRON, glass=True)
    barrel(st, 2, rect, 2, P.WHITE, peak=1.8)
    top = tower(st, 3, tx, z0, 2, 2, 3, P.BRICK, P.CREAM, B.STONE, ("front", "left", "right"))
    spire(st, 4, tx, z0, 2, top, P.VARIANT_ROOFS[v - 1], flag_color=P.LIVERY[v])
    return st


def twin_towers(rect, v):
    """Kind 8: a three-storey terminal with twin corner towers and copper pyramids."""
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.STONE)
    walls(st, 0, rect, [0], P.CREAM, P.STONE, B.STONE, door_x=x0 + w // 2, sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1, 2], P.CREAM, P.STONE, B.STONE)
    canopy(st, 1, x0, x0 + w - 1, P.WHITE, P.STEEL_DARK, glass=True)
    inner = (x0 + 2, z0, w - 4, d)
    flat(st, 2, inner, 3, P.SLATE, P.STONE)
    for tx in (x0, x0 + w - 2):
        for x, z in cells((tx, z0 + 2, 2, d - 2)):
            st.put(2, x, z, B.block("Roof", FLOOR + 3.125, "Slab", P.SLATE, B.STONE, (1.04, 1, 1.04)))
        top = tower(st, 3, tx, z0, 2, 3, 2, P.CREAM, P.STONE, B.STONE, ("front",))
        spire(st, 4, tx, z0, 2, top, P.VARIANT_ROOFS[v - 1] if v > 1 else P.COPPER, cone=False,
              flag_color=P.LIVERY[v])
    return st


def dome_terminal(rect, v):
    """Kind 9: a white terminal crowned by a great dome, with domed corner turrets."""
    st = Station()
    x0, z0, w, d = rect
    dome_color = [P.COPPER, P.GOLD, P.SLATE, P.ROOF_RED][v - 1]
    plinths(st, rect, P.STONE)
    cx, cz = x0 + w // 2, z0 + d // 2
    walls(st, 0, rect, [0], P.MARBLE, P.STONE, B.STONE, door_x=cx, sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1, 2], P.MARBLE, P.STONE, B.STONE)
    canopy(st, 1, x0, x0 + w - 1, P.LIVERY[v], P.WHITE, glass=True)
    flat(st, 2, rect, 3, P.SLATE, P.STONE)
    dome(st, 3, cx, cz, 3.2, FLOOR + 3.25, dome_color, P.STONE)
    for x, z in ((x0, z0), (x0 + w - 1, z0), (x0, z0 + d - 1), (x0 + w - 1, z0 + d - 1)):
        top = tower(st, 3, x, z, 1, 3, 1, P.MARBLE, P.STONE, B.STONE, ())
        dome(st, 4, x, z, 0.9, top, dome_color, P.MARBLE)
    return st


def grand_terminal(rect, v):
    """Kind 10: a marble and gold terminal with three domes, a glass train hall and twin spires."""
    st = Station()
    x0, z0, w, d = rect
    plinths(st, rect, P.MARBLE)
    cx = x0 + w // 2
    walls(st, 0, rect, [0], P.MARBLE, P.STONE, B.STONE, door_x=cx, frame=P.GOLD, sign_color=P.LIVERY[v])
    walls(st, 1, rect, [1, 2], P.MARBLE, P.STONE, B.STONE, frame=P.GOLD)
    canopy(st, 1, x0, x0 + w - 1, P.GOLD, P.WHITE, glass=True)
    front = (x0 + 2, z0, w - 4, 3)
    hall = (x0 + 2, z0 + 3, w - 4, d - 3)
    flat(st, 2, front, 3, P.SLATE, P.GOLD)
    barrel(st, 2, hall, 3, P.GOLD, peak=1.4)
    side_dome = [P.COPPER, P.SLATE, P.ROOF_RED, P.COPPER][v - 1]
    dome(st, 3, cx, z0 + 1, 3.6, FLOOR + 3.25, P.GOLD, P.MARBLE)
    for x in (cx - 3, cx + 3):
        dome(st, 3, x, z0 + 1, 2.0, FLOOR + 3.25, side_dome, P.MARBLE)
    for tx in (x0, x0 + w - 2):
        for x, z in cells((tx, z0 + 2, 2, d - 2)):
            st.put(2, x, z, B.block("Roof", FLOOR + 3.125, "Slab", P.SLATE, B.STONE, (1.04, 1, 1.04)))
        top = tower(st, 3, tx, z0, 2, 3, 3, P.MARBLE, P.STONE, B.STONE, ("front",))
        spire(st, 4, tx, z0, 2, top, side_dome, flag_color=P.LIVERY[v])
    return st


# kind: (maker, width, depth)
KINDS = {
    0: (pavilion, 4, 2),
    1: (hut, 3, 2),
    2: (cottage, 4, 3),
    3: (brick_station, 6, 3),
    4: (clock_station, 7, 3),
    5: (wing_station, 9, 3),
    6: (glass_hall, 8, 4),
    7: (grand_hall, 10, 4),
    8: (twin_towers, 11, 5),
    9: (dome_terminal, 12, 5),
    10: (grand_terminal, 13, 6),
}
