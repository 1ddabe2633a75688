#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LocalClock.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UiModule.h"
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

constexpr const char* kDrone = R"json({
  "name": "UIDrone(Clone)",
  "components": [{"type": "RectTransform"}],
  "children": [{"name": "Model", "components": [{"type": "RectTransform"}]}]
})json";

// A hovering drone reaches each point it picks and picks the next one: it never stands still. Its place is
// kept in interface pixels, so a point such as 0.37 units reads back a hair off after the round trip.
TEST(UIDroneTest, AHoveringDroneKeepsWanderingFromPointToPoint) {
  TestSupport::resetEngine();
  UiModule::install();
  auto prototype = Resources::parseTemplate(kDrone, "test drone");
  ASSERT_TRUE(prototype);
  for (const int64_t seed : {1800000000, 1800000001, 1800000002, 1800000003, 1800000004, 1800000005}) {
    LocalClock::set(seed);
    GameObject* object = Engine::instance().scene().instantiate(*prototype);
    UIDrone* drone = object->addComponent<UIDrone>();
    drone->init();
    drone->moveInScreen();
    glm::vec3 last = drone->position();
    float still = 0.0f;
    int targets = 0;
    nlohmann::json target;
    // Two minutes at 30 frames a second.
    for (int frame = 0; frame < 3600; ++frame) {
      Time::beginFrame(1.0f / 30.0f);
      drone->update();
      const glm::vec3 at = drone->position();
      still = at == last ? still + Time::deltaTime() : 0.0f;
      last = at;
      ASSERT_LT(still, 1.0f) << "seed " << seed << " frame " << frame << " stuck at " << at.x << "," << at.y
                             << " aiming at " << drone->dumpState()["mTargetPosition"].dump();
      if (drone->dumpState()["mTargetPosition"] != target) {
        target = drone->dumpState()["mTargetPosition"];
        ++targets;
      }
    }
    EXPECT_EQ(drone->status(), 1) << seed;
    EXPECT_GT(targets, 10) << seed;
    Engine::instance().scene().destroy(object);
  }
  LocalClock::useSystemClock();
  TestSupport::resetEngine();
}
}  // namespace
