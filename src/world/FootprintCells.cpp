/*
 * Turns a grid of blocks into a gap-free order of cells to work through. scan() is the one search
 * behind the six find functions, and columnEnd() uses them to decide where the outline of a column
 * begins. findTopList() and findBottomList() apply it from either end of each column, and
 * serpentine() joins the two lists into runs of z that alternate in direction.
 */
#include "world/FootprintCells.h"

#include <cmath>

#include "engine/GameObject.h"

namespace FootprintCells {
namespace {
int rowCount(const Grid& map) { return static_cast<int>(map.size()); }
// The first row sets the width for the whole grid, so no other row may be shorter.
int columnCount(const Grid& map) { return map.empty() ? 0 : static_cast<int>(map[0].size()); }

// First occupied cell, columns from `column` stepping by `columnStep`, in each the rows from `row` by `rowStep`.
GameObject* scan(const Grid& map, int column, int columnStep, int row, int rowStep, bool oneRow) {
  for (int c = column; c >= 0 && c < columnCount(map); c += columnStep) {
    for (int r = row; r >= 0 && r < rowCount(map); r += rowStep) {
      if (map[r][c]) return map[r][c];
      // Callers that stay on one row pass a row step of 0; without this break an empty cell would
      // be tested forever.
      if (oneRow) break;
    }
  }
  return nullptr;
}

// The first row from `startRow` (stepping by `step`) that lies inside the outline of the column.
template <class FindRightBeyond, class FindLeftBeyond>
GameObject* columnEnd(const Grid& map, int column, int startRow, int step, FindRightBeyond rightBeyond,
                      FindLeftBeyond leftBeyond) {
  for (int r = startRow; r >= 0 && r < rowCount(map); r += step) {
    if (map[r][column]) return map[r][column];
    GameObject* right = findRight(map, r, column);
    GameObject* left = findLeft(map, r, column);
    // An empty cell with blocks on both sides is a hole or notch inside the outline. The neighbour
    // returned only lends its row; its x belongs to another column.
    if (right && left) return left;
    // Here the outline slopes across the column. For the top of column 1 with blocks at row 2,
    // column 0 and row 1, column 2, row 1 has nothing up to the left and is passed over; row 2 has
    // a left block and one up to the right, so the column starts there.
    if (left && rightBeyond(map, r, column)) return left;
    if (right && leftBeyond(map, r, column)) return right;
  }
  return nullptr;
}
}  // namespace

GameObject* findRight(const Grid& map, int row, int column) { return scan(map, column + 1, 1, row, 0, true); }
GameObject* findLeft(const Grid& map, int row, int column) { return scan(map, column - 1, -1, row, 0, true); }
GameObject* findRightTop(const Grid& map, int row, int column) { return scan(map, column + 1, 1, row - 1, -1, false); }
GameObject* findLeftTop(const Grid& map, int row, int column) { return scan(map, column - 1, -1, row - 1, -1, false); }
GameObject* findRightBottom(const Grid& map, int row, int column) {
  return scan(map, column + 1, 1, row + 1, 1, false);
}
GameObject* findLeftBottom(const Grid& map, int row, int column) {
  return scan(map, column - 1, -1, row + 1, 1, false);
}

std::vector<GameObject*> findTopList(const Grid& map) {
  std::vector<GameObject*> list;
  for (int c = 0; c < columnCount(map); ++c)
    if (GameObject* top = columnEnd(map, c, 0, 1, findRightTop, findLeftTop)) list.push_back(top);
  return list;
}

std::vector<GameObject*> findBottomList(const Grid& map) {
  std::vector<GameObject*> list;
  for (int c = 0; c < columnCount(map); ++c)
    if (GameObject* bottom = columnEnd(map, c, rowCount(map) - 1, -1, findRightBottom, findLeftBottom))
      list.push_back(bottom);
  return list;
}

std::vector<glm::vec2> serpentine(const Grid& map) {
  const std::vector<GameObject*> tops = findTopList(map);
  const std::vector<GameObject*> bottoms = findBottomList(map);
  std::vector<glm::vec2> cells;
  // Tops and bottoms are paired by index, so lists of different length cannot be used and give no
  // cells.
  if (tops.empty() || tops.size() != bottoms.size()) return cells;
  const int x0 = static_cast<int>(std::trunc(tops[0]->position().x));
  for (size_t i = 0; i < tops.size(); ++i) {
    const int top = static_cast<int>(std::trunc(tops[i]->position().z));
    const int bottom = static_cast<int>(std::trunc(bottoms[i]->position().z));
    // Counted from the first column, not read from the block, because a top may be a neighbour's
    // block with the wrong x.
    const float x = static_cast<float>(x0 + static_cast<int>(i));
    // The alternation lets a column start near where the last one ended: from x 3, two columns
    // with z 1 to 2 give (3,1), (3,2), (4,2), (4,1).
    if (i % 2 == 0) {
      for (int z = bottom; z <= top; ++z) cells.emplace_back(x, static_cast<float>(z));
    } else {
      for (int z = top; z >= bottom; --z) cells.emplace_back(x, static_cast<float>(z));
    }
  }
  return cells;
}
}  // namespace FootprintCells
