#include <gtest/gtest.h>

#include "offers/UIDrone.h"

namespace {
// The hit square is open: 0.79 units off on both axes hits, 0.8 off on either one misses.
TEST(UIDroneTest, ATapHitsWithinTheSquareAroundTheDroneAndMissesOnItsEdge) {
  // At the centre, so the offsets are exact.
  const glm::vec3 drone(0.0f, 0.0f, 150.0f);
  struct Case {
    glm::vec2 offset;
    bool hit;
  };
  const Case cases[] = {{{0.0f, 0.0f}, true},  {{0.79f, 0.79f}, true},  {{-0.79f, -0.79f}, true},
                        {{0.8f, 0.0f}, false}, {{0.0f, -0.8f}, false}, {{0.79f, 0.81f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(UIDrone::isHit(glm::vec2(drone) + c.offset, drone), c.hit) << c.offset.x << " " << c.offset.y;
}
}  // namespace
