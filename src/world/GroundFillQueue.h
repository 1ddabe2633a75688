#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "world/BlockQueue.h"

// One new falling ground block for every cell of a site that has no ground, in the cells' order;
// blocks over water are marked "water". The blocks wait hidden until the site releases them.
class GroundFillQueue : public BlockQueue {
 public:
  // `points`: the site's cells; `groundTransform`/`waterTransform`: the region's "Ground" and "water"
  // (water may be absent). New blocks are copies of the first ground block, made children of "Ground".
  void init(const std::vector<glm::vec2>& points, GameObject* groundTransform, const GameObject* waterTransform);
};
