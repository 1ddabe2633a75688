#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "world/BlockQueue.h"

// The cells a site covers, in serpentine order, and the obstacles standing on them in removal order:
// cell by cell, stacked obstacles top first.
class ObstacleClearQueue : public BlockQueue {
 public:
  // `list`: the site's footprint blocks at their world positions; `obstacleTransform`: the region's "Obstacle".
  // The track line (blocks at z = 0) gets a border cell on both sides in z before the cells are laid out.
  void init(const std::vector<GameObject*>& list, const GameObject* obstacleTransform);

  const std::vector<glm::vec2>& getPoints() const { return mClearList; }

  static bool findPosition(const std::vector<GameObject*>& list, const glm::vec3& position);

 private:
  std::vector<glm::vec2> mClearList;
};
