#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "WorldFixtures.h"
#include "engine/ui/Animation.h"
#include "world/Build.h"
#include "world/CameraFlow.h"
#include "world/DropScript.h"
#include "world/OtherScript.h"
#include "world/Region.h"
#include "world/StationScript.h"

namespace {
using Cells = std::vector<std::pair<float, float>>;

// A region (ground x 0..11, z -1..1 with holes) and a site whose track line runs x 0..7 at z 0, with a
// two-block station reaching out to z = 2.
class WorldBuildTest : public ::testing::Test {
 protected:
  void SetUp() override { CameraFlow::setStatus(0); }

  GameObject* makeRegion(const Cells& holes, const Cells& water, const std::vector<glm::vec3>& obstacles) {
    region = world.object("Region1-1");
    GameObject* ground = world.object("Ground", region);
    for (int x = 0; x <= 11; ++x)
      for (int z = -1; z <= 1; ++z)
        if (std::find(holes.begin(), holes.end(), std::make_pair(float(x), float(z))) == holes.end())
          world.object("ground", ground, glm::vec3(x, 0, z));
    world.group("water", region, water);
    GameObject* obstacleGroup = world.object("Obstacle", region);
    for (const glm::vec3& at : obstacles) world.object("rock", obstacleGroup, at, "SmashHard");
    region->addComponent<Region>()->init();
    return region;
  }
  Build* makeSite(int trackLength = 8) {
    site = world.object("Build1-1");
    GameObject* other = world.object("Other", site);
    Cells line;
    for (int x = 0; x < trackLength; ++x) line.emplace_back(float(x), 0.0f);
    world.group("Tracks", other, line);
    world.object("Other", other);
    GameObject* station = world.object("Station", site);
    world.group("Layer1", station, {{3, 2}, {4, 2}});
    train = world.object("Train", nullptr, {-4, 0, 0});
    target = world.object("CameraTarget", nullptr, region->position());
    auto* build = site->addComponent<Build>();
    build->init(region, train, target);
    return build;
  }
  // The standard site, in a region moved to x = 10: 4 obstacles, 4 cells to fill (one over water),
  // 2 station blocks, 8 track blocks.
  Build* standardSite() {
    makeRegion({{3, 1}, {6, -1}}, {{6, -1}}, {{2, 0, 0}, {2, 1, 0}, {5, 0, 1}, {7, 0, -1}});
    region->setPosition({10, 0, 0});
    return makeSite();
  }
  int shownTracks(const Build& build) const {
    int shown = 0;
    for (const auto& block : build.mTracksTransform->children()) shown += block->activeSelf();
    return shown;
  }
  int releasedFills() const {
    int released = 0;
    for (const auto& block : region->find("Ground")->children())
      released += block->getComponent<DropScript>() && block->activeSelf();
    return released;
  }
  bool framesUntil(const std::function<bool()>& done, float seconds = 0.2f, int limit = 5000) {
    for (int frame = 0; frame < limit && !done(); ++frame) world.frames(1, seconds);
    return done();
  }
  // Frames until the site's status reaches `status`; -1 when it does not within the limit.
  int framesUntilStatus(Build& build, int status, float seconds, int limit = 5000) {
    for (int frame = 1; frame <= limit; ++frame) {
      world.frames(1, seconds);
      if (build.getStatus() == status) return frame;
    }
    return -1;
  }

