#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "GameFixtures.h"
#include "core/Formula.h"
#include "core/Language.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "world/Build.h"
#include "world/BuildUtil.h"
#include "world/Region.h"
#include "world/Train.h"

namespace {
constexpr int kSiteGoldEvents =
    GameFixture::kSiteObstacles + GameFixture::kSiteFills + GameFixture::kSiteStationBlocks + 100;

std::string regionName(const Config::SceneData& scene) {
  return "Region" + std::to_string(scene.regionId) + "-" + std::to_string(scene.regionType);
}

class GameDriverTest : public ::testing::Test {
 protected:
  GameFixture fixture;
};

TEST_F(GameDriverTest, NewGameStartsWithTheFirstRegionsAndATrainOfTwoCabins) {
  Game& game = fixture.start();
  const Config::SceneData first = Config::getInstance().getScene(0);
  EXPECT_EQ(game.mRegionList, (std::deque<std::string>{"Region0-1", regionName(first)}));
  EXPECT_TRUE(game.mBuildList.empty());
  EXPECT_EQ(game.mRegionTransform->childCount(), 2u);
  // The second region starts one column after the first one's last ground column (13 + |-2| + 1).
  EXPECT_EQ(game.mRegionTransform->child(1)->position().x, 16.0f);
  EXPECT_EQ(Train::getInstance().mLastLocomotiveId, 1);
  EXPECT_TRUE(Game::Loading);
  EXPECT_EQ(game.mOfflineIncome, 0.0);
  EXPECT_FALSE(Game::IsSkipBuild);
  GameObject* loading = game.mCanvas->find("Loading");
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(loading->find("Text")->getComponent<Text>()->text(), Language::getInstance().getText(112));
  fixture.frames(5);
  EXPECT_EQ(Train::getInstance().mCabinList.size(), 2u);
  // With an empty queue the loading bar fills from 0 in one second.
  // Six frames, the first one's included.
  EXPECT_NEAR(loading->find("Fill")->getComponent<Image>()->fillAmount(), 6.0f / 30.0f, 1e-4f);
  EXPECT_TRUE(fixture.runUntil([&] { return !Game::Loading; }, 40));
  EXPECT_NEAR(Time::frameCount(), 31, 1);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(game.mCameraTargetTransform->position(), game.mTrainTransform->position());
  EXPECT_EQ(game.mTrainTransform->position(), glm::vec3(5, 0, 0));
}

TEST_F(GameDriverTest, SitePaysItsGoldInEqualSharesAndTheSceneSequenceAdvances) {
  Game& game = fixture.start();
  fixture.runUntil([] { return !Game::Loading; });
  ASSERT_TRUE(fixture.player().build(1));
  ASSERT_TRUE(fixture.player().build(1));
  const double goldBefore = fixture.player().mGold;
  const double siteGold = Formula::buildProducesGold(1, fixture.player().getBuildLevel(1), fixture.player().mBuildCount);
  fixture.frames(1);
  ASSERT_NE(game.mBuildScript, nullptr);
  EXPECT_TRUE(Game::IsBuilding);
  EXPECT_EQ(game.mNewBuildName, "Build1-" + std::to_string(Config::getInstance().getScene(0).buildType));
  EXPECT_EQ(game.mNewRegionName, regionName(Config::getInstance().getScene(1)));
  EXPECT_EQ(game.mMaxBuildCount, kSiteGoldEvents);
  EXPECT_DOUBLE_EQ(game.mBlockGold, siteGold / kSiteGoldEvents);
  EXPECT_EQ(fixture.player().mBuildCount, 1);
  EXPECT_EQ(CameraFlow::getStatus(), 1);
  EXPECT_NE(PrefStore::instance().get("GameBuildStartTime"), "0");

  std::vector<int> statuses;
  ASSERT_TRUE(fixture.runUntil([&] {
    if (!game.mBuildScript) return true;
    if (statuses.empty() || statuses.back() != game.mBuildScript->getStatus())
      statuses.push_back(game.mBuildScript->getStatus());
    if (game.mBuildScript->getStatus() == Build::kAfterBonus) {
      EXPECT_NEAR(game.mBlockGoldTotalPool, siteGold, 1e-9 * siteGold);
    }
    return false;
  }));
  EXPECT_EQ(statuses, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_NEAR(fixture.player().mGold - goldBefore, siteGold, 1e-9 * siteGold);
  EXPECT_EQ(game.mBuildCount, 0);
  EXPECT_EQ(game.mSceneIndex, 1);
  EXPECT_EQ(game.mBuildList, (std::deque<std::string>{game.mNewBuildName}));
  EXPECT_EQ(game.mRegionList.back(), game.mNewRegionName);
  EXPECT_EQ(PrefStore::instance().get("GameBuildStartTime"), "0");
  EXPECT_EQ(PrefStore::instance().get("GameSceneIndex"), "1");
  // The next site starts in the following frame, in the region appended with the first one.
  fixture.frames(1);
  ASSERT_NE(game.mBuildScript, nullptr);
  EXPECT_EQ(game.mNewBuildName, "Build1-" + std::to_string(Config::getInstance().getScene(1).buildType));
}

TEST_F(GameDriverTest, TenthSiteIsAFreeBuildingThatPausesConstructionOnce) {
  Game& game = fixture.start();
  for (int i = 0; i < 5; ++i) fixture.player().build(1);
  for (int site = 1; site <= 9; ++site) {
    ASSERT_TRUE(fixture.finishSite()) << site;
    fixture.player().build(1);
  }
  EXPECT_EQ(fixture.player().getBuildQueue().front(), 0);
  fixture.frames(1);
  ASSERT_NE(game.mBuildScript, nullptr);
  EXPECT_EQ(game.mNewBuildName.rfind("Build0-", 0), 0u) << game.mNewBuildName;
  const int32_t freeId = fixture.player().getFreeBuildId();
  const double siteGold = Formula::buildProducesGold(freeId, fixture.player().getBuildLevel(freeId), 9);
  EXPECT_DOUBLE_EQ(game.mBlockGold * static_cast<double>(game.mMaxBuildCount), siteGold);
  EXPECT_EQ(fixture.player().mBuildCount, 10);
  ASSERT_TRUE(fixture.runUntil([&] { return !game.mBuildScript; }));
  EXPECT_TRUE(Game::BUILD_PAUSE);  // on in the finishing frame
  fixture.frames(1);
  EXPECT_FALSE(Game::BUILD_PAUSE);  // no gift offer holds it
  EXPECT_NE(fixture.player().getBuildQueue().front(), 0);
}

TEST_F(GameDriverTest, TrainGrowsWithEachNewKindAndTheCameraRestsWhenTheQueueEnds) {
  Game& game = fixture.start();
  fixture.player().build(1);
  ASSERT_TRUE(fixture.finishSite());
  // Resource 1 yields enough for kind 2, whose order unlocks resource 2: locomotive 2 and cabin 2.
  EXPECT_EQ(CameraFlow::getStatus(), -1);
  ASSERT_TRUE(fixture.player().build(2));
  ASSERT_TRUE(fixture.finishSite());
  EXPECT_EQ(Train::getInstance().mLastLocomotiveId, 2);
  fixture.frames(120);
  EXPECT_EQ(Train::getInstance().mCabinList.size(), 3u);
  EXPECT_EQ(game.mTrainTransform->position().x, game.mCameraTargetMovePosition.x);
}

TEST_F(GameDriverTest, GoldPopUpsComeOncePerBatch) {
  Game& game = fixture.start();
  fixture.runUntil([] { return !Game::Loading; });
  fixture.player().build(1);
  ASSERT_TRUE(fixture.runUntil([&] { return game.mBuildScript && game.mBuildScript->getStatus() == Build::kClearing; }));
  std::vector<Game::GoldPopup> popups;
  Game::setGoldPopupView([&](const Game::GoldPopup& popup) { popups.push_back(popup); });
  Game::PLAYER_TOUCH = true;
  Game::SPEED_UP = true;
  const double goldBefore = fixture.player().mGold;
  for (int i = 0; i < 24; ++i) game.onBlockBuildFinishEvent("clearObstacleItem", {4, 0, 1});
  EXPECT_NEAR(fixture.player().mGold - goldBefore, 24 * game.mBlockGold, 1e-9);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].text, Util::formatNumber(12 * game.mBlockGold, Game::HASHTAG));
  EXPECT_EQ(popups[0].endPosition, glm::vec3(3.5f, 0, 0.5f));
  popups.clear();
  for (int i = 0; i < 100; ++i) game.onBlockBuildFinishEvent("buildFinish", {10, 0, 2});
  ASSERT_EQ(popups.size(), 100u);
  for (const auto& popup : popups) {
    EXPECT_FALSE(popup.text.has_value());
    EXPECT_GE(popup.endPosition.x, 5.0f);
    EXPECT_LE(popup.endPosition.x, 14.9f + 1e-4f);
    EXPECT_GE(popup.endPosition.z, -1.0f);
    EXPECT_LE(popup.endPosition.z, 4.9f + 1e-4f);
  }
  // Loading pays without pop-ups.
  popups.clear();
  Game::Loading = true;
  game.onBlockBuildFinishEvent("DropScript", {4, 0, 1});
  EXPECT_TRUE(popups.empty());
  Game::setGoldPopupView(nullptr);
}

