#include "world/ObstacleClearQueue.h"

#include <algorithm>
#include <cmath>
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
  std::vector<GameObject*> cells = list;
  for (const GameObject* block : list) {
    const glm::vec3 p = block->position();
    if (p.z != 0.0f) continue;
    for (const float side : {1.0f, -1.0f}) {
      const glm::vec3 at(p.x, 0.0f, side);
      if (findPosition(list, at)) continue;
      GameObject* cell = border->addChild(std::make_unique<GameObject>("temp"));
      cell->setPosition(at);
    }
  }
  for (const auto& cell : border->children()) cells.push_back(cell.get());

  mClearList = FootprintCells::serpentine(Util::sortTransforms(cells));
  mTransformList.clear();
  mIndex = 0;
  if (!obstacleTransform) return;
  std::vector<GameObject*> onCell;
  for (const glm::vec2& cell : mClearList) {
    onCell.clear();
    for (const auto& obstacle : obstacleTransform->children()) {
      const glm::vec3 p = obstacle->position();
      if (std::abs(p.x - cell.x) < 0.1f && std::abs(p.z - cell.y) < 0.1f) onCell.push_back(obstacle.get());
    }
    std::stable_sort(onCell.begin(), onCell.end(),
                     [](const GameObject* a, const GameObject* b) { return a->position().y > b->position().y; });
    mTransformList.insert(mTransformList.end(), onCell.begin(), onCell.end());
  }
}

GameObject* ObstacleClearQueue::next() {
  if (mIndex >= count()) return nullptr;
  return mTransformList[static_cast<size_t>(mIndex++)];
}
