/*
 * Merges track and trackside children into one list, groups them by whole-number cell and follows
 * the footprint's serpentine to fill the queue, hiding each piece as it is queued. Tracks are
 * appended first, so on a shared cell they come before the trackside blocks.
 */
#include "world/OtherBuildQueue.h"

#include <cmath>
#include <map>
#include <utility>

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
  // A block belongs to the whole-number cell within a tenth of a unit of it, list order kept within a cell.
  std::map<std::pair<int, int>, std::vector<GameObject*>> byCell;
  for (GameObject* block : list) {
    const glm::vec3 p = block->position();
    const float x = std::round(p.x);
    const float z = std::round(p.z);
    // A block at x 2.95 is 0.05 away from 3 and joins cell 3; one at x 2.8 is 0.2 away, so it is
    // neither queued nor hidden.
    if (std::abs(p.x - x) < 0.1f && std::abs(p.z - z) < 0.1f)
      byCell[{static_cast<int>(x), static_cast<int>(z)}].push_back(block);
  }
  for (const glm::vec2& cell : FootprintCells::serpentine(Util::sortTransforms(list))) {
    const auto found = byCell.find({static_cast<int>(cell.x), static_cast<int>(cell.y)});
    if (found == byCell.end()) continue;
    for (GameObject* block : found->second) {
      GameObject* base = block->find("Base");
      GameObject* track = block->find("Track");
      // Both parts must exist for the split. The holder then stays as it is and gives two queue
      // entries; in the other case the whole block is hidden and queued as one.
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
