#include "world/ObstacleClearQueue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/Util.h"
#include "engine/GameObject.h"
#include "world/FootprintCells.h"

bool ObstacleClearQueue::findPosition(const std::vector<GameObject*>& list, const glm::vec3& position) {
  return std::any_of(list.begin(), list.end(),
                     [&](const GameObject* block) { return Util::positionsEqual(block->position(), position); });
}

void ObstacleClearQueue::init(const std::vector<GameObject*>& list, const GameObject* obstacleTransform) {
  // Border cells live in a detached container that goes away with this call; the caller's list stays as given.
  auto border = std::make_unique<GameObject>("temp");
  std::vector<glm::vec3> positions;
  positions.reserve(list.size());
  for (const GameObject* block : list) positions.push_back(block->position());
  auto occupied = [&positions](const glm::vec3& at) {
    return std::any_of(positions.begin(), positions.end(), [&](const glm::vec3& p) { return Util::positionsEqual(p, at); });
  };
  std::vector<GameObject*> cells = list;
  for (const glm::vec3& p : positions) {
    if (p.z != 0.0f) continue;
    for (const float side : {1.0f, -1.0f}) {
      const glm::vec3 at(p.x, 0.0f, side);
      if (occupied(at)) continue;
      GameObject* cell = border->addChild(std::make_unique<GameObject>("temp"));
      cell->setPosition(at);
    }
  }
  for (const auto& cell : border->children()) cells.push_back(cell.get());

  mClearList = FootprintCells::serpentine(Util::sortTransforms(cells));
  mTransformList.clear();
  mIndex = 0;
  if (!obstacleTransform) return;
  // An obstacle belongs to the cell within a tenth of a unit of it; cells lie on whole numbers, so that is
  // the nearest whole-number cell. Child order is kept within a cell.
  std::map<std::pair<int, int>, std::vector<std::pair<GameObject*, float>>> byCell;
  for (const auto& obstacle : obstacleTransform->children()) {
    const glm::vec3 p = obstacle->position();
    const float x = std::round(p.x);
    const float z = std::round(p.z);
    if (std::abs(p.x - x) < 0.1f && std::abs(p.z - z) < 0.1f)
      byCell[{static_cast<int>(x), static_cast<int>(z)}].emplace_back(obstacle.get(), p.y);
  }
  for (const glm::vec2& cell : mClearList) {
    const auto found = byCell.find({static_cast<int>(cell.x), static_cast<int>(cell.y)});
    if (found == byCell.end()) continue;
    auto& onCell = found->second;
    std::stable_sort(onCell.begin(), onCell.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [obstacle, height] : onCell) mTransformList.push_back(obstacle);
  }
}
