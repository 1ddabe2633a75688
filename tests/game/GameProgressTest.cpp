#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "GameFixtures.h"
#include "core/Formula.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "world/Build.h"

namespace {
class GameProgressTest : public ::testing::Test {
 protected:
  std::string pref(const char* key) { return PrefStore::instance().get(key); }
  // Runs the first site of kind 1, after the loading screen, until at least `blocks` of its blocks are
  // placed, then saves as the main screen does.
  Game& saveMidSite(int blocks) {
    Game& game = fixture.start();
    fixture.player().build(1);
    EXPECT_TRUE(fixture.runUntil([&] { return !Game::Loading && game.mBuildCount >= blocks; }));
    game.save();
    return game;
  }
  GameFixture fixture;
};

TEST_F(GameProgressTest, SaveWritesTheGameKeysAndThePlayersTogether) {
  Game& game = saveMidSite(20);
  EXPECT_EQ(pref("GameRegionList"), "Region0-1," + game.mRegionList.back());
  EXPECT_EQ(pref("GameBuildList"), "");
  EXPECT_EQ(pref("GameSceneIndex"), "0");
  // With blocks placed, the restart counts the time away from this save.
  EXPECT_EQ(pref("GameBuildStartTime"), std::to_string(Util::timestamp()));
  EXPECT_EQ(pref("GameBuildCount"), std::to_string(game.mBuildCount));
  EXPECT_EQ(Util::parseDouble(pref("GameBlockGoldTotalPool")), game.mBlockGoldTotalPool);
  EXPECT_EQ(pref("GameOfflineIncomeIndex"), "-1");
  EXPECT_EQ(pref("GameSaveTime"), std::to_string(Util::timestamp()));
  EXPECT_EQ(pref("PlayerBuildQueue"), "1");
}

TEST_F(GameProgressTest, NothingIsSavedWhileLoading) {
  Game& game = fixture.start();
  ASSERT_TRUE(Game::Loading);
  PrefStore::instance().deleteAll();
  game.save();
  EXPECT_TRUE(PrefStore::instance().all().empty());
}

TEST_F(GameProgressTest, ListsStayBoundedAndKeepTheNewestNames) {
  Game& game = fixture.start();
  for (const char* name : {"Region1-1", "Region1-2", "Region1-3"}) game.setRegionList(name);
  game.setBuildList("Build1-1");
  game.setBuildList("Build2-3");
  EXPECT_EQ(game.mRegionList, (std::deque<std::string>{"Region1-2", "Region1-3"}));
  EXPECT_EQ(game.mBuildList, (std::deque<std::string>{"Build2-3"}));
}

TEST_F(GameProgressTest, RestartTenMinutesLaterReplaysTheTimeAwayAndTakesTheSitesGoldBackOnce) {
  Game& before = saveMidSite(20);
  const int64_t placed = before.mBuildCount;
  const double paidBeforeKill = before.mBlockGoldTotalPool;
  const double goldAtSave = fixture.player().mGold;
  ASSERT_GT(paidBeforeKill, 0.0);
  const int32_t sitesStarted = fixture.player().mBuildCount;
  const double siteGold = Formula::buildProducesGold(1, 1, sitesStarted - 1);
  fixture.frames(15);  // played on after the save: lost with the kill

  Game& game = fixture.restart(600);
  const double usedBuildTime = static_cast<float>(placed) * 0.2f;
  EXPECT_EQ(game.mLastBuildTimer, usedBuildTime);
  EXPECT_DOUBLE_EQ(game.mOfflineIncome, Formula::offlineBuildIncome(1, 1, sitesStarted, usedBuildTime));
  EXPECT_EQ(game.mTempOfflineIncomeIndex, 0);
  EXPECT_TRUE(Game::Loading);
  // The first frame has restarted the site and taken back what it had paid.
  EXPECT_EQ(fixture.player().mGold, goldAtSave - paidBeforeKill);
  EXPECT_EQ(game.mLastBlockGoldTotalPool, 0.0);
  EXPECT_LE(game.mSkipBuildCount, placed + 3000);
  EXPECT_GT(game.mSkipBuildCount, 3000 - 200);

  // The catch-up rebuilds the site within the loading screen, without counting it a second time.
  ASSERT_TRUE(fixture.runUntil([&] { return !Game::Loading; }, 200));
  EXPECT_FALSE(Game::IsSkipBuild);
  EXPECT_EQ(fixture.player().mBuildCount, sitesStarted);
  EXPECT_EQ(game.mMaxLoadingFillAmount, 0);
  EXPECT_TRUE(fixture.player().getBuildQueue().empty());
  EXPECT_NEAR(fixture.player().mGold, goldAtSave - paidBeforeKill + siteGold, 1e-9 * siteGold);
  // The finished site's resources are offered again by the offline dialog.
  ASSERT_EQ(game.mOfflineResources.size(), 1u);
  EXPECT_EQ(game.mOfflineResources[0].first, 1);
  EXPECT_GT(game.mOfflineResources[0].second, 0);
  EXPECT_EQ(game.mLastBlockGoldTotalPool, 0.0);
}

TEST_F(GameProgressTest, RestartRebuildsTheVisibleRegionsWithTheLastFinishedSite) {
  Game& before = fixture.start();
  fixture.player().build(1);
  fixture.player().build(1);
  ASSERT_TRUE(fixture.finishSite());
  const std::deque<std::string> regions = before.mRegionList;
  const std::deque<std::string> builds = before.mBuildList;
  fixture.frames(1);
  ASSERT_NE(before.mBuildScript, nullptr);

  Game& game = fixture.restart(5);
  EXPECT_EQ(game.mRegionList, regions);
  EXPECT_EQ(game.mBuildList, builds);
  // The older region carries the finished site, the newer one the site that restarts.
  ASSERT_GE(game.mRegionTransform->childCount(), 3u);
  const Build* finished = game.mRegionTransform->child(1)->getComponent<Build>();
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->getStatus(), Build::kRestored);
  EXPECT_EQ(game.mRegionTransform->child(1)->name(), builds.front());
  // Its obstacles are cleared away and the train stands at its stop; the next site starts in the newer region.
  fixture.frames(1);
  EXPECT_EQ(game.mRegionTransform->child(0)->find("Obstacle")->childCount(), 1u);
  ASSERT_NE(game.mBuildScript, nullptr);
  EXPECT_EQ(game.mBuildScript->gameObject()->position().x, game.mRegionTransform->child(2)->position().x - 1.0f);
}

