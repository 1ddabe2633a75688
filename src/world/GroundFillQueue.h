#pragma once

#include <glm/glm.hpp>
#include <vector>

class GameObject;

// One new falling ground block for every cell of a site that has no ground, in the cells' order;
// blocks over water are marked "water". The blocks wait hidden until the site releases them.
class GroundFillQueue {
 public:
  // `points`: the site's cells; `groundTransform`/`waterTransform`: the region's "Ground" and "water"
  // (water may be absent). New blocks are copies of the first ground block, made children of "Ground".
  void init(const std::vector<glm::vec2>& points, GameObject* groundTransform, const GameObject* waterTransform);

  // World position of the next block, or the zero vector when none is left.
  glm::vec3 nextPosition() const;
  GameObject* next();
  int count() const { return static_cast<int>(mTransformList.size()); }

 private:
  int mIndex = 0;
  std::vector<GameObject*> mTransformList;
};
