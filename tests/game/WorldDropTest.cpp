/*
 * Checks how a DropScript block falls, lands, reports and bounces, and how GroundFillQueue
 * prepares such blocks for cells without ground. A block falls from the drop height to its place,
 * reports gold to the listener on landing unless its callback is closed, and then bounces once.
 * The tests step the world in sixtieths of a second and turn frame counts into seconds. Shared
 * Game flags change the pace, freeze the block or put it down at once.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "WorldFixtures.h"
#include "world/DropScript.h"
#include "world/GroundFillQueue.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class WorldDropTest : public ::testing::Test {
 protected:
  // The position is where the block hangs and the distance how far below that it lands: {3, 10, 4}
  // with 10 lands at {3, 0, 4}. The distance is set before any frame runs.
  DropScript* dropAt(const glm::vec3& position, float distance) {
    GameObject* block = world.object("block", nullptr, position);
    auto* drop = block->addComponent<DropScript>();
    drop->setDistance(distance);
    return drop;
  }
  // Frames until the predicate holds, or -1 after 10 s.
  template <class Done>
  int framesUntil(Done done) {
    for (int frame = 1; frame <= 600; ++frame) {
      world.frames(1, kFrame);
      if (done()) return frame;
    }
    return -1;
  }
  WorldFixture world;
  // Members are initialised in declaration order and this one calls into world, so world has to
  // stay above it.
  WorldFixture::Events& events = world.listen();
};

struct FallCase {
  bool touch;
  float seconds;
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << (c.touch ? "touch" : "no touch") << ": " << c.seconds << " s"; }

class WorldFallTimeTest : public WorldDropTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(WorldFallTimeTest, BlockFallsFromTheDropHeightReportsOnceAndBouncesOnce) {
  Game::PLAYER_TOUCH = GetParam().touch;
  DropScript* drop = dropAt({3, 10, 4}, 10);
  const int fall = framesUntil([&] { return drop->isFinish(); });
  // Falling 10 units in 1 s is a speed of 10 units per second; a touch makes it 15, hence 10 / 15
  // = 2/3 s.
  EXPECT_NEAR(fall * kFrame, GetParam().seconds, kFrame);
  ASSERT_EQ(events.gold.size(), 1u);
  EXPECT_EQ(events.gold[0].first, "DropScript");
  EXPECT_EQ(events.gold[0].second, glm::vec3(3, 0, 4));
  // Up 0.25 and back at 3 units per second.
  const int bounce = framesUntil([&] { return drop->isReboundFinish(); });
  EXPECT_NEAR(bounce * kFrame, 0.5f / 3.0f, 2 * kFrame);
  EXPECT_EQ(drop->gameObject()->position(), glm::vec3(3, 0, 4));
  EXPECT_EQ(drop->mReboundCount, 1);
  world.frames(30, kFrame);
  EXPECT_EQ(events.gold.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Touch, WorldFallTimeTest, ::testing::Values(FallCase{false, 1.0f}, FallCase{true, 2.0f / 3.0f}));

TEST_F(WorldDropTest, BlockStartsAtTheDropHeightAndLandsItsDistanceBelowItsPlace) {
  // With distance 0 the given position is itself the place; the block still starts at height 10,
  // so it falls 8 units.
  DropScript* drop = dropAt({1, 2, 0}, 0);  // a station block stacked at height 2
  world.frames(1, kFrame);
  EXPECT_NEAR(drop->gameObject()->position().y, 10.0f - 10.0f * kFrame, 1e-4f);
  EXPECT_EQ(drop->mTargetPosition, glm::vec3(1, 2, 0));
  framesUntil([&] { return drop->isReboundFinish(); });
  EXPECT_EQ(drop->gameObject()->position(), glm::vec3(1, 2, 0));
}

TEST_F(WorldDropTest, TrackBlockWithClosedCallbackNeverPays) {
  DropScript* drop = dropAt({0, 10, 0}, 10);
  drop->closeCallback(true);
  // Waiting for the end of the bounce goes past the landing, the moment at which an open callback
  // would report.
  EXPECT_GT(framesUntil([&] { return drop->isReboundFinish(); }), 0);
  EXPECT_TRUE(events.gold.empty());
}

TEST_F(WorldDropTest, PauseFreezesTheBlockInTheAir) {
  DropScript* drop = dropAt({0, 10, 0}, 10);
  // After a quarter of a second the block has fallen 2.5 of its 10 units. The 2 s pause is longer
  // than a whole fall, so a block that kept moving would have landed.
  world.frames(15, kFrame);
  const float height = drop->gameObject()->position().y;
  Game::BUILD_PAUSE = true;
  world.frames(120, kFrame);
  EXPECT_EQ(drop->gameObject()->position().y, height);
  EXPECT_FALSE(drop->isFinish());
  Game::BUILD_PAUSE = false;
  EXPECT_GT(framesUntil([&] { return drop->isFinish(); }), 0);
  EXPECT_EQ(events.gold.size(), 1u);
}

TEST_F(WorldDropTest, LoadingPutsAFallingBlockOnItsPlaceAtOnceAndReportsItOnce) {
  DropScript* drop = dropAt({2, 10, 2}, 10);
  world.frames(10, kFrame);
  Game::Loading = true;
  world.frames(1, kFrame);
  EXPECT_TRUE(drop->isFinish());
  // Both flags are set after a single frame: loading skips the bounce as well as the rest of the
  // fall.
  EXPECT_TRUE(drop->isReboundFinish());
  EXPECT_EQ(drop->gameObject()->position(), glm::vec3(2, 0, 2));
  world.frames(10, kFrame);
  EXPECT_EQ(events.gold.size(), 1u);
}

TEST_F(WorldDropTest, HiddenBlockStartsFallingWhenFirstShown) {
  DropScript* drop = dropAt({0, 10, 0}, 10);
  drop->gameObject()->setActive(false);
  // These 1.5 s exceed the 1 s fall, so time counted while hidden would show; once active, the
  // block still needs the full second.
  world.frames(90, kFrame);
  EXPECT_FALSE(drop->isFinish());
  drop->gameObject()->setActive(true);
  EXPECT_NEAR(framesUntil([&] { return drop->isFinish(); }) * kFrame, 1.0f, kFrame);
}

struct LandingCase {
  const char* name;
  const char* dropTag;  // set by the fill queue: "water" or "ground"; empty for station and track blocks
  const char* blockTag;
  const char* parentTag;
  const char* sound;  // empty: the block lands silently
};
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class WorldLandingSoundTest : public WorldDropTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(WorldLandingSoundTest, LandingPlaysTheSoundItsTagsName) {
  const LandingCase& c = GetParam();
  GameObject* parent = world.object("holder");
  if (*c.parentTag) parent->setTag(c.parentTag);
  GameObject* block = world.object("block", parent, {0, 10, 0});
  if (*c.blockTag) block->setTag(c.blockTag);
  auto* drop = block->addComponent<DropScript>();
  drop->setDistance(10);
  if (*c.dropTag) drop->setTag(c.dropTag);
  ASSERT_GT(framesUntil([&] { return drop->isFinish(); }), 0);
  // A played sound appears as a scene-root object whose name starts with a 6-character prefix,
  // which is stripped here. Comparing whole lists also catches a second sound.
  std::vector<std::string> sounds;
  for (const auto& object : world.scene().root().children())
    if (object->name().rfind("Sound:", 0) == 0) sounds.push_back(object->name().substr(6));
  EXPECT_EQ(sounds, *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
}

// The water mark beats both tags; after it the block's own tag wins, and the parent's serves only
// as a fallback.
INSTANTIATE_TEST_SUITE_P(
    Tags, WorldLandingSoundTest,
    ::testing::Values(LandingCase{"WaterWhateverItsTag", "water", "BuildStone", "BuildWood", "SmashWater"},
                      LandingCase{"OwnTagFirst", "ground", "BuildStone", "BuildWood", "BuildStone"},
                      LandingCase{"ParentTagForAnUntaggedBlock", "", "", "BuildMetal", "BuildMetal"},
                      LandingCase{"UntaggedUnderUntaggedIsSilent", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldGroundFillTest, HolesGetHiddenFallingBlocksAndWaterCellsAreMarked) {
  WorldFixture world;
  GameObject* ground = world.group("Ground", nullptr, {{0, 0}, {2, 0}});
  ground->child(1)->translate({0, -0.5f, 0});  // ground at any height counts
  GameObject* water = world.group("water", nullptr, {{1, 0}, {2, 0}});
  GroundFillQueue queue;
  queue.init({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, ground, water);
  // The cells at x 0 and 2 have ground, so only 1 and 3 need blocks, although water also lies at
  // 2.
  ASSERT_EQ(queue.count(), 2);
  EXPECT_EQ(ground->childCount(), 4u);
  EXPECT_EQ(queue.nextPosition(), glm::vec3(1, 10, 0));
  GameObject* overWater = queue.next();
  GameObject* overHole = queue.next();
  EXPECT_EQ(queue.next(), nullptr);
  EXPECT_EQ(queue.nextPosition(), glm::vec3(0.0f));
  for (GameObject* block : {overWater, overHole}) {
    EXPECT_EQ(block->parent(), ground);
    EXPECT_FALSE(block->activeSelf());
    EXPECT_EQ(block->getComponent<DropScript>()->mDropDistance, 10.0f);
  }
  EXPECT_EQ(overWater->getComponent<DropScript>()->mTag, "water");
  EXPECT_EQ(overHole->getComponent<DropScript>()->mTag, "ground");
  EXPECT_EQ(overHole->position(), glm::vec3(3, 10, 0));
}

TEST(WorldGroundFillTest, OffGridGroundIsNotRecognisedAndNoWaterGroupMeansGround) {
  WorldFixture world;
  // Ground has to sit on the cell far more exactly than an obstacle does: 0.01 off already counts
  // as a hole, where the clearing queue accepts 0.05.
  GameObject* ground = world.group("Ground", nullptr, {{0.01f, 0}});
  GroundFillQueue queue;
  queue.init({{0, 0}}, ground, nullptr);
  ASSERT_EQ(queue.count(), 1);
  EXPECT_EQ(queue.next()->getComponent<DropScript>()->mTag, "ground");
}
}  // namespace