TEST_F(GameProgressTest, RestartTwoDaysLaterCatchesUpOneDayAtMost) {
  const int64_t placed = saveMidSite(5).mBuildCount;
  testing::internal::CaptureStdout();
  Game& game = fixture.restart(2 * 86400);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.mBuildStartTime, Util::timestamp() - 86400);
  EXPECT_NE(log.find("Time Count:432000 Build Count:" + std::to_string(placed)), std::string::npos) << log;
}

TEST(GameCatchUpCountTest, TenMinutesAfterFortyBlocks) {
  // The start-up's numbers for the restart 10 minutes after a save with 40 blocks placed.
  GameFixture fixture;
  PrefStore& store = PrefStore::instance();
  store.set("GameBuildCount", "40");
  store.set("GameBuildStartTime", std::to_string(GameFixture::kStartClock - 600));
  store.set("PlayerBuildQueue", "1");
  testing::internal::CaptureStdout();
  Game& game = fixture.start();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Time Count:3000 Build Count:40"), std::string::npos) << log;
  EXPECT_NE(log.find("mLastBuildTimer:8"), std::string::npos);
  EXPECT_EQ(game.mLastBuildTimer, 8.0);
  EXPECT_EQ(game.mSkipBuildCount, 3040);
  EXPECT_TRUE(Game::IsSkipBuild);
}

TEST_F(GameProgressTest, SaveBetweenSitesKeepsNoStartTime) {
  Game& game = fixture.start();
  fixture.player().build(1);
  ASSERT_TRUE(fixture.finishSite());
  game.save();
  EXPECT_EQ(pref("GameBuildStartTime"), "0");
  EXPECT_EQ(pref("GameBuildCount"), "0");
  fixture.restart(3600);
  EXPECT_FALSE(Game::IsSkipBuild);
  EXPECT_EQ(fixture.game().mSkipBuildCount, 0);
}

TEST_F(GameProgressTest, ClockSetBackwardsEndsTheCatchUpWithTheFirstBlock) {
  saveMidSite(10);
  Game& game = fixture.restart(-3600);
  EXPECT_LT(game.mSkipBuildCount, 0);
  EXPECT_TRUE(Game::IsSkipBuild);
  ASSERT_TRUE(fixture.runUntil([&] { return game.mBuildCount > 0; }, 10));
  EXPECT_FALSE(Game::IsSkipBuild);
  EXPECT_LE(game.mBuildCount, 3);
}

