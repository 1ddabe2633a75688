/*
 * Turns one station layer into a placing order. init has layerToMap hide the blocks and arrange
 * the cells in a grid, asks sort for a spiral over a grid of that size, and appends the blocks of
 * each occupied cell, with getChildList ordering a stack.
 */
#include "world/StationBuildQueue.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/GameObject.h"

FootprintCells::Grid StationBuildQueue::layerToMap(GameObject* layer) {
  std::vector<GameObject*> cells;
  for (const auto& child : layer->children()) {
    if (child->childCount() > 0) {
      for (const auto& block : child->children()) block->setActive(false);
    } else {
      child->setActive(false);
    }
    cells.push_back(child.get());
  }
  // The layer itself must be active, otherwise blocks switched on one by one would stay invisible
  // under it.
  layer->setActive(true);
  return Util::sortTransforms(cells);
}

// For 3 × 3 the order is (0,2), (1,2), (2,2), (2,1), (2,0), (1,0), (0,0), (0,1), (1,1). An empty
// grid gives an empty order.
std::vector<std::pair<int, int>> StationBuildQueue::sort(int maxRow, int maxCol) {
  enum Direction { kRight, kDown, kLeft, kUp };
  constexpr int kRowStep[] = {0, 1, 0, -1};
  constexpr int kColumnStep[] = {1, 0, -1, 0};
  const int total = maxRow * maxCol;
  std::vector<std::pair<int, int>> order;
  if (total <= 0) return order;
  order.reserve(static_cast<size_t>(total));
  std::vector<bool> visited(static_cast<size_t>(total), false);
  auto open = [&](int row, int column) {
    return row >= 0 && row < maxRow && column >= 0 && column < maxCol &&
           !visited[static_cast<size_t>(row * maxCol + column)];
  };
  // Starts one row above the grid, so that the first step down lands on row 0 of the last column.
  int row = -1;
  int column = maxCol - 1;
  int direction = kDown;
  while (static_cast<int>(order.size()) < total) {
    // The current direction, then the later ones; when even "up" is blocked, turn right without moving.
    int tried = direction;
    while (tried <= kUp && !open(row + kRowStep[tried], column + kColumnStep[tried])) ++tried;
    // In the 3 × 3 case this happens at (0,0), where the way up is blocked: this round only turns
    // right, and the next one steps to (0,1).
    if (tried > kUp) {
      direction = kRight;
    } else {
      direction = tried;
      row += kRowStep[direction];
      column += kColumnStep[direction];
    }
    // After a round that only turned, the current cell is already visited, so it is not added
    // twice.
    if (open(row, column)) {
      visited[static_cast<size_t>(row * maxCol + column)] = true;
      order.emplace_back(row, column);
    }
  }
  return order;
}

std::vector<GameObject*> StationBuildQueue::getChildList(const GameObject* cell) {
  std::vector<GameObject*> blocks;
  for (const auto& child : cell->children()) blocks.push_back(child.get());
  // The stable sort keeps child order for blocks at equal height.
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const GameObject* a, const GameObject* b) { return a->position().y < b->position().y; });
  return blocks;
}

void StationBuildQueue::init(GameObject* layer) {
  const FootprintCells::Grid map = layerToMap(layer);
  mIndex = 0;
  mTransformList.clear();
  const int rows = static_cast<int>(map.size());
  // The first row's length is used for the whole grid, so the rows must be equally long for the
  // indexing below.
  const int columns = rows > 0 ? static_cast<int>(map[0].size()) : 0;
  for (const auto& [row, column] : sort(rows, columns)) {
    GameObject* cell = map[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // The spiral covers the full rectangle, including places where the layer has no cell.
    if (!cell) continue;
    if (cell->childCount() == 0) {
      mTransformList.push_back(cell);
    } else {
      const auto stack = getChildList(cell);
      mTransformList.insert(mTransformList.end(), stack.begin(), stack.end());
    }
  }
}