  WorldFixture world;
  WorldFixture::Events& events = world.listen();
  GameObject* region = nullptr;
  GameObject* site = nullptr;
  GameObject* train = nullptr;
  GameObject* target = nullptr;
};

TEST_F(WorldBuildTest, InitHidesTheWorkAndCountsTheGoldEvents) {
  Build* build = standardSite();
  EXPECT_EQ(build->getStatus(), Build::kWaiting);
  EXPECT_EQ(build->mClearQueue.count(), 4);
  EXPECT_EQ(build->mFillQueue.count(), 4);  // the two holes and the two station cells off the ground
  EXPECT_EQ(build->mStationScript->count(), 2);
  EXPECT_EQ(build->mOtherScript->count(), 8);
  EXPECT_EQ(build->count(), 4 + 4 + 2 + 100);
  EXPECT_EQ(build->mStartPoint, glm::vec3(10, 0, 0));
  EXPECT_EQ(build->mTrainPosition, glm::vec3(13.5f, 0, 0));
  EXPECT_FALSE(build->mStationTransform->activeSelf());
  EXPECT_FALSE(build->mTracksTransform->parent()->activeSelf());
}

TEST_F(WorldBuildTest, SiteIsPlacedAtItsRegionsLeftEdge) {
  makeRegion({}, {}, {});
  region->setPosition({40, 0, 0});
  site = world.object("Build1-1");
  world.group("Tracks", world.object("Other", site), {{-3, 0}, {-2, 0}});
  world.group("Layer1", world.object("Station", site), {{-2, 1}});
  train = world.object("Train");
  target = world.object("CameraTarget");
  auto* build = site->addComponent<Build>();
  build->init(region, train, target);
  // Region left 40 + |-3|: the leftmost track block lands on the region's leftmost column.
  EXPECT_EQ(site->position(), glm::vec3(43, 0, 0));
  EXPECT_EQ(build->mStartPoint, glm::vec3(40, 0, 0));
}

TEST_F(WorldBuildTest, SiteWaitsForTheCameraThenRunsItsFrontsCoupledToTheEnd) {
  Build* build = standardSite();
  target->setPosition({-5, 0, 0});
  world.frames(20, 0.1f);
  EXPECT_EQ(build->getStatus(), Build::kWaiting);
  EXPECT_EQ(build->buildPosition(), build->mStartPoint);
  EXPECT_EQ(events.counted, 0);
  target->setPosition({10.5f, 0, -0.5f});
  world.frames(1, 0.1f);
  ASSERT_EQ(build->getStatus(), Build::kClearing);

  float trainX = train->position().x;
  float frontBefore = build->mBuildPosition.x;
  int tracksBefore = 0;
  std::set<const GameObject*> released;
  while (build->getStatus() == Build::kClearing) {
    const float limitBefore = build->mOtherScript->mPositionX;
    const bool clearedBefore = build->mClearObstacleFinish;
    world.frames(1, 0.2f);  // one tick per frame
    const float front = build->mBuildPosition.x;
    // An obstacle goes only while the next unlaid track block is at most 3 units behind the front.
    if (front != frontBefore && tracksBefore < 8) {
      EXPECT_GE(build->mTracksTransform->child(static_cast<size_t>(tracksBefore))->position().x, frontBefore - 3.0f);
    }
    // A track block is laid only behind the clearing front, or once clearing is over.
    const int tracks = shownTracks(*build);
    if (tracks > tracksBefore && limitBefore != -1.0f) {
      EXPECT_LT(build->mTracksTransform->child(static_cast<size_t>(tracks - 1))->position().x, limitBefore);
    }
    // A hole is filled only behind the clearing front, or once clearing is over.
    for (const auto& block : region->find("Ground")->children())
      if (block->getComponent<DropScript>() && block->activeSelf() && released.insert(block.get()).second &&
          !clearedBefore && !build->mClearObstacleFinish) {
        EXPECT_LT(block->position().x, front);
      }
    // The train eases forward behind the tracks, never back and never past its stop.
    EXPECT_GE(train->position().x, trainX);
    EXPECT_LE(train->position().x, build->mTrainPosition.x);
    trainX = train->position().x;
    frontBefore = front;
    tracksBefore = tracks;
  }
  EXPECT_EQ(build->getStatus(), Build::kStation);
  EXPECT_EQ(CameraFlow::getStatus(), 2);
  EXPECT_TRUE(build->mStationTransform->activeSelf());
  EXPECT_EQ(shownTracks(*build), 8);
  EXPECT_EQ(releasedFills(), 4);
  EXPECT_TRUE(region->find("Obstacle")->childCount() == 0);
  EXPECT_EQ(events.goldTagged("clearObstacleItem"), 4);
  int smashes = 0;
  for (const auto& object : world.scene().root().children()) smashes += object->name() == "Sound:SmashHard";
  EXPECT_EQ(smashes, 4);

  ASSERT_GT(framesUntilStatus(*build, Build::kFinished, 0.1f), 0);
  world.frames(30, 0.1f);  // the last blocks land
  EXPECT_EQ(events.counted, 4 + 4 + 2 + 8);
  EXPECT_EQ(events.skipCounted, events.counted);
  EXPECT_EQ(events.goldTagged("DropScript"), 4 + 2);
  EXPECT_EQ(events.goldTagged("buildFinish"), 100);
  EXPECT_EQ(static_cast<int>(events.gold.size()), build->count());
  EXPECT_EQ(CameraFlow::mStationDistance, 0);
  EXPECT_FALSE(build->mRun);
  EXPECT_EQ(build->buildPosition(), train->position());
  EXPECT_NEAR(train->position().x, 13.5f, 1e-4f);
}

TEST_F(WorldBuildTest, ASiteWhoseRegionGoesFromUnderItPassesOverTheGoneBlocks) {
  Build* build = standardSite();
  world.frames(1, 0.2f);
  ASSERT_EQ(build->getStatus(), Build::kClearing);
  ASSERT_TRUE(framesUntil([&] { return events.goldTagged("clearObstacleItem") == 1; }));
  // The region leaves, at the end of this frame, with its remaining obstacles and holes; the site's queues
  // still name them.
  world.scene().destroy(region);
  region = nullptr;
  world.frames(1, 0.2f);
  const int cleared = events.goldTagged("clearObstacleItem");
  ASSERT_LT(cleared, 4);
  const int counted = events.counted;
  const int tracksLeft = 8 - shownTracks(*build);
  ASSERT_GT(framesUntilStatus(*build, Build::kStation, 0.2f), 0);
  // Only the site's own track blocks are left to count.
  EXPECT_EQ(events.goldTagged("clearObstacleItem"), cleared);
  EXPECT_EQ(events.counted, counted + tracksLeft);
  EXPECT_EQ(shownTracks(*build), 8);
}

TEST_F(WorldBuildTest, ObstaclesAreClearedBeforeTheFillThatLiesPastThem) {
  // The only hole lies at x = 9, behind the obstacle at x = 8 in clearing order.
  makeRegion({{9, 0}}, {}, {{8, 0, 0}});
  Build* build = makeSite(10);
  world.frames(1, 0.2f);
  ASSERT_EQ(build->getStatus(), Build::kClearing);
  bool obstacleGone = false;
  while (build->getStatus() == Build::kClearing) {
    world.frames(1, 0.2f);
    obstacleGone = obstacleGone || events.goldTagged("clearObstacleItem") == 1;
    if (releasedFills() > 0) {
      EXPECT_TRUE(obstacleGone);
      break;
    }
  }
}

struct PaceCase {
  const char* name;
  bool touch;
  bool speedUp;
  float frameSeconds;
  int frames;
  int tracks;
  int fills;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class WorldBuildPaceTest : public WorldBuildTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(WorldBuildPaceTest, TicksComeEveryIntervalAndCarryTheirBlocks) {
  // No obstacles: clearing ends on the first tick and nothing holds filling or track laying back, except
  // that the track layer's limit is first set after the first frame's laying. 13 cells lack ground: the
  // line's 11 holes and the station's 2 cells.
  makeRegion({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}}, {}, {});
  Build* build = makeSite(12);
  world.frames(1, 0.01f);
  ASSERT_EQ(build->getStatus(), Build::kClearing);
  Game::PLAYER_TOUCH = GetParam().touch;
  Game::SPEED_UP = GetParam().speedUp;
  world.frames(GetParam().frames, GetParam().frameSeconds);
  EXPECT_EQ(shownTracks(*build), GetParam().tracks);
  EXPECT_EQ(releasedFills(), GetParam().fills);
}

// 31 frames of 1/30 s hold 5 ticks of 0.2 s (10 of 0.1 s); 3 frames of 0.45 s hold 6, two in each frame,
// the first frame's second track block waiting for the limit.
INSTANTIATE_TEST_SUITE_P(Paces, WorldBuildPaceTest,
                         ::testing::Values(PaceCase{"Normal", false, false, 1.0f / 30.0f, 31, 5, 5},
                                           PaceCase{"SpeedUpFourFillsOneTrack", false, true, 1.0f / 30.0f, 31, 5, 13},
                                           PaceCase{"TouchTicksTwiceAsOften", true, false, 1.0f / 30.0f, 31, 10, 10},
                                           PaceCase{"LongFramesRunSeveralTicks", false, false, 0.45f, 3, 5, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompletionCase {
  const char* name;
  bool touch;
  bool speedUp;
  float wait;
};
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class WorldCompletionTest : public WorldBuildTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(WorldCompletionTest, HundredBonusEventsComeInOneFrameAfterTheWait) {
  Build* build = standardSite();
  ASSERT_GT(framesUntilStatus(*build, Build::kBeforeBonus, 0.05f), 0);
  Game::PLAYER_TOUCH = GetParam().touch;
  Game::SPEED_UP = GetParam().speedUp;
  int frames = 0;
  while (events.goldTagged("buildFinish") == 0 && frames < 200) {
    world.frames(1, 0.05f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.05f, GetParam().wait, 0.051f);
  EXPECT_EQ(events.goldTagged("buildFinish"), 100);
  for (const auto& [tag, at] : events.gold)
    if (tag == "buildFinish") {
      EXPECT_EQ(at, glm::vec3(13.5f, 0, 2));
    }
  EXPECT_EQ(build->getStatus(), Build::kAfterBonus);
  const int finishFrames = framesUntilStatus(*build, Build::kFinished, 0.05f);
  EXPECT_NEAR(finishFrames * 0.05f, GetParam().wait, 0.051f);
}

INSTANTIATE_TEST_SUITE_P(Waits, WorldCompletionTest,
                         ::testing::Values(CompletionCase{"Normal", false, false, 2.0f},
                                           CompletionCase{"SpeedUp", false, true, 1.0f},
                                           CompletionCase{"Touch", true, false, 1.0f},
                                           CompletionCase{"TouchAndSpeedUp", true, true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldBuildTest, StationClipPlayersRunOnlyFromTheCompletionOn) {
  makeRegion({}, {}, {});
  site = world.object("Build1-1");
  world.group("Tracks", world.object("Other", site), {{0, 0}});
  GameObject* station = world.object("Station", site);
  Animation* player = world.group("Layer1", station, {{0, 2}})->addComponent<Animation>();
  world.object("Layer2", station);  // without a player
  train = world.object("Train");
  target = world.object("CameraTarget");
  auto* build = site->addComponent<Build>();
  build->init(region, train, target);
  EXPECT_FALSE(player->enabled());
  ASSERT_GT(framesUntilStatus(*build, Build::kBeforeBonus, 0.1f), 0);
  EXPECT_FALSE(player->enabled());
  ASSERT_GT(framesUntilStatus(*build, Build::kAfterBonus, 0.1f), 0);
  EXPECT_TRUE(player->enabled());
}

TEST_F(WorldBuildTest, CatchUpStartsAtOnceWithoutWaitingForTheCamera) {
  Build* build = standardSite();
  target->setPosition({-50, 0, 0});
  Game::IsSkipBuild = true;
  world.frames(1, 1.0f / 30.0f);
  EXPECT_EQ(build->getStatus(), Build::kClearing);
  world.frames(3, 1.0f / 30.0f);
  // 100 steps of 0.2 s a frame finish this small site; train and camera target stand at the stop.
  EXPECT_EQ(build->getStatus(), Build::kFinished);
  EXPECT_EQ(events.goldTagged("buildFinish"), 100);
  EXPECT_EQ(train->position(), build->mTrainPosition);
  EXPECT_EQ(target->position(), build->mTrainPosition);
}

TEST_F(WorldBuildTest, CatchUpPassesBothCompletionWaitsInOneFrame) {
  Build* build = standardSite();
  ASSERT_GT(framesUntilStatus(*build, Build::kBeforeBonus, 0.1f), 0);
  Game::IsSkipBuild = true;
  world.frames(1, 1.0f / 30.0f);
  EXPECT_EQ(build->getStatus(), Build::kFinished);
  EXPECT_EQ(events.goldTagged("buildFinish"), 100);
}

TEST_F(WorldBuildTest, CatchUpStopsWhereItsAllowanceEnds) {
  Build* build = standardSite();
  int allowance = 5;
  Game::IsSkipBuild = true;
  Game::decreaseSkipBuildCount = [&] {
    if (--allowance <= 0) Game::IsSkipBuild = false;
  };
  world.frames(2, 1.0f / 30.0f);
  EXPECT_FALSE(Game::IsSkipBuild);
  // The tick that uses the allowance up still finishes its other fronts' blocks.
  EXPECT_GE(events.counted, 5);
  EXPECT_LE(events.counted, 7);
  EXPECT_EQ(build->getStatus(), Build::kClearing);
}

TEST_F(WorldBuildTest, PauseHoldsTheSiteButNotTheStartCheck) {
  Build* build = standardSite();
  Game::BUILD_PAUSE = true;
  world.frames(30, 0.1f);
  EXPECT_EQ(build->getStatus(), Build::kClearing);
  EXPECT_EQ(events.counted, 0);
  Game::BUILD_PAUSE = false;
  world.frames(2, 0.1f);
  EXPECT_GT(events.counted, 0);
}

TEST_F(WorldBuildTest, CameraSideViewStartsAWaitingSiteAtOnce) {
  Build* build = standardSite();
  target->setPosition({-50, 0, 0});
  world.frames(3, 0.1f);
  EXPECT_EQ(build->getStatus(), Build::kWaiting);
  CameraFlow::setStatus(4);
  world.frames(1, 0.1f);
  EXPECT_EQ(build->getStatus(), Build::kClearing);
}

TEST_F(WorldBuildTest, RestoredSiteShowsTheFinishedSiteAndStaysInert) {
  makeRegion({{3, 1}}, {}, {{2, 0, 0}, {9, 0, 0}});
  site = world.object("Build1-1");
  world.group("Tracks", world.object("Other", site), {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  world.group("Layer1", world.object("Station", site), {{1, 1}, {2, 1}});
  train = world.object("Train");
  target = world.object("CameraTarget");
  Game::Loading = true;
  auto* build = site->addComponent<Build>();
  build->initStatic(region, train, target);
  EXPECT_EQ(build->getStatus(), Build::kRestored);
  EXPECT_EQ(build->buildPosition(), glm::vec3(1.5f, 0, 0));
  world.frames(3, 0.1f);
  // The obstacle on the site is gone, the one beside it stays; the hole is filled at once.
  ASSERT_EQ(region->find("Obstacle")->childCount(), 1u);
  EXPECT_EQ(region->find("Obstacle")->child(0)->position().x, 9.0f);
  EXPECT_EQ(releasedFills(), 1);
  Game::Loading = false;
  Game::IsSkipBuild = true;
  world.frames(30, 0.1f);
  EXPECT_EQ(build->getStatus(), Build::kRestored);
  EXPECT_EQ(events.counted, 0);
  EXPECT_TRUE(events.gold.empty());
  EXPECT_TRUE(build->mStationTransform->activeSelf());
}

TEST_F(WorldBuildTest, SiteWithoutStationIsLeftUnbuiltAndReportsFinished) {
  makeRegion({}, {}, {});
  site = world.object("Build1-1");
  world.group("Tracks", world.object("Other", site), {{0, 0}});
  train = world.object("Train", nullptr, {2, 0, 0});
  target = world.object("CameraTarget");
  testing::internal::CaptureStdout();
  auto* build = site->addComponent<Build>();
  build->init(region, train, target);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Build: site Build1-1 lacks \"Station\""), std::string::npos) << log;
  EXPECT_TRUE(build->isFinish());
  EXPECT_EQ(build->count(), 100);
  EXPECT_EQ(build->buildPosition(), glm::vec3(2, 0, 0));
}
}  // namespace