TEST_F(GameDriverTest, TouchHeldOnTheWorldForATenthOfASecondSpeedsTheSiteUp) {
  fixture.start();
  fixture.runUntil([] { return !Game::Loading; });
  Input::setPointer(true, {100, 100});
  fixture.frames(2);
  EXPECT_FALSE(Game::PLAYER_TOUCH);
  fixture.frames(2);
  EXPECT_TRUE(Game::PLAYER_TOUCH);
  Input::setPointer(false, {100, 100});
  fixture.frames(1);
  EXPECT_FALSE(Game::PLAYER_TOUCH);
  EXPECT_EQ(fixture.game().mTouctTimer, 0.0f);
}

TEST_F(GameDriverTest, ClearRegionKeepsWhatIsExactlyHundredAway) {
  Game& game = fixture.start();
  const float newest = game.mNewRegionTransform->position().x;
  GameObject* atHundred = fixture.world().object("near", game.mRegionTransform, {newest - 100.0f, 0, 0});
  GameObject* beyond = fixture.world().object("far", game.mRegionTransform, {newest - 100.5f, 0, 0});
  GameObject* ahead = fixture.world().object("ahead", game.mRegionTransform, {newest + 100.5f, 0, 0});
  game.clearRegion();
  EXPECT_FALSE(atHundred->isDestroyed());
  EXPECT_TRUE(beyond->isDestroyed());
  EXPECT_TRUE(ahead->isDestroyed());
}

