#pragma once

#include <glm/glm.hpp>
#include <vector>

class GameObject;

// What every site queue shares: the blocks it worked out, handed out one by one in that order. Once at the
// end, `next()` gives nothing and `nextPosition()` the zero vector.
class BlockQueue {
 public:
  GameObject* next();
  // World position of the next block, or the zero vector when none is left.
  glm::vec3 nextPosition() const;
  int count() const { return static_cast<int>(mTransformList.size()); }

 protected:
  int mIndex = 0;
  std::vector<GameObject*> mTransformList;
};
