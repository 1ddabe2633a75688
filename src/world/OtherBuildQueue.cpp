#include "world/OtherBuildQueue.h"

#include <cmath>

#include "core/Util.h"
#include "engine/GameObject.h"
#include "world/FootprintCells.h"

namespace {
void appendChildren(const GameObject* group, std::vector<GameObject*>& list) {
  if (!group) return;
  for (const auto& child : group->children()) list.push_back(child.get());
}
}  // namespace

void OtherBuildQueue::init(const GameObject* tracksTransform, const GameObject* otherTransform) {
  std::vector<GameObject*> list;
  appendChildren(tracksTransform, list);
  appendChildren(otherTransform, list);
  mIndex = 0;
  mTransformList.clear();
  for (const glm::vec2& cell : FootprintCells::serpentine(Util::sortTransforms(list))) {
    for (GameObject* block : list) {
      const glm::vec3 p = block->position();
      if (std::abs(p.x - cell.x) >= 0.1f || std::abs(p.z - cell.y) >= 0.1f) continue;
      GameObject* base = block->find("Base");
      GameObject* track = block->find("Track");
      if (base && track) {
        base->setActive(false);
        track->setActive(false);
        mTransformList.push_back(base);
        mTransformList.push_back(track);
      } else {
        block->setActive(false);
        mTransformList.push_back(block);
      }
    }
  }
}

glm::vec3 OtherBuildQueue::nextPosition() const {
  if (mIndex >= count()) return glm::vec3(0.0f);
  return mTransformList[static_cast<size_t>(mIndex)]->position();
}

GameObject* OtherBuildQueue::next() {
  if (mIndex >= count()) return nullptr;
  return mTransformList[static_cast<size_t>(mIndex++)];
}
