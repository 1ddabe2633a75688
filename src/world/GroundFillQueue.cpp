#include "world/GroundFillQueue.h"

#include <algorithm>

#include "core/Game.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "world/DropScript.h"

namespace {
bool standsAt(const GameObject* group, const glm::vec2& cell) {
  if (!group) return false;
  return std::any_of(group->children().begin(), group->children().end(), [&](const auto& child) {
    const glm::vec3 p = child->position();
    return p.x == cell.x && p.z == cell.y;
  });
}
}  // namespace

void GroundFillQueue::init(const std::vector<glm::vec2>& points, GameObject* groundTransform,
                           const GameObject* waterTransform) {
  mTransformList.clear();
  mIndex = 0;
  if (points.empty()) return;
  if (!groundTransform || groundTransform->childCount() == 0 || !groundTransform->scene()) {
    Log::write("GroundFillQueue: the region has no ground block to copy; ", points.size(), " cells stay unfilled");
    return;
  }
  Scene& scene = *groundTransform->scene();
  const GameObject& prototype = *groundTransform->child(0);
  for (const glm::vec2& cell : points) {
    if (standsAt(groundTransform, cell)) continue;
    const bool water = standsAt(waterTransform, cell);
    GameObject* block = scene.instantiate(prototype, groundTransform);
    block->setPosition(glm::vec3(cell.x, Game::ADD_POSITION_Y, cell.y));
    block->setActive(false);
    auto* drop = block->addComponent<DropScript>();
    drop->setDistance(block->position().y);
    drop->setTag(water ? "water" : "ground");
    mTransformList.push_back(block);
  }
}

glm::vec3 GroundFillQueue::nextPosition() const {
  if (mIndex >= count()) return glm::vec3(0.0f);
  return mTransformList[static_cast<size_t>(mIndex)]->position();
}

GameObject* GroundFillQueue::next() {
  if (mIndex >= count()) return nullptr;
  return mTransformList[static_cast<size_t>(mIndex++)];
}
