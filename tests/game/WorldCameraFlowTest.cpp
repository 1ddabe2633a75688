/*
 * Drives CameraFlow through simulated frames and checks the view it settles on: yaw, pitch and
 * distance, the position they give, and the orthographic size. The fixture runs one frame after
 * building the target and the main camera, so the component has started before a test touches it.
 * Tests then pick a view through the status or feed pointer input, and run enough frames for the
 * easing to arrive. The status is static and outlives each fixture, so teardown puts it back to
 * -1.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "WorldFixtures.h"
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "world/CameraFlow.h"

namespace {
class WorldCameraFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The z of 2 keeps the target off the track line at z 0, so the side-view test can tell which
    // of the two the camera looks at.
    target = world.object("CameraTarget", nullptr, {5, 0, 2});
    GameObject* eye = world.object("Main Camera");
    eye->setTag("MainCamera");
    eye->setEulerAngles({40, 45, 0});
    eye->addComponent<Camera>();
    flow = eye->addComponent<CameraFlow>();
    flow->mDistance = 10.0f;
    world.frames(1);  // start: yaw and pitch from the camera, status -1
  }
  void TearDown() override { CameraFlow::setStatus(-1); }
  void pointer(bool down, float x, float y) {
    Input::setPointer(down, {x, y});
    world.frames(1);
  }
  WorldFixture world;
  GameObject* target = nullptr;
  CameraFlow* flow = nullptr;
};

TEST_F(WorldCameraFlowTest, StartTakesTheCamerasAnglesAndEasesIntoTheDefaultView) {
  // The names are crossed against the object's angles: mEulerAnglesX holds the yaw, from the y
  // angle of 45, and mEulerAnglesY the pitch, from the x angle of 40.
  EXPECT_NEAR(flow->mEulerAnglesX, 45.0f, 1e-3f);
  EXPECT_NEAR(flow->mEulerAnglesY, 40.0f, 1e-3f);
  world.frames(2);
  EXPECT_EQ(CameraFlow::getStatus(), 0);
  // The camera looks at the target from 10 units away.
  const glm::vec3 eye = flow->gameObject()->position();
  EXPECT_NEAR(glm::length(eye - target->position()), 10.0f, 1e-3f);
  EXPECT_GT(glm::dot(flow->gameObject()->forward(), target->position() - eye), 0.0f);
}

TEST_F(WorldCameraFlowTest, StatusEasesAllThreeValuesTowardsItsGoalAtTenPerSecond) {
  CameraFlow::setStatus(3);
  world.frames(1, 0.1f);
  // One step of length 1 along the straight line from (45, 40, 10) to (90, 20, 30).
  const glm::vec3 moved(flow->mEulerAnglesX, flow->mEulerAnglesY, flow->mDistance);
  EXPECT_NEAR(glm::length(moved - glm::vec3(45, 40, 10)), 1.0f, 1e-3f);
  // The whole way is the root of 45² + 20² + 20², about 53 units, so at one unit a frame 100
  // frames leave a margin.
  world.frames(100, 0.1f);
  EXPECT_NEAR(flow->mEulerAnglesX, 90.0f, 1e-4f);
  EXPECT_NEAR(flow->mEulerAnglesY, 20.0f, 1e-4f);
  EXPECT_NEAR(flow->mDistance, 30.0f, 1e-4f);
  // The side view looks at the track line (z = 0), not at the target's z.
  const glm::vec3 eye = flow->gameObject()->position();
  EXPECT_NEAR(eye.z - 0.0f, (flow->gameObject()->rotation() * glm::vec3(0, 0, -30)).z, 1e-3f);
}

TEST_F(WorldCameraFlowTest, DragTurnsTheYawOnlyPastTenPixelsAndOnlyBySign) {
  world.frames(3);
  ASSERT_EQ(CameraFlow::getStatus(), 0);
  const float yaw = flow->mEulerAnglesX;
  pointer(true, 100, 100);
  pointer(true, 108, 100);
  EXPECT_EQ(flow->mEulerAnglesX, yaw);
  // Now 12 pixels from the press though only 4 from the last sample, so the threshold counts from
  // the press. Each moving frame then turns the yaw by 0.05 x 10 = 0.5, whatever its length.
  pointer(true, 112, 100);
  EXPECT_NEAR(flow->mEulerAnglesX, yaw + 0.05f * 10.0f, 1e-4f);
  pointer(true, 190, 100);  // however far it moves in a frame
  EXPECT_NEAR(flow->mEulerAnglesX, yaw + 2 * 0.05f * 10.0f, 1e-4f);
  pointer(true, 190, 100);  // no movement this frame
  EXPECT_NEAR(flow->mEulerAnglesX, yaw + 2 * 0.05f * 10.0f, 1e-4f);
  pointer(true, 185, 160);  // left, and up: the equal pitch limits hold the pitch
  EXPECT_NEAR(flow->mEulerAnglesX, yaw + 0.05f * 10.0f, 1e-4f);
  EXPECT_EQ(flow->mEulerAnglesY, 40.0f);
}

TEST_F(WorldCameraFlowTest, NoDragWhileBuildingInTheDefaultView) {
  world.frames(3);
  Game::IsBuilding = true;
  const float yaw = flow->mEulerAnglesX;
  pointer(true, 100, 100);
  pointer(true, 130, 100);
  EXPECT_EQ(flow->mEulerAnglesX, yaw);
}

struct HeightCase {
  int status;
  bool raised;
};
void PrintTo(const HeightCase& c, std::ostream* os) { *os << "status " << c.status << (c.raised ? ", raised" : ""); }

class WorldCameraHeightTest : public WorldCameraFlowTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(WorldCameraHeightTest, StationAndLowSideViewsStayAboveHalfAUnit) {
  // The target sits this low so that the height limit comes into play: raised views stop at
  // exactly 0.5, while status 1 follows the target below it.
  target->setPosition({0, -5, 0});
  CameraFlow::setStatus(GetParam().status);
  world.frames(200, 0.1f);
  const float y = flow->gameObject()->position().y;
  if (GetParam().raised)
    EXPECT_EQ(y, 0.5f);
  else
    EXPECT_LT(y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Statuses, WorldCameraHeightTest,
                         ::testing::Values(HeightCase{1, false}, HeightCase{2, true}, HeightCase{4, true}));

TEST_F(WorldCameraFlowTest, SwitchStatusCyclesOneToFiveAndIgnoresTheDefaultViews) {
  const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}};
  for (const auto& [from, to] : cases) {
    // No frame runs inside the loop, so the camera cannot ease -1 into 0 between the two calls.
    CameraFlow::setStatus(from);
    CameraFlow::switchStatus();
    EXPECT_EQ(CameraFlow::getStatus(), to) << from;
  }
}

TEST_F(WorldCameraFlowTest, AnOrthographicViewShowsItsDistanceTimesTheScenesScale) {
  Camera* camera = flow->gameObject()->getComponent<Camera>();
  camera->orthographic = true;
  world.frames(3);
  EXPECT_NEAR(camera->orthographicSize, 10.0f, 1e-4f);  // the default scale: the size is the distance
  flow->configure(nlohmann::json{{"mOrthographicScale", 1.5}});
  CameraFlow::setStatus(1);
  world.frames(100, 0.1f);
  EXPECT_NEAR(flow->mDistance, 7.0f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 10.5f, 1e-4f);
  // A scale of 0 acts as 1, so the size falls back to the distance of 7 instead of collapsing to
  // nothing.
  flow->configure(nlohmann::json{{"mOrthographicScale", 0}});
  world.frames(1);
  EXPECT_NEAR(camera->orthographicSize, 7.0f, 1e-4f);
}

TEST_F(WorldCameraFlowTest, BeyondTheKneeTheViewWidensMoreSlowly) {
  flow->configure(nlohmann::json{{"mOrthographicScale", 1.6}, {"mOrthographicKnee", 13}, {"mOrthographicFarGrowth", 0.25}});
  // Up to the knee the size is distance x 1.6, so 13 gives 20.8. Past it each unit adds only 1.6 x
  // 0.25 = 0.4: 14 gives 21.2, and 30 gives 20.8 + 17 x 0.4 = 27.6.
  const std::pair<float, float> sizes[] = {{0.0f, 0.0f}, {3.0f, 4.8f}, {13.0f, 20.8f}, {14.0f, 21.2f}, {30.0f, 27.6f}};
  for (const auto& [distance, size] : sizes) EXPECT_NEAR(flow->orthographicSizeAt(distance), size, 1e-4f) << distance;
  // The far side view eases to distance 30 and shows its size.
  Camera* camera = flow->gameObject()->getComponent<Camera>();
  camera->orthographic = true;
  CameraFlow::setStatus(3);
  world.frames(100, 0.1f);
  EXPECT_NEAR(flow->mDistance, 30.0f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 27.6f, 1e-4f);
  // A negative knee is refused: size = distance x scale again.
  flow->configure(nlohmann::json{{"mOrthographicKnee", -1}});
  EXPECT_NEAR(flow->orthographicSizeAt(30.0f), 48.0f, 1e-4f);
}

TEST_F(WorldCameraFlowTest, CameraStandsStillWhileLoading) {
  const glm::vec3 before = flow->gameObject()->position();
  Game::Loading = true;
  CameraFlow::setStatus(5);
  target->setPosition({50, 0, 0});
  world.frames(30);
  EXPECT_EQ(flow->gameObject()->position(), before);
}

TEST(WorldCameraAngleTest, ClampAngleWrapsFullTurnsThenClamps) {
  // Whole turns come off first, as many as needed: 730 becomes 370, then 10, not 90. Exactly -360
  // is not wrapped, and equal limits pin the result, as 55 becomes 40.
  EXPECT_EQ(CameraFlow::clampAngle(-400, -90, 90), -40);
  EXPECT_EQ(CameraFlow::clampAngle(730, -90, 90), 10);
  EXPECT_EQ(CameraFlow::clampAngle(55, 40, 40), 40);
  EXPECT_EQ(CameraFlow::clampAngle(-360, -400, 400), -360);
}
}  // namespace
