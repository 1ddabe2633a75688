#pragma once

#include <glm/glm.hpp>
#include <vector>

class GameObject;

// A site's footprint on the block grid of Util::sortTransforms (columns by x ascending, rows by z descending,
// row 0 the largest z) and the serpentine order in which its cells are worked: column by column from the
// smallest x, up in z on even columns and down on odd ones. Holes and notches inside the outline count
// as cells, so every column runs without gaps from its bottom to its top.
namespace FootprintCells {
using Grid = std::vector<std::vector<GameObject*>>;

// Nearest occupied cell: along the row only, or in the neighbouring columns above (Top) or below (Bottom)
// the row. Columns are scanned outwards, rows outwards from the row; null when nothing is found.
GameObject* findRight(const Grid& map, int row, int column);
GameObject* findLeft(const Grid& map, int row, int column);
GameObject* findRightTop(const Grid& map, int row, int column);
GameObject* findLeftTop(const Grid& map, int row, int column);
GameObject* findRightBottom(const Grid& map, int row, int column);
GameObject* findLeftBottom(const Grid& map, int row, int column);

// One block per column, lying in that column's top (bottom) row of the outline.
std::vector<GameObject*> findTopList(const Grid& map);
std::vector<GameObject*> findBottomList(const Grid& map);

// The cells (x, z) in serpentine order; x counts on from the first column's x, cut to a whole number.
std::vector<glm::vec2> serpentine(const Grid& map);
}  // namespace FootprintCells
