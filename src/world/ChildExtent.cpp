/*
 * Walks the direct children of a group once and keeps the x that the caller's comparison prefers,
 * so both extents share one loop and differ only in the lambda they pass.
 */
#include "world/ChildExtent.h"

#include "engine/GameObject.h"

namespace ChildExtent {
namespace {
template <class Better>
float search(const GameObject* group, Better better) {
  float found = kNone;
  if (!group) return found;
  for (const auto& child : group->children()) {
    const float x = child->position().x;
    if (found == kNone || better(x, found)) found = x;
  }
  return found;
}
}  // namespace

float smallestX(const GameObject* group) {
  return search(group, [](float x, float best) { return x < best; });
}

float largestX(const GameObject* group) {
  return search(group, [](float x, float best) { return x > best; });
}
}  // namespace ChildExtent
