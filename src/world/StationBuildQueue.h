#pragma once

#include <utility>
#include <vector>

#include "world/BlockQueue.h"
#include "world/FootprintCells.h"

// The blocks of one station layer in placing order: the layer's cells in an inward clockwise spiral that
// starts at the largest x and z and runs down in z first; a cell holding a stack gives its blocks bottom first.
class StationBuildQueue : public BlockQueue {
 public:
  // Hides the layer's blocks (a stack's holder stays shown) and works out their order.
  void init(GameObject* layer);

  static FootprintCells::Grid layerToMap(GameObject* layer);
  // Every (row, column) of a rows × columns grid once, in spiral order.
  static std::vector<std::pair<int, int>> sort(int maxRow, int maxCol);
  // A stack's blocks, lowest first.
  static std::vector<GameObject*> getChildList(const GameObject* cell);
};
