/*
 * Compares a site's cells with the x and z of the region's ground blocks and makes a hidden copy
 * of the first ground block for each cell that has none. Each copy gets a DropScript with its
 * start height and a tag, and joins the list of the underlying BlockQueue.
 */
#include "world/GroundFillQueue.h"

#include <set>
#include <utility>

#include "core/GameFlags.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "world/DropScript.h"

namespace {
// The exact (x, z) of every child, at any height.
std::set<std::pair<float, float>> cellsOf(const GameObject* group) {
  // Keys are compared as exact floats: a ground block at x 2.01 does not cover the cell at x 2.
  std::set<std::pair<float, float>> cells;
  if (!group) return cells;
  for (const auto& child : group->children()) {
    const glm::vec3 p = child->position();
    cells.emplace(p.x, p.z);
  }
  return cells;
}
}  // namespace

void GroundFillQueue::init(const std::vector<glm::vec2>& points, GameObject* groundTransform,
                           const GameObject* waterTransform) {
  // Cleared before the early returns, so a site without points or without ground ends with an
  // empty queue instead of the previous one.
  mTransformList.clear();
  mIndex = 0;
  if (points.empty()) return;
  if (!groundTransform || groundTransform->childCount() == 0 || !groundTransform->scene()) {
    Log::write("GroundFillQueue: the region has no ground block to copy; ", points.size(), " cells stay unfilled");
    return;
  }
  Scene& scene = *groundTransform->scene();
  const GameObject& prototype = *groundTransform->child(0);
  // Blocks added here never match a later point: no cell repeats.
  const auto ground = cellsOf(groundTransform);
  const auto water = cellsOf(waterTransform);
  for (const glm::vec2& cell : points) {
    if (ground.count({cell.x, cell.y})) continue;
    const bool overWater = water.count({cell.x, cell.y}) > 0;
    GameObject* block = scene.instantiate(prototype, groundTransform);
    block->setPosition(glm::vec3(cell.x, GameFlags::ADD_POSITION_Y, cell.y));
    block->setActive(false);
    auto* drop = block->addComponent<DropScript>();
    drop->setDistance(block->position().y);
    drop->setTag(overWater ? "water" : "ground");
    mTransformList.push_back(block);
  }
}
