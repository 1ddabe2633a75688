/*
 * Checks the train's locomotive and cabins: where they stand, when they are replaced and how
 * queued cabins join. SetUp points Resources at a temporary folder of tiny templates and gives the
 * Train singleton a root object at x = 20. Tests then queue parts with switchLocomotive and
 * addCabin, and the update helper advances time and the train together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "WorldFixtures.h"
#include "core/ResourcesTools.h"
#include "engine/Resources.h"
#include "world/Train.h"

namespace {
class WorldTrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Resources::root();
    TestSupport::copyCatalogue(assets.path());
    Resources::setRoot(assets.path().string());
    // The cache may still hold templates loaded from the previous root, so it is cleared after the
    // switch here and again in TearDown.
    ResourcesTools::clearCache();
    for (const char* part : {"Locomotive1", "Locomotive2", "Cabin0", "Cabin1", "Cabin2", "Cabin3", "Cabin4"}) {
      std::filesystem::create_directories(assets.path() / "Prefabs/Train");
      // The temporary stream closes at the end of the statement, so the template is fully written
      // before a test loads it.
      std::ofstream(assets.path() / "Prefabs/Train" / (std::string(part) + ".json"))
          << R"({"name": ")" << part << R"(", "children": [{"name": "body"}]})";
    }
    root = world.object("Train", nullptr, {20, 0, 0});
    train.setTransform(root);
  }
  void TearDown() override {
    // The train is a singleton and outlives the scene, so it must let go of the root before world
    // is destroyed. TearDown runs before the members are.
    train.setTransform(nullptr);
    ResourcesTools::clearCache();
    Resources::setRoot(previousRoot);
  }
  void update(int frames, float seconds = 0.1f) {
    for (int i = 0; i < frames; ++i) {
      // Time moves on first, so that train.update() sees the length of this frame.
      world.frames(1, seconds);
      train.update();
    }
  }
  float cabinX(size_t i) const { return train.mCabinList[i]->position().x; }

  TestSupport::TempDir assets;
  std::string previousRoot;
  WorldFixture world;
  Train& train = Train::getInstance();
  GameObject* root = nullptr;
};

TEST_F(WorldTrainTest, LocomotiveStandsThreeUnitsBehindTheRootAndIsOnlyReplacedOnANewId) {
  train.switchLocomotive(1);
  ASSERT_NE(train.mLocomotive, nullptr);
  EXPECT_EQ(train.mLocomotive->name(), "Locomotive1");
  // The root stands at x = 20, and 20 - 3 = 17.
  EXPECT_EQ(train.mLocomotive->position(), glm::vec3(17, 0, 0));
  GameObject* first = train.mLocomotive;
  train.switchLocomotive(1);
  EXPECT_EQ(train.mLocomotive, first);
  EXPECT_FALSE(first->isDestroyed());
  train.switchLocomotive(2);
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_EQ(train.mLocomotive->name(), "Locomotive2");
  EXPECT_EQ(train.mLastLocomotiveId, 2);
}

TEST_F(WorldTrainTest, NewCabinAppearsBehindTheLocomotiveAfterTheOthersSlideBack) {
  train.switchLocomotive(1);
  train.addCabin(0);
  update(1);
  ASSERT_EQ(train.mCabinList.size(), 1u);
  EXPECT_EQ(train.mCabinList[0]->name(), "Cabin0");
  EXPECT_FLOAT_EQ(cabinX(0), 16.0f);
  train.addCabin(1);
  // 1.1 units back at 1 unit per second, then the new cabin in the first frame without movement.
  update(11);
  EXPECT_EQ(train.mCabinList.size(), 1u);
  EXPECT_NEAR(cabinX(0), 14.9f, 1e-4f);
  EXPECT_TRUE(train.mMove);
  update(1);
  ASSERT_EQ(train.mCabinList.size(), 2u);
  EXPECT_FLOAT_EQ(cabinX(1), 16.0f);
  EXPECT_NEAR(cabinX(0), 14.9f, 1e-4f);
}

TEST_F(WorldTrainTest, AnIdEqualToTheOneQueuedLastIsIgnored) {
  train.addCabin(3);
  train.addCabin(3);
  EXPECT_EQ(train.mQueue.size(), 1u);
  // The comparison is with the last queued id alone, so 3 is accepted again once 4 has come
  // between.
  train.addCabin(4);
  train.addCabin(3);
  EXPECT_EQ(train.mQueue.size(), 3u);
}

TEST_F(WorldTrainTest, WhileLoadingQueuedCabinsJumpIntoPlaceOnePerFrame) {
  train.switchLocomotive(1);
  Game::Loading = true;
  for (int id = 0; id < 3; ++id) train.addCabin(id);
  update(3);
  ASSERT_EQ(train.mCabinList.size(), 3u);
  update(1);
  // The newest cabin stands 1 unit behind the locomotive and each older one 1.1 further: 17 - 1 =
  // 16, then 14.9, then 13.8.
  EXPECT_NEAR(cabinX(0), 17 - 3.2f, 1e-4f);
  EXPECT_NEAR(cabinX(1), 17 - 2.1f, 1e-4f);
  EXPECT_NEAR(cabinX(2), 17 - 1.0f, 1e-4f);
}

TEST_F(WorldTrainTest, CabinsSettleFarDownTheLine) {
  // Far from the origin a world position no longer holds the precision that "at its goal" needs.
  root->setPosition({61234.37f, 0, 0});
  train.switchLocomotive(1);
  for (int id = 0; id < 4; ++id) train.addCabin(id);
  // Near 61234 neighbouring floats are 1/256, about 0.004, apart. The first cabin takes one frame
  // and the other three 11 frames of sliding plus one to appear, 37 in all, so 80 leaves ample
  // room.
  update(80);
  EXPECT_EQ(train.mCabinList.size(), 4u);
  EXPECT_TRUE(train.mQueue.empty());
}

TEST_F(WorldTrainTest, PartsFollowTheRootAndMissingTemplatesAddNothing) {
  train.switchLocomotive(1);
  train.addCabin(9);  // no template "Cabin9" here
  update(1);
  EXPECT_TRUE(train.mCabinList.empty());
  root->translate({5, 0, 0});
  // No update runs after the root has moved: the locomotive goes along with it, from 17 to 22.
  EXPECT_EQ(train.mLocomotive->position(), glm::vec3(22, 0, 0));
}
}  // namespace