// Without the first region's template the chain begins with the scene's region at the origin; one whose
// ground begins at x 0 puts the first site's start point on the origin itself. The camera target, which
// stands by the train, is pulled there, and the site starts.
TEST_F(GameDriverTest, ASiteWhoseStartPointIsTheOriginStartsOnceTheCameraTargetIsThere) {
  ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  const auto& paths = ResourcesTools::prefabPaths();
  std::filesystem::remove(fixture.assetDir() / (paths.at("Region0-1") + ".json"));
  const auto sceneRegion = fixture.assetDir() / (paths.at(regionName(Config::getInstance().getScene(0))) + ".json");
  nlohmann::json region = nlohmann::json::parse(std::ifstream(sceneRegion));
  for (auto& group : region["children"])
    for (auto& block : group["children"]) block["position"][0] = block["position"][0].get<float>() + 2.0f;
  std::ofstream(sceneRegion) << region.dump();

  Game& game = fixture.start();
  ASSERT_TRUE(fixture.runUntil([] { return !Game::Loading; }));
  ASSERT_EQ(game.mRegionTransform->childCount(), 1u);
  ASSERT_TRUE(fixture.player().build(1));
  fixture.frames(1);
  ASSERT_NE(game.mBuildScript, nullptr);
  ASSERT_EQ(game.mBuildScript->mStartPoint, glm::vec3(0.0f));
  EXPECT_TRUE(fixture.runUntil([&] { return game.mBuildScript->getStatus() != Build::kWaiting; }, 300));
  EXPECT_LE(std::abs(game.mCameraTargetTransform->position().x), 1.0f);
  EXPECT_TRUE(fixture.finishSite());
}

TEST_F(GameDriverTest, OldRegionsAreDestroyedAsTheChainGrows) {
  Game& game = fixture.start();
  for (int i = 0; i < 5; ++i) fixture.player().build(1);
  std::vector<size_t> liveObjects;
  for (int site = 0; site < 16; ++site) {
    ASSERT_TRUE(fixture.finishSite());
    if (fixture.player().getBuildQueue().size() < 5) fixture.player().build(1);
    liveObjects.push_back(fixture.world().scene().liveObjectCount());
    // What stands lies within reach of the newest region (one region length of slack until the next clear).
    for (const auto& child : game.mRegionTransform->children())
      EXPECT_LE(std::abs(child->position().x - game.mNewRegionTransform->position().x), 100.0f + 16.0f);
  }
  // Once the chain is longer than the 100 units kept, the world stops growing.
  const size_t middle = *std::max_element(liveObjects.begin() + 6, liveObjects.begin() + 11);
  const size_t late = *std::max_element(liveObjects.begin() + 11, liveObjects.end());
  EXPECT_LE(late, middle);
  EXPECT_GT(liveObjects[5], liveObjects[0]);
}
}  // namespace

namespace {
TEST(GameSettingsTest, VibrationSettingsAreReadAtStart) {
  struct Case {
    const char* vibrateOn;  // null: absent
    const char* buildVibrateOn;
    bool vibrate, buildVibrate;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, true},
      {nullptr, "false", true, false},  // switched off by a slow frame rate: stays off
      {"true", "false", true, false},
      {"false", nullptr, false, false},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    if (c.vibrateOn) PrefStore::instance().set("VibrateOn", c.vibrateOn);
    if (c.buildVibrateOn) PrefStore::instance().set("BuildVibrateOn", c.buildVibrateOn);
    fixture.start();
    const std::string name = std::string(c.vibrateOn ? c.vibrateOn : "-") + "/" + (c.buildVibrateOn ? c.buildVibrateOn : "-");
    EXPECT_EQ(Game::VIBRATE, c.vibrate) << name;
    EXPECT_EQ(Game::BUILD_VIBRATE, c.buildVibrate) << name;
  }
}
}  // namespace
