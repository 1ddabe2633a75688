"""The cells a site works, worked out the way the game does it (border cells, position grid, column
extents, serpentine order), so the checker can test templates against it.

Blocks are (x, y, z) tuples in one coordinate frame.
"""


def border_cells(blocks):
    """Cells added on both sides of every block at z = 0 that has no footprint block there (same y = 0)."""
    present = set(blocks)
    extra = []
    for x, _, z in blocks:
        if z != 0:
            continue
        for side in (1, -1):
            if (x, 0, side) not in present:
                extra.append((x, 0, side))
    return extra


def grid(blocks):
    """Columns: distinct x ascending; rows: distinct z descending; a cell holds whether a block stands there."""
    xs = sorted({b[0] for b in blocks})
    zs = sorted({b[2] for b in blocks}, reverse=True)
    taken = {(b[0], b[2]) for b in blocks}
    return xs, zs, [[(x, z) in taken for x in xs] for z in zs]


def _any(occupied, rows, cols):
    return any(occupied[r][c] for c in cols for r in rows)


def _extent(occupied, rows_in_order, side_rows):
    """Row index per column: the first row (in the given order) that the column owns."""
    n_rows, n_cols = len(occupied), len(occupied[0])
    out = []
    for c in range(n_cols):
        for r in rows_in_order:
            left = any(occupied[r][k] for k in range(c - 1, -1, -1))
            right = any(occupied[r][k] for k in range(c + 1, n_cols))
            if occupied[r][c] or (left and right) \
                    or (left and _any(occupied, side_rows(r, n_rows), range(c + 1, n_cols))) \
                    or (right and _any(occupied, side_rows(r, n_rows), range(c - 1, -1, -1))):
                out.append(r)
                break
    return out


def cell_list(footprint):
    """The site's cells in serpentine order, and the distinct x values of its footprint columns."""
    blocks = list(footprint) + border_cells(footprint)
    xs, zs, occupied = grid(blocks)
    rows = len(zs)
    top = _extent(occupied, range(rows), lambda r, n: range(r - 1, -1, -1))
    bottom = _extent(occupied, range(rows - 1, -1, -1), lambda r, n: range(r + 1, n))
    x0 = int(xs[0])
    cells = []
    for i, (t, b) in enumerate(zip(top, bottom)):
        hi, lo = int(zs[t]), int(zs[b])
        span = range(lo, hi + 1) if i % 2 == 0 else range(hi, lo - 1, -1)
        cells += [(x0 + i, z) for z in span]
    return cells, xs
