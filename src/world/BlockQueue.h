#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/Handle.h"

class GameObject;

// What every site queue shares: the blocks it worked out, handed out one by one in that order. Once at the
// end, `next()` gives nothing and `nextPosition()` the zero vector. A block that left the scene meanwhile
// (its region destroyed under the site, say) is passed over.
class BlockQueue {
 public:
  GameObject* next();
  // World position of the next block, or the zero vector when none is left.
  glm::vec3 nextPosition() const;
  int count() const { return static_cast<int>(mTransformList.size()); }

 protected:
  int mIndex = 0;
  std::vector<Handle<GameObject>> mTransformList;
};