TEST_F(GameProgressTest, OfflineIncomePaysEachQueuedBuildingOnceWithTheFreeOneAsTheHighestKind) {
  PrefStore& store = PrefStore::instance();
  store.set("PlayerResources", "0,0,0,-1,-1,-1,-1,-1,-1,-1");
  store.set("PlayerBuild", "0,0,1,0,0");
  store.set("PlayerBuildCount", "1");
  store.set("PlayerBuildQueue", "3,0,2");
  store.set("GameOfflineIncomeIndex", "0");
  store.set("GameBuildStartTime", std::to_string(GameFixture::kStartClock));
  testing::internal::CaptureStdout();
  Game& game = fixture.start();
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(fixture.player().getFreeBuildId(), 4);
  EXPECT_EQ(log.find("offline income queue:0"), std::string::npos);
  EXPECT_NE(log.find("offline income queue:1 / 4"), std::string::npos) << log;
  EXPECT_NE(log.find("offline income queue:2 / 2"), std::string::npos);
  EXPECT_EQ(game.mTempOfflineIncomeIndex, 2);
  EXPECT_DOUBLE_EQ(game.mOfflineIncome,
                   Formula::offlineBuildIncome(4, 1, 1, 0.0) + Formula::offlineBuildIncome(2, 1, 1, 0.0));
  // The head, kind 3, was under construction at shutdown and counted then; its restart counts nothing.
  ASSERT_NE(game.mBuildScript, nullptr);
  EXPECT_EQ(game.mOfflineBuildId, -1);
  EXPECT_EQ(fixture.player().mBuildCount, 1);
  // A save that named no region gets a fresh chain.
  EXPECT_EQ(game.mRegionList.front(), "Region0-1");
}

TEST_F(GameProgressTest, ASiteStartedBehindTheLoadingScreenSurvivesAKillAfterIt) {
  Game& game = fixture.start();
  ASSERT_TRUE(Game::Loading);
  fixture.player().build(1);
  fixture.frames(1);
  ASSERT_NE(game.mBuildScript, nullptr);
  ASSERT_TRUE(Game::Loading);
  ASSERT_TRUE(fixture.runUntil([] { return !Game::Loading; }, 60));
  ASSERT_NE(game.mBuildScript, nullptr);
  EXPECT_EQ(pref("PlayerBuildQueue"), "1");
  EXPECT_EQ(pref("PlayerBuildCount"), "1");

  Game& restarted = fixture.restart(1);
  EXPECT_EQ(fixture.player().getBuildQueue(), (std::vector<int32_t>{1}));
  ASSERT_TRUE(fixture.runUntil([&] { return !restarted.mBuildScript && fixture.player().getBuildQueue().empty(); }));
  EXPECT_EQ(fixture.player().mBuildCount, 1);
}

TEST_F(GameProgressTest, GoldTheSiteHadPaidAndThePlayerSpentIsNotTakenBackBelowZero) {
  Game& game = fixture.start();
  Player& player = fixture.player();
  player.build(1);
  // The completion events have paid the site's gold; the site has not yet finished.
  ASSERT_TRUE(fixture.runUntil([&] { return game.mBuildScript && game.mBuildScript->getStatus() == Build::kAfterBonus; }));
  const double paid = game.mBlockGoldTotalPool;
  // The site's gold buys an upgrade, saved as the main screen's quick upgrade does.
  ASSERT_TRUE(player.upgradeBuild(1)) << "gold " << player.mGold << ", price " << player.getUpgradePrice(1);
  ASSERT_LT(player.mGold, paid);
  game.save();

  fixture.restart(600);
  EXPECT_EQ(player.mGold, 0.0);
  ASSERT_TRUE(fixture.runUntil([] { return !Game::Loading; }, 200));
  EXPECT_GE(*Util::parseDouble(pref("PlayerGold")), 0.0);
  EXPECT_GE(player.mGold, 0.0);
}

