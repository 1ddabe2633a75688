/*
 * Walks an index over a list of handles, skipping null ones; next() advances the index, while
 * nextPosition() only looks ahead.
 */
#include "world/BlockQueue.h"

#include "engine/GameObject.h"

GameObject* BlockQueue::next() {
  while (mIndex < count())
    if (GameObject* block = mTransformList[static_cast<size_t>(mIndex++)].get()) return block;
  return nullptr;
}

glm::vec3 BlockQueue::nextPosition() const {
  for (size_t i = static_cast<size_t>(mIndex); i < mTransformList.size(); ++i)
    if (const GameObject* block = mTransformList[i].get()) return block->position();
  return glm::vec3(0.0f);
}
