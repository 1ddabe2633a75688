/*
 * Tests how UI elements are reordered to need fewer draws, and how sprites are prepared for a
 * shared atlas texture. The order is checked on small hand-made layouts and then on random ones,
 * where the rule is that overlapping elements keep their relative order. The atlas tests compare
 * exact bytes for premultiplied colour, the repeated border and mip averaging.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Assets.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiBatchOrder.h"

namespace {
UiRect rect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

// How many draws an order needs: runs of one kind.
int runs(const std::vector<size_t>& order, const std::vector<int>& kinds) {
  // The order holds element indices, so kinds are looked up through it. For kinds 0, 1, 0, 1 the
  // order 0, 2, 1, 3 reads 0, 0, 1, 1 and gives 2 runs, against 4 as given.
  int count = 0;
  for (size_t i = 0; i < order.size(); ++i) count += i == 0 || kinds[order[i]] != kinds[order[i - 1]];
  return count;
}

TEST(UiBatchOrderTest, ElementsOfAKindComeTogetherWhereNothingBetweenOverlaps) {
  struct Case {
    const char* what;
    std::vector<int> kinds;
    std::vector<UiRect> bounds;
    // Expected indices in drawing order. In the last case icon 2 covers label 1 and cannot join
    // panel 0, while label 3 overlaps nothing and moves next to label 1: three draws instead of
    // four.
    std::vector<size_t> order;
  } cases[] = {
      {"two panels, each with a label", {0, 1, 0, 1},
       {rect(0, 0, 4, 1), rect(0.5f, 0.2f, 2, 0.5f), rect(0, 2, 4, 1), rect(0.5f, 2.2f, 2, 0.5f)}, {0, 2, 1, 3}},
      {"a stack of three kinds keeps its order", {0, 1, 0},
       {rect(0, 0, 2, 2), rect(1, 1, 2, 2), rect(1.5f, 1.5f, 2, 2)}, {0, 1, 2}},
      {"one kind overlapping itself keeps its order", {0, 0, 0},
       {rect(0, 0, 2, 2), rect(1, 1, 2, 2), rect(0.5f, 0.5f, 2, 2)}, {0, 1, 2}},
      {"rectangles that only touch do not overlap", {0, 1, 0},
       {rect(0, 0, 1, 1), rect(1, 0, 1, 1), rect(2, 0, 1, 1)}, {0, 2, 1}},
      {"an icon over a label goes above it", {0, 1, 0, 1},
       {rect(0, 0, 4, 4), rect(1, 1, 2, 1), rect(1.5f, 1, 1, 1), rect(0, 5, 1, 1)}, {0, 3, 1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(UiBatchOrder::order(c.kinds, c.bounds), c.order) << c.what;
}

// Whatever the elements, each overlapping pair is drawn in its first order, and the order needs fewer draws
// than drawing them as given.
TEST(UiBatchOrderTest, OverlappingElementsAreNeverReordered) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> at(0.0f, 10.0f), size(0.1f, 3.0f);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int round = 0; round < 50; ++round) {
    std::vector<int> kinds;
    std::vector<UiRect> bounds;
    for (int i = 0; i < 120; ++i) {
      kinds.push_back(kind(random));
      // C++ leaves the evaluation order of these arguments open, so the seed repeats a layout only
      // for the same compiler and library. The checks below therefore test properties, not stored
      // orders.
      bounds.push_back(rect(at(random), at(random), size(random), size(random)));
    }
    const std::vector<size_t> order = UiBatchOrder::order(kinds, bounds);
    // Has to stop the test on a mismatch, since the loops below index both lists by the same
    // range.
    ASSERT_EQ(order.size(), kinds.size());
    std::vector<size_t> position(order.size());
    // Inverts the order, from place to element into element to place: 0, 3, 1, 2 becomes 0, 2, 3,
    // 1.
    for (size_t p = 0; p < order.size(); ++p) position[order[p]] = p;
    for (size_t i = 0; i < kinds.size(); ++i)
      for (size_t j = i + 1; j < kinds.size(); ++j)
        if (UiBatchOrder::overlap(bounds[i], bounds[j])) {
          // Holds for pairs of the same kind too, since blending also depends on which is drawn
          // first.
          ASSERT_LT(position[i], position[j]) << "round " << round << ": " << i << " and " << j;
        }
    std::vector<size_t> asGiven(order.size());
    for (size_t i = 0; i < asGiven.size(); ++i) asGiven[i] = i;
    EXPECT_LT(runs(order, kinds), runs(asGiven, kinds)) << "round " << round;
  }
}

Sprite sprite2x2() {
  Sprite s;
  s.path = "test";
  s.width = s.height = 2;
  // Red opaque, green half transparent / blue opaque, white transparent.
  s.setPixels({255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0});
  return s;
}

TEST(UiAtlasTest, APlacedSpriteIsPremultipliedAndFramedByItsOwnEdges) {
  const Sprite s = sprite2x2();
  // The padding lies on both sides, so the sprite's own texels start at (kPadding, kPadding).
  const glm::ivec2 size(2 + 2 * UiAtlas::kPadding, 2 + 2 * UiAtlas::kPadding);
  const std::vector<std::uint8_t> framed = UiAtlas::framed(s, size);
  ASSERT_EQ(framed.size(), static_cast<size_t>(size.x * size.y * 4));
  auto texel = [&](int x, int y) {
    const std::uint8_t* p = &framed[(static_cast<size_t>(y) * size.x + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  const int p = UiAtlas::kPadding;
  EXPECT_EQ(texel(p, p), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(texel(p + 1, p), (std::vector<int>{0, 128, 0, 128}));  // premultiplied
  // Zero alpha wipes out the white, so no hidden colour can bleed in when texels are filtered.
  EXPECT_EQ(texel(p + 1, p + 1), (std::vector<int>{0, 0, 0, 0}));
  // The frame repeats the nearest edge texel: corners, sides, all the way out.
  EXPECT_EQ(texel(0, 0), texel(p, p));
  EXPECT_EQ(texel(size.x - 1, 0), texel(p + 1, p));
  EXPECT_EQ(texel(0, size.y - 1), texel(p, p + 1));
  EXPECT_EQ(texel(size.x - 1, p), texel(p + 1, p));
}

TEST(UiAtlasTest, EachMipLevelAveragesTwoByTwoTexels) {
  // Red sums to 13, and 3.25 becomes 3; alpha sums to 510, and 127.5 becomes 128. Truncating would
  // give 127, so the alpha value pins down the rounding.
  const std::vector<std::uint8_t> pixels = {0, 10, 20, 255, 4, 10, 20, 255, 8, 10, 21, 0, 1, 10, 20, 0};
  const std::vector<std::uint8_t> half = UiAtlas::halve(pixels, {2, 2});
  EXPECT_EQ(half, (std::vector<std::uint8_t>{3, 10, 20, 128}));
}
}  // namespace