TEST(GameLoadRangeTest, StoredValuesOutsideTheirRangeAreLoggedAndKeepTheirDefaults) {
  // A restart ten minutes after a save with 40 blocks of a kind-1 site placed, one stored value damaged.
  struct Case {
    const char* key;
    const char* value;
    std::function<bool(const Game&, const Player&)> kept;
  };
  const Case cases[] = {
      {"GameBuildCount", "-1000", [](const Game& g, const Player&) { return g.mLastBuildTimer == 0.0 && g.mSkipBuildCount == 3000; }},
      {"GameBuildStartTime", "-9223372036854775808", [](const Game& g, const Player&) { return !Game::IsSkipBuild && g.mSkipBuildCount == 0; }},
      {"GameBuildStartTime", "9223372036854775807", [](const Game& g, const Player&) { return !Game::IsSkipBuild && g.mSkipBuildCount == 0; }},
      {"GameBlockGoldTotalPool", "1e308", [](const Game& g, const Player& p) { return g.mLastBlockGoldTotalPool == 0.0 && p.mGold == 500.0; }},
      {"GameBlockGoldTotalPool", "-50", [](const Game& g, const Player& p) { return g.mLastBlockGoldTotalPool == 0.0 && p.mGold == 500.0; }},
      {"GameOfflineIncomeIndex", "-1000", [](const Game& g, const Player&) { return g.mOfflineIncomeIndex == -1; }},
      {"GameOfflineIncomeIndex", "7", [](const Game& g, const Player&) { return g.mOfflineIncomeIndex == -1 && g.mOfflineIncome > 0.0; }},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    PrefStore& store = PrefStore::instance();
    store.set("GameBuildCount", "40");
    store.set("GameBuildStartTime", std::to_string(GameFixture::kStartClock - 600));
    store.set("PlayerBuildQueue", "1");
    store.set("PlayerGold", "500");
    store.set(c.key, c.value);
    testing::internal::CaptureStdout();
    Game& game = fixture.start();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(c.kept(game, fixture.player())) << c.key << "=" << c.value;
    EXPECT_NE(log.find(std::string("Game load: ") + c.key), std::string::npos) << c.key << "=" << c.value;
  }
}

TEST(GameLoadRangeTest, ACatchUpAcrossAnyClockJumpEndsWithinTheLoadingScreen) {
  for (const int64_t now : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    GameFixture fixture;
    PrefStore::instance().set("GameBuildCount", "40");
    PrefStore::instance().set("GameBuildStartTime", std::to_string(GameFixture::kStartClock));
    PrefStore::instance().set("PlayerBuildQueue", "1");
    LocalClock::set(now);
    Game& game = fixture.start();
    // At most a day of 0.2 s steps either way.
    EXPECT_LE(std::abs(game.mSkipBuildCount - 40), 432000) << now;
    EXPECT_TRUE(fixture.runUntil([] { return !Game::Loading; }, 1000)) << now;
  }
}

TEST_F(GameProgressTest, DamagedGameKeysAreLoggedAndLeaveTheirDefaults) {
  PrefStore& store = PrefStore::instance();
  store.set("GameSceneIndex", "abc");
  store.set("GameBuildCount", "12x");
  store.set("GameRegionList", "Region9-9,Region1-1");
  testing::internal::CaptureStdout();
  Game& game = fixture.start();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Game load: GameSceneIndex holds \"abc\", not a number; it is ignored"), std::string::npos);
  EXPECT_NE(log.find("Game load: GameBuildCount holds \"12x\", not a number; it is ignored"), std::string::npos);
  EXPECT_NE(log.find("Game: no region template \"Region9-9\""), std::string::npos);
  EXPECT_EQ(game.mSceneIndex, 0);
  // The broken chain is replaced by the one a new game shows at scene step 0.
  EXPECT_EQ(game.mRegionList, (std::deque<std::string>{"Region0-1", "Region1-1"}));
  ASSERT_EQ(game.mRegionTransform->childCount(), 2u);
  EXPECT_EQ(game.mRegionTransform->child(0)->name(), "Region0-1");
  EXPECT_EQ(game.mRegionTransform->child(1)->name(), "Region1-1");
}
}  // namespace

