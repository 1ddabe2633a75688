#include "engine/HiddenFaces.h"

#include <algorithm>
#include <cmath>

namespace HiddenFaces {
namespace {
constexpr float kEpsilon = 2e-3f;

struct Placed {
  glm::vec3 low, high;
  int axisOf[3];    // world axis carrying each object axis
  float signOf[3];  // +1 when the object axis points along the world axis
  bool aligned;
};

// Which world axis an object axis maps to, if it maps to exactly one.
bool alignedAxis(const glm::vec3& column, int& axis, float& sign) {
  const glm::vec3 a = glm::abs(column);
  const float length = a.x + a.y + a.z;
  if (length <= 0.0f) return false;
  axis = a.x >= a.y && a.x >= a.z ? 0 : a.y >= a.z ? 1 : 2;
  sign = column[axis] >= 0.0f ? 1.0f : -1.0f;
  return a[axis] >= length * 0.9999f;
}

std::int64_t cellKey(int x, int y, int z) {
  auto part = [](int v) { return static_cast<std::int64_t>((v + (1 << 20)) & 0x1FFFFF); };
  return (part(x) << 42) | (part(y) << 21) | part(z);
}

glm::ivec3 cellOf(const glm::vec3& p) {
  return {static_cast<int>(std::floor(p.x + 0.5f)), static_cast<int>(std::floor(p.y + 0.5f)),
          static_cast<int>(std::floor(p.z + 0.5f))};
}

bool sameBox(const Placed& a, const Placed& b) {
  return glm::all(glm::lessThan(glm::abs(a.low - b.low), glm::vec3(kEpsilon))) &&
         glm::all(glm::lessThan(glm::abs(a.high - b.high), glm::vec3(kEpsilon)));
}

bool covers(const Placed& cover, const Placed& box, int axis, float side) {
  const float plane = side > 0.0f ? box.high[axis] : box.low[axis];
  // The cover reaches past the face's plane outwards and back to it (or beyond, inwards).
  if (side > 0.0f ? (cover.high[axis] < plane + kEpsilon || cover.low[axis] > plane + kEpsilon)
                  : (cover.low[axis] > plane - kEpsilon || cover.high[axis] < plane - kEpsilon))
    return false;
  for (int other = 0; other < 3; ++other) {
    if (other == axis) continue;
    if (cover.low[other] > box.low[other] + kEpsilon || cover.high[other] < box.high[other] - kEpsilon) return false;
  }
  return true;
}
}  // namespace

int faceIndex(const glm::vec3& n) {
  if (n.x > 0.5f) return 0;
  if (n.x < -0.5f) return 1;
  if (n.y > 0.5f) return 2;
  if (n.y < -0.5f) return 3;
  return n.z > 0.5f ? 4 : 5;
}

void compute(std::vector<Box>& boxes) {
  std::vector<Placed> placed(boxes.size());
  std::vector<std::pair<std::int64_t, int>> cells;
  cells.reserve(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    Box& box = boxes[i];
    box.hiddenMask = 0;
    Placed& p = placed[i];
    p.aligned = true;
    for (int a = 0; a < 3 && p.aligned; ++a) p.aligned = alignedAxis(glm::vec3(box.model[a]), p.axisOf[a], p.signOf[a]);
    if (!p.aligned) continue;
    glm::vec3 half(0.0f);
    for (int a = 0; a < 3; ++a) half[p.axisOf[a]] = box.halfExtent[a] * glm::length(glm::vec3(box.model[a]));
    const glm::vec3 centre(box.model[3]);
    p.low = centre - half;
    p.high = centre + half;
    if (box.opaque) {
      const glm::ivec3 c = cellOf(centre);
      cells.emplace_back(cellKey(c.x, c.y, c.z), static_cast<int>(i));
    }
  }
  std::sort(cells.begin(), cells.end());

  for (size_t i = 0; i < boxes.size(); ++i) {
    const Placed& p = placed[i];
    if (!p.aligned) continue;
    const glm::ivec3 home = cellOf(glm::vec3(boxes[i].model[3]));
    for (int objectAxis = 0; objectAxis < 3; ++objectAxis) {
      for (float objectSide : {1.0f, -1.0f}) {
        const int axis = p.axisOf[objectAxis];
        const float side = objectSide * p.signOf[objectAxis];
        bool hidden = false;
        // Covers sit in the box's own cell (overlapping) or the next cell outwards.
        for (int step = 0; step <= 1 && !hidden; ++step) {
          glm::ivec3 c = home;
          c[axis] += step * static_cast<int>(side);
          const std::int64_t key = cellKey(c.x, c.y, c.z);
          auto range = std::equal_range(cells.begin(), cells.end(), std::make_pair(key, -1),
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
          for (auto it = range.first; it != range.second && !hidden; ++it) {
            const int other = it->second;
            // Of two boxes in the same place, the first stays whole.
            if (other == static_cast<int>(i)) continue;
            hidden = sameBox(placed[other], p) ? other < static_cast<int>(i) : covers(placed[other], p, axis, side);
          }
        }
        if (hidden) boxes[i].hiddenMask |= 1u << (objectAxis * 2 + (objectSide > 0.0f ? 0 : 1));
      }
    }
  }
}
}  // namespace HiddenFaces
