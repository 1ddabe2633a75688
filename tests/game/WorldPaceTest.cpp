#include <gtest/gtest.h>

#include <ostream>

#include "WorldFixtures.h"
#include "TestSupport.h"
#include "core/ShowFPS.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "world/BuildUtil.h"

namespace {
struct PaceCase {
  bool touch;
  bool speedUp;
  float interval;
  float dropSpeed;
  int blocksPerTick;
  int batch;
};
void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << (c.touch ? "touch" : "no touch") << (c.speedUp ? ", speed-up" : "") << ": every " << c.interval << " s";
}

class WorldPaceTableTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(WorldPaceTableTest, IntervalSpeedCountAndPopUpBatch) {
  BuildUtil& util = BuildUtil::getInstance();
  const PaceCase& c = GetParam();
  EXPECT_EQ(util.getDropInterval("Obstacle", c.touch, c.speedUp), c.interval);
  EXPECT_EQ(util.getDropSpeed("Station", c.touch, c.speedUp), c.dropSpeed);
  EXPECT_EQ(util.getDropCount("Station", c.touch, c.speedUp), c.blocksPerTick);
  EXPECT_EQ(util.getDropCount("Tracks", c.touch, c.speedUp), 1);
  // A batch answers 0 until it is full, then the gold of the whole batch.
  util.clearCount(2.5);
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i < c.batch; ++i) EXPECT_EQ(util.obstacleCount(c.touch, c.speedUp), 0.0);
    EXPECT_EQ(util.obstacleCount(c.touch, c.speedUp), 2.5 * c.batch);
  }
  // The station counter is a batch of its own.
  if (c.batch > 1) {
    EXPECT_EQ(util.obstacleCount(c.touch, c.speedUp), 0.0);
    EXPECT_EQ(util.mStationCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Paces, WorldPaceTableTest,
                         ::testing::Values(PaceCase{false, false, 0.2f, 10.0f, 1, 1},
                                           PaceCase{false, true, 0.2f, 10.0f, 4, 4},
                                           PaceCase{true, false, 0.1f, 15.0f, 1, 3},
                                           PaceCase{true, true, 0.1f, 15.0f, 4, 12}));

TEST(WorldPaceTest, ClearCountStartsBothBatchesAfresh) {
  BuildUtil& util = BuildUtil::getInstance();
  util.clearCount(1.0);
  util.obstacleCount(true, true);
  util.stationCount(true, false);
  util.clearCount(7.0);
  EXPECT_EQ(util.mObstacleCount, 0);
  EXPECT_EQ(util.mStationCount, 0);
  EXPECT_EQ(util.stationCount(false, false), 7.0);
}

TEST(ShowFPSTest, RateIsZeroUntilTheFirstHalfSecondWindowCloses) {
  WorldFixture world;
  auto* fps = world.object("Game")->addComponent<ShowFPS>();
  world.frames(1, 0.04f);
  int framesUntilRate = 1;
  while (fps->getFPS() == 0 && framesUntilRate < 100) {
    world.frames(1, 0.04f);
    ++framesUntilRate;
  }
  // The first frame more than 0.5 s after the first one: 14 frames counted over 0.52 s.
  EXPECT_EQ(framesUntilRate, 14);
  EXPECT_EQ(fps->getFPS(), 26);
  // The value changes only when the next window closes.
  world.frames(12, 0.04f);
  EXPECT_EQ(fps->getFPS(), 26);
  world.frames(1, 0.04f);
  EXPECT_EQ(fps->getFPS(), 25);
}

TEST(ShowFPSTest, SlowWindowGivesItsFrameCountOverItsLength) {
  WorldFixture world;
  auto* fps = world.object("Game")->addComponent<ShowFPS>();
  world.frames(1, 0.0f);  // the window opens and counts its first frame
  world.frames(13, 0.03125f);
  EXPECT_EQ(fps->getFPS(), 0);
  world.frames(1, 0.59375f);  // 15 frames in exactly one second
  EXPECT_EQ(fps->getFPS(), 15);
}
// A window whose frames each take a whole second, of which the game sees at most a third.
class StallingBackend : public HeadlessBackend {
 public:
  StallingBackend() : HeadlessBackend(1.0f / 3.0f) {}
  double realFrameSeconds() const override { return 1.0; }
};

TEST(ShowFPSTest, StalledFramesAreMeasuredInRealTime) {
  TestSupport::resetEngine();
  Engine& engine = Engine::instance();
  engine.setBackend(std::make_unique<StallingBackend>());
  auto* fps = engine.scene().createObject("Game")->addComponent<ShowFPS>();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine.step());
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 3.0);
  EXPECT_EQ(fps->getFPS(), 1);
  TestSupport::resetEngine();
}
}  // namespace