namespace {
// A save after one finished site whose older region names a template that no longer exists, with one
// building queued; with and without a start time for it.
class BrokenRegionChainTest : public ::testing::TestWithParam<bool> {
 protected:
  GameFixture fixture;
};

TEST_P(BrokenRegionChainTest, RestoreHealsTheChainAndBuildsTheQueue) {
  Game& before = fixture.start();
  fixture.player().build(1);
  ASSERT_TRUE(fixture.finishSite());
  const std::deque<std::string> chain = before.mRegionList;
  ASSERT_EQ(chain.size(), 2u);
  PrefStore& store = PrefStore::instance();
  store.set("GameRegionList", "Region9-9," + chain.back());
  store.set("PlayerBuildQueue", "1");
  const bool started = GetParam();
  // A site that had started was counted then.
  const int32_t sites = fixture.player().mBuildCount + 1;
  if (started) {
    store.set("GameBuildStartTime", std::to_string(Util::timestamp() + 5 - 100));
    store.set("PlayerBuildCount", std::to_string(sites));
  }

  Game& game = fixture.restart(5);
  // The chain is the one the scene sequence gives: the finished site's region, then the next site's.
  EXPECT_EQ(game.mRegionList, chain);
  fixture.frames(1);
  ASSERT_NE(game.mBuildScript, nullptr);
  const Build* finished = game.mRegionTransform->child(1)->getComponent<Build>();
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->getStatus(), Build::kRestored);
  // The next site stands on the newer region, not on the finished one.
  EXPECT_EQ(game.mBuildScript->gameObject()->position().x, game.mRegionTransform->child(2)->position().x - 1.0f);
  ASSERT_TRUE(fixture.runUntil([&] { return fixture.player().getBuildQueue().empty() && !game.mBuildScript; }, 3000));
  EXPECT_EQ(fixture.player().mBuildCount, sites);
}

INSTANTIATE_TEST_SUITE_P(StartTime, BrokenRegionChainTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Started" : "NotStarted"; });
}  // namespace

namespace {
// Two sites of kind 1 ordered after the loading screen; the process is killed `killFrame` frames later
// and restarted a second after. Answers how many sites the player has counted once the queue is done.
int32_t sitesCountedAfterKillAt(int killFrame) {
  GameFixture fixture;
  fixture.start();
  fixture.runUntil([] { return !Game::Loading; });
  fixture.player().build(1);
  fixture.player().build(1);
  fixture.frames(killFrame);
  Game& restarted = fixture.restart(1);
  const bool done = fixture.runUntil(
      [&] { return !Game::Loading && !restarted.mBuildScript && fixture.player().getBuildQueue().empty(); }, 5000);
  EXPECT_TRUE(done) << "kill at frame " << killFrame;
  return fixture.player().mBuildCount;
}

TEST(GameKillTest, ASiteIsCountedOnceWhateverTheFrameOfTheKillAroundItsEnd) {
  // The frame in which the first site is booked and its finish saved; the next site starts in the frame after.
  int finishFrame = 0;
  {
    GameFixture fixture;
    Game& game = fixture.start();
    fixture.runUntil([] { return !Game::Loading; });
    fixture.player().build(1);
    fixture.player().build(1);
    ASSERT_TRUE(fixture.runUntil([&] { return game.mBuildScript != nullptr; }));
    while (game.mBuildScript && finishFrame < 5000) {
      fixture.frames(1);
      ++finishFrame;
    }
    ++finishFrame;  // the frame that started the first site
    ASSERT_LT(finishFrame, 5000);
  }
  int uncounted = 0;
  for (int kill = finishFrame - 10; kill <= finishFrame + 10; ++kill) {
    const int32_t counted = sitesCountedAfterKillAt(kill);
    EXPECT_EQ(counted, 2) << "kill at frame " << kill << ", the first site finished in frame " << finishFrame;
    if (counted != 2) ++uncounted;
  }
  EXPECT_EQ(uncounted, 0) << "of 21 kills";
}
// Without its asset catalogue the game can build no world: it says so, ends the app and leaves the save as it was.
TEST_F(GameProgressTest, WithoutItsCatalogueTheGameStopsAndKeepsTheSave) {
  saveMidSite(20);
  const PrefStore::Values saved = PrefStore::instance().all();
  std::filesystem::remove(fixture.assetDir() / "Catalogue.json");
  ResourcesTools::clearCache();
  Engine::instance().reset();
  testing::internal::CaptureStdout();
  Game& game = fixture.restart(600);
  fixture.frames(30);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Game: cannot start: Catalogue: the document is missing"), std::string::npos) << log;
  EXPECT_FALSE(game.enabled());
  EXPECT_TRUE(Engine::instance().quitRequested());
  EXPECT_EQ(Engine::instance().exitCode(), 1);
  EXPECT_EQ(PrefStore::instance().all(), saved);
  Engine::instance().reset();
}
}  // namespace
