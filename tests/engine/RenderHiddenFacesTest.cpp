#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/HiddenFaces.h"

namespace {
using Box = HiddenFaces::Box;
constexpr std::uint32_t kPosX = 1, kNegX = 2, kPosY = 4, kNegY = 8, kPosZ = 16, kNegZ = 32;

Box box(glm::vec3 centre, glm::vec3 scale = glm::vec3(1.0f), bool opaque = true, float turnY = 0.0f) {
  Box b;
  b.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(turnY), glm::vec3(0, 1, 0)),
                       scale);
  b.opaque = opaque;
  return b;
}

Box cut(Box b) {
  b.cut = true;
  return b;
}

Box slab(glm::vec3 centre, glm::vec3 scale) {
  Box b = box(centre, scale);
  b.halfExtent = {0.5f, 0.125f, 0.5f};
  return b;
}

struct Case {
  const char* name;
  std::vector<Box> boxes;
  std::vector<std::uint32_t> masks;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RenderHiddenFacesTest : public ::testing::TestWithParam<Case> {};

TEST_P(RenderHiddenFacesTest, HidesExactlyTheCoveredFaces) {
  Case c = GetParam();
  HiddenFaces::compute(c.boxes);
  for (size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(c.boxes[i].hiddenMask, c.masks[i]) << c.name << " box " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderHiddenFacesTest,
    ::testing::Values(
        Case{"side by side", {box({0, 0, 0}), box({1, 0, 0})}, {kPosX, kNegX}},
        Case{"a gap between", {box({0, 0, 0}), box({1.1f, 0, 0})}, {0, 0}},
        Case{"stacked", {box({3, 0, 2}), box({3, 1, 2})}, {kPosY, kNegY}},
        Case{"a narrower neighbour is covered but covers nothing", {box({0, 0, 0}), box({0.75f, 0, 0}, {0.5f, 1, 0.5f})},
             {0, kNegX}},
        Case{"a glass neighbour hides nothing", {box({0, 0, 0}), box({0, 0, 1}, glm::vec3(1), false)}, {0, kNegZ}},
        // Ground cell: a cube with a slightly wider turf slab over its top, next to another such cell.
        Case{"turf over ground",
             {box({0, 0, 0}), slab({0, 0.44f, 0}, {1.02f, 0.52f, 1.02f}), box({0, 0, 1}),
              slab({0, 0.44f, 1}, {1.02f, 0.52f, 1.02f})},
             {kPosY | kPosZ, kPosZ, kPosY | kNegZ, kNegZ}},
        Case{"turned a quarter, still aligned", {box({0, 0, 0}, {1, 1, 1}, true, 90.0f), box({1, 0, 0})}, {kPosZ, kNegX}},
        Case{"turned at an angle takes no part", {box({0, 0, 0}, {1, 1, 1}, true, 30.0f), box({1, 0, 0})}, {0, 0}},
        Case{"two in one place: the first stays whole", {box({0, 0, 0}), box({0, 0, 0})},
             {0, kPosX | kNegX | kPosY | kNegY | kPosZ | kNegZ}},
        // The near plane cuts the first cell of a row of ground seen along it: the next cell's face shows.
        Case{"a cut box covers nothing", {cut(box({0, 0, 0})), box({1, 0, 0}), box({2, 0, 0})}, {kPosX, kPosX, kNegX}},
        // Earth columns five deep with turf on top, side by side: the turf hides the column's top.
        Case{"turf over a deep column",
             {box({0, -2, 0}, {1, 5, 1}), slab({0, 0.44f, 0}, {1.0f, 0.52f, 1.0f}), box({1, -2, 0}, {1, 5, 1})},
             {kPosY | kPosX, 0, kNegX}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });
// A finder kept from call to call (as the renderer keeps one) gives each call the answer a fresh one gives,
// whatever changed since the last: a box moved, gone, turned to glass, cut, reshaped, or nothing at all.
TEST(RenderHiddenFacesReuseTest, EachCallGetsTheAnswerOfAFreshFinder) {
  const std::vector<Box> row = {box({0, 0, 0}), box({1, 0, 0}), box({2, 0, 0}), box({1, 1, 0})};
  auto changed = [&](size_t index, Box replacement) {
    std::vector<Box> boxes = row;
    boxes[index] = replacement;
    return boxes;
  };
  Box reshaped = box({1, 1, 0});
  reshaped.halfExtent = {0.5f, 0.125f, 0.5f};
  const std::vector<std::vector<Box>> calls = {
      row,
      row,
      changed(2, box({2.5f, 0, 0})),
      std::vector<Box>(row.begin(), row.begin() + 2),
      row,
      changed(1, box({1, 0, 0}, glm::vec3(1), false)),
      row,
      changed(1, cut(box({1, 0, 0}))),
      changed(3, reshaped),
      row,
  };
  HiddenFaces::Finder kept;
  for (size_t call = 0; call < calls.size(); ++call) {
    std::vector<Box> reused = calls[call], fresh = calls[call];
    kept.compute(reused);
    HiddenFaces::compute(fresh);
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(reused[i].hiddenMask, fresh[i].hiddenMask) << "call " << call << " box " << i;
  }
}

}  // namespace
