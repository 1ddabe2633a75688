/*
 * Checks the view a camera keeps between calls by comparing it with a second camera on the same
 * object. The steps run in order on one rig and one eye, so each starts from the placement the
 * step before it left. After each move the old camera answers first, then a new one with nothing
 * kept answers the same three questions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {
// Comparing bytes tells 0.0 from -0.0, which == would call equal.
bool sameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A camera keeps its view between calls: after every kind of move it must answer, bit for bit, what a camera
// asked for the first time answers.
TEST(CameraTest, AKeptViewFollowsEveryMove) {
  Scene scene;
  GameObject* rig = scene.createObject("Rig");
  GameObject* eye = scene.createObject("Eye", rig);
  auto* camera = eye->addComponent<Camera>();
  const glm::vec3 point(1.5f, -2.0f, 7.25f);
  const glm::vec3 screen(100.0f, 300.0f, 12.0f);
  struct Move {
    const char* what;
    std::function<void()> move;
  };
  // The first step fills the kept view and the second reads it again with nothing changed.
  const Move moves[] = {
      {"nothing yet", [] {}},
      {"same again", [] {}},
      {"moved", [&] { eye->setLocalPosition({3.0f, 10.0f, -20.0f}); }},
      {"turned", [&] { eye->setLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)))); }},
      {"its parent moved", [&] { rig->setLocalPosition({-4.0f, 0.5f, 2.0f}); }},
      {"its parent turned", [&] { rig->setLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 1, 0))); }},
      {"a zero turned negative", [&] {
         // Sets plain zeros and no rotation (glm::quat takes w first), so that the next step
         // changes nothing but the sign of two zeros.
         rig->setLocalPosition({0.0f, 0.0f, 0.0f});
         rig->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
         eye->setLocalPosition({0.0f, 1.0f, 0.0f});
         eye->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
       }},
      {"the negative zero", [&] { eye->setLocalPosition({-0.0f, 1.0f, -0.0f}); }},
      {"reparented", [&] { eye->setParent(nullptr); }},
  };
  for (const Move& step : moves) {
    SCOPED_TRACE(step.what);
    step.move();
    const glm::mat4 kept = camera->viewMatrix();
    const glm::vec3 keptWorld = camera->screenToWorldPoint(screen);
    const glm::vec3 keptViewport = camera->worldToViewportPoint(point);
    auto* fresh = eye->addComponent<Camera>();
    EXPECT_TRUE(sameBits(kept, fresh->viewMatrix()));
    EXPECT_TRUE(sameBits(keptWorld, fresh->screenToWorldPoint(screen)));
    EXPECT_TRUE(sameBits(keptViewport, fresh->worldToViewportPoint(point)));
    // The extra camera goes before the next move, so each step compares with a newly made one.
    scene.destroy(fresh);
    scene.frame();
  }
}
}  // namespace
