/*
 * Finds covered box faces in two passes. The first turns each axis-aligned box into world bounds
 * and files the opaque, uncut ones by the unit cell of their centre, in a sorted list with a hash
 * table over it. The second looks up two cells for each face and tests the boxes there as covers.
 * Unaligned boxes keep a zero mask, and unchanged input skips both passes.
 */
#include "engine/HiddenFaces.h"

#include <algorithm>
#include <cmath>

namespace HiddenFaces {
namespace {
constexpr float kEpsilon = 2e-3f;

// Which world axis an object axis maps to, if it maps to exactly one.
bool alignedAxis(const glm::vec3& column, int& axis, float& sign) {
  const glm::vec3 a = glm::abs(column);
  const float length = a.x + a.y + a.z;
  if (length <= 0.0f) return false;
  axis = a.x >= a.y && a.x >= a.z ? 0 : a.y >= a.z ? 1 : 2;
  sign = column[axis] >= 0.0f ? 1.0f : -1.0f;
  // Compares the largest component with the sum of all three: a column turned by 45 degrees
  // reaches only 0.5 and fails.
  return a[axis] >= length * 0.9999f;
}

std::int64_t cellKey(const glm::ivec3& c) {
  // Packs each coordinate into 21 bits after shifting it by 2^20, so cells from -1048576 to
  // 1048575 get distinct keys; beyond that they wrap.
  auto part = [](int v) { return static_cast<std::int64_t>((v + (1 << 20)) & 0x1FFFFF); };
  return (part(c.x) << 42) | (part(c.y) << 21) | part(c.z);
}

// Multiplicative hashing: the top bits of the product mix all of the key's bits.
std::uint64_t hashOf(std::int64_t key, int bits) { return (static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> (64 - bits); }

glm::ivec3 cellOf(const glm::vec3& p) {
  return {static_cast<int>(std::floor(p.x + 0.5f)), static_cast<int>(std::floor(p.y + 0.5f)),
          static_cast<int>(std::floor(p.z + 0.5f))};
}

// The same box as far as finding hidden faces goes.
bool sameInput(const Box& a, const Box& b) {
  return a.model == b.model && a.halfExtent == b.halfExtent && a.opaque == b.opaque && a.cut == b.cut;
}

template <class Placed>
bool sameBox(const Placed& a, const Placed& b) {
  return glm::all(glm::lessThan(glm::abs(a.low - b.low), glm::vec3(kEpsilon))) &&
         glm::all(glm::lessThan(glm::abs(a.high - b.high), glm::vec3(kEpsilon)));
}

template <class Placed>
bool covers(const Placed& cover, const Placed& box, int axis, float side) {
  // For a box from 0 to 1, its upper face has plane 1. A cover from 1 to 2 passes, as it starts at
  // the plane and goes beyond it, while a neighbour from 0 to 1 ends flush with the face and
  // fails.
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

std::pair<int, int> Finder::boxesIn(const glm::ivec3& cell) const {
  if (mTable.empty()) return {0, 0};
  const std::int64_t key = cellKey(cell);
  for (std::uint64_t slot = hashOf(key, mTableBits);; slot = (slot + 1) & mTableMask) {
    const auto& entry = mTable[slot];
    // An empty slot ends the probe. One always exists, because find makes the table at least twice
    // as large as the number of entries.
    if (entry.second < 0) return {0, 0};
    if (entry.first != key) continue;
    int last = entry.second;
    while (last < static_cast<int>(mCells.size()) && mCells[last].first == key) ++last;
    return {entry.second, last};
  }
}

void Finder::compute(std::vector<Box>& boxes) {
  if (std::equal(boxes.begin(), boxes.end(), mLast.begin(), mLast.end(), sameInput)) {
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i].hiddenMask = mLast[i].hiddenMask;
    return;
  }
  find(boxes);
  mLast = boxes;
}

void Finder::find(std::vector<Box>& boxes) {
  mPlaced.resize(boxes.size());
  mCells.clear();
  for (size_t i = 0; i < boxes.size(); ++i) {
    Box& box = boxes[i];
    box.hiddenMask = 0;
    Placed& p = mPlaced[i];
    p.aligned = true;
    for (int a = 0; a < 3 && p.aligned; ++a) p.aligned = alignedAxis(glm::vec3(box.model[a]), p.axisOf[a], p.signOf[a]);
    if (!p.aligned) continue;
    glm::vec3 half(0.0f);
    for (int a = 0; a < 3; ++a) half[p.axisOf[a]] = box.halfExtent[a] * glm::length(glm::vec3(box.model[a]));
    const glm::vec3 centre(box.model[3]);
    p.low = centre - half;
    p.high = centre + half;
    if (box.opaque && !box.cut) mCells.emplace_back(cellKey(cellOf(centre)), static_cast<int>(i));
  }
  // Puts the boxes of one cell next to each other, which lets boxesIn return them as a single
  // range.
  std::sort(mCells.begin(), mCells.end());
  // Index the first entry of each cell's run.
  mTableBits = 4;
  while ((std::uint64_t{1} << mTableBits) < mCells.size() * 2) ++mTableBits;
  mTable.assign(std::uint64_t{1} << mTableBits, {0, -1});
  mTableMask = (std::uint64_t{1} << mTableBits) - 1;
  for (size_t i = 0; i < mCells.size(); ++i) {
    if (i > 0 && mCells[i].first == mCells[i - 1].first) continue;
    std::uint64_t slot = hashOf(mCells[i].first, mTableBits);
    while (mTable[slot].second >= 0) slot = (slot + 1) & mTableMask;
    mTable[slot] = {mCells[i].first, static_cast<int>(i)};
  }

  for (size_t i = 0; i < boxes.size(); ++i) {
    const Placed& p = mPlaced[i];
    if (!p.aligned) continue;
    for (int objectAxis = 0; objectAxis < 3; ++objectAxis) {
      for (float objectSide : {1.0f, -1.0f}) {
        const int axis = p.axisOf[objectAxis];
        // Covers are tested in world space but the mask is in object space: if object x points
        // along world -z, the shape's +x face is tested on the world's -z side.
        const float side = objectSide * p.signOf[objectAxis];
        bool hidden = false;
        // Covers sit in the cell just inside the face (overlapping the box) or the next cell outwards.
        glm::vec3 inside = (p.low + p.high) * 0.5f;
        // Steps inwards by 0.25, or to the middle of a thinner box. A box from y = 0 to 4 gets
        // 3.75, hence cell 4, where a slab centred at 4.1 is filed; the second step tries cell 5.
        // A cover centred in any other cell is not found, and the face stays drawn.
        inside[axis] = (side > 0.0f ? p.high[axis] : p.low[axis]) - side * std::min(0.25f, (p.high[axis] - p.low[axis]) * 0.5f);
        const glm::ivec3 faceCell = cellOf(inside);
        for (int step = 0; step <= 1 && !hidden; ++step) {
          glm::ivec3 c = faceCell;
          c[axis] += step * static_cast<int>(side);
          const auto [first, last] = boxesIn(c);
          for (int at = first; at < last && !hidden; ++at) {
            const int other = mCells[at].second;
            // Of two boxes in the same place, the first stays whole.
            if (other == static_cast<int>(i)) continue;
            hidden = sameBox(mPlaced[other], p) ? other < static_cast<int>(i) : covers(mPlaced[other], p, axis, side);
          }
        }
        // Object axis y on its negative side sets bit 3, which is mask value 8.
        if (hidden) boxes[i].hiddenMask |= 1u << (objectAxis * 2 + (objectSide > 0.0f ? 0 : 1));
      }
    }
  }
}

void compute(std::vector<Box>& boxes) {
  // A fresh Finder has no last answer, so every call here does the full search.
  Finder finder;
  finder.compute(boxes);
}
}  // namespace HiddenFaces
