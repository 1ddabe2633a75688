#include "world/BlockQueue.h"

#include "engine/GameObject.h"

GameObject* BlockQueue::next() {
  if (mIndex >= count()) return nullptr;
  return mTransformList[static_cast<size_t>(mIndex++)];
}

glm::vec3 BlockQueue::nextPosition() const {
  if (mIndex >= count()) return glm::vec3(0.0f);
  return mTransformList[static_cast<size_t>(mIndex)]->position();
}
