/*
 * Exercises the Player singleton: its starting state, ordering and finishing sites, upgrades, the
 * gold pool, and saving its fields to PrefStore. The fixture writes small price tables into a
 * temporary package, loads Config from them, sets the clock, then resets and initialises Player,
 * so the expected numbers can be worked out by hand. Tests usually write Player's fields directly
 * to reach a state, call a few methods, then read back fields, stored text or the calls collected
 * by the hooks. Player, Config, PrefStore, GameFlags, LocalClock and Resources are shared by the
 * whole process, so SetUp and TearDown must put back what a test changes. In resource lists -1
 * means never obtained and 0 means obtained but none in hand; many expectations turn on that
 * difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <cmath>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/Formula.h"
#include "core/GameFlags.h"
#include "core/Player.h"
#include "core/Util.h"
#include "engine/Dump.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

namespace {
using TestSupport::TempDir;
using Ids = std::vector<int32_t>;

// Six kinds of twelve levels. Kind 2 needs two units of resource 1; kind k > 2 needs one unit of resource
// k - 2 and two of resource k - 1. Every site produces 2 units. Upgrade prices: 10 * level * kind, except
// level 9 of kind 1 at 100 and level 10 of kind 1 at 250.
std::string smallTables() {
  std::string document = "1,1,1|1,11;2,12;3,13;4,14;5,15;6,16|1,1,1,12;2,2,2,12;3,3,3,12;4,4,4,12;5,5,5,12;6,6,6,12";
  for (int kind = 1; kind <= 6; ++kind) {
    document += "|";
    for (int level = 1; level <= 12; ++level) {
      int price = 10 * level * kind;
      // The plain formula would give 90 and 100 here. The upgrade tests count on these values
      // instead: level 9 costs 5 * 100 = 500 as an evolve level, and level 10 costs its listed
      // 250.
      if (kind == 1 && level == 9) price = 100;
      if (kind == 1 && level == 10) price = 250;
      // The first level follows the section bar without a semicolon, and later ones bring their
      // own. Level 3 of kind 2 is appended as ";3,60,1,2,2".
      document += (level > 1 ? ";" : "") + std::to_string(level) + "," + std::to_string(price) + ",1,2,2";
    }
  }
  return document;
}

class PlayerTest : public ::testing::Test {
 protected:
  // The order matters. The package files must be in place before the root points at them and
  // Config loads, and Config, the emptied store and the clock must be ready before Player is
  // initialised. The temporary streams close at the end of their statements, so the text is on
  // disk by the time it is read.
  void SetUp() override {
    previousRoot = Resources::root();
    TestSupport::copyCatalogue(dir.path());
    std::ofstream(dir.path() / "BuildData.txt") << smallTables();
    std::ofstream(dir.path() / "Global.json")
        << R"({"build_bonus_rate": 1.05, "gold_in_lvup_rate": 1.1, "gold_in_evo_rate": 2, "build_time": 60})";
    Resources::setRoot(dir.path().string());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on tables that
    // did not load. TearDown still runs.
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
    // init() reads the player back from this store, so a key left by an earlier test would show up
    // as starting state.
    PrefStore::instance().deleteAll();
    LocalClock::set(1'700'000'000);
    player().reset();
    // The hooks capture this fixture object. GoogleTest builds a new one for each test while
    // Player lives on, so they have to be set again every time.
    player().setHooks({[this](int32_t id, int32_t resource, double gold) { unlocks.push_back({id, resource, gold}); },
                       [this](int32_t resource) { produced.push_back(resource); },
                       [this](std::string_view event) { events.emplace_back(event); }});
    player().init();
  }
  void TearDown() override {
    player().reset();
    Config::getInstance().reset();
    PrefStore::instance().deleteAll();
    // SetUp relies on this flag being on but does not set it. Two tests switch it off, and without
    // this line the later ones would get six kinds instead of five.
    GameFlags::DEMO = true;
    GameFlags::Loading = false;
    LocalClock::useSystemClock();
    Resources::setRoot(previousRoot);
  }
  static Player& player() { return Player::getInstance(); }
  // Runs the site at the head of the queue from start to finish, as the build driver does.
  void runHeadSite() {
    // The queue must not be empty, since front() would then be undefined. A head of 0 marks a free
    // site: buildStart gets a real kind from getFreeBuildId, while buildFinish still gets the 0.
    const int32_t head = player().mBuildQueue.front();
    player().buildStart(head == 0 ? player().getFreeBuildId() : head);
    player().buildFinish(head);
  }
  template <class Action>
  std::string logOf(Action action) {
    // GoogleTest allows one stdout capture at a time, so `action` must not call logOf itself.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }

  // Arguments of one call to the first hook, kept in order so tests can check both how often a
  // kind was announced and with what.
  struct Unlock {
    int32_t buildId, resourcesId;
    double gold;
  };
  std::vector<Unlock> unlocks;
  Ids produced;
  std::vector<std::string> events;
  TempDir dir;
  std::string previousRoot;
};

// Resource 1 starts at 0 and the others at -1, which explains the ids below. Kind 2 needs resource
// 1 alone, so it is unlocked and becomes the free building, while the locomotive stays at 1
// because no higher product has been obtained.
TEST_F(PlayerTest, NewPlayerStartsWithResourceOneAndNothingElse) {
  EXPECT_EQ(player().mResources, (Ids{0, -1, -1, -1, -1, -1}));
  EXPECT_EQ(player().mBuildLevel, (Ids{1, 1, 1, 1, 1}));  // five kinds while Game.DEMO is on
  EXPECT_EQ(player().mBuild, (Ids{0, 0, 0, 0, 0}));
  EXPECT_EQ(player().mBuildGrade, (Ids{1, 1, 1, 1, 1}));
  EXPECT_TRUE(player().getBuildQueue().empty());
  EXPECT_EQ(player().getGold(), 0.0);
  EXPECT_EQ(player().quickBuildList(), (Ids{1, 2}));
  EXPECT_EQ(player().getFreeBuildId(), 2);
  EXPECT_EQ(player().getLocomotiveId(), 1);
  EXPECT_EQ(player().getNewCabinId(), 1);
  EXPECT_EQ(player().getBuildGrade(0), 1);
}

// Affordable and locked are separate answers. A needed resource at -1 locks the kind; one that is
// obtained but short only makes it unaffordable. Kind 4 needs one unit of resource 2 and two of
// resource 3, so {9, 9, 0} is short and {9, 9, -1} is locked.
TEST_F(PlayerTest, RequirementsFailOnLockedOrShortResources) {
  struct Case {
    Ids resources;  // resources 1 to 6
    int32_t buildId;
    bool affordable, locked;
  };
  const Case cases[] = {
      {{0, -1, -1, -1, -1, -1}, 1, true, false},  // kind 1 needs nothing
      {{0, -1, -1, -1, -1, -1}, 2, false, false},
      {{1, -1, -1, -1, -1, -1}, 2, false, false},
      {{2, -1, -1, -1, -1, -1}, 2, true, false},
      {{5, -1, -1, -1, -1, -1}, 3, false, true},  // resource 2 never obtained
      {{1, 2, -1, -1, -1, -1}, 3, true, false},
      {{1, 1, -1, -1, -1, -1}, 3, false, false},
      {{0, 2, -1, -1, -1, -1}, 3, false, false},
      {{9, 9, 0, -1, -1, -1}, 4, false, false},
      {{9, 9, -1, -1, -1, -1}, 4, false, true},
  };
  for (const Case& c : cases) {
    player().mResources = c.resources;
    EXPECT_EQ(player().checkBuildRequires(c.buildId, 1), c.affordable) << c.buildId;
    EXPECT_EQ(player().isBuildLock(c.buildId), c.locked) << c.buildId;
  }
}

// Both groups run from the highest kind down. With {3, 4, 2, 0}, kinds 4 to 1 can be paid for and
// come first; kind 5 needs two units of resource 4, has none, and follows because that resource
// has been obtained.
TEST_F(PlayerTest, QuickBuildListOffersAffordableKindsThenUnlockedOnes) {
  const std::pair<Ids, Ids> cases[] = {
      {{0, -1, -1, -1, -1, -1}, {1, 2}},
      {{1, 0, -1, -1, -1, -1}, {1, 3, 2}},
      {{2, 0, -1, -1, -1, -1}, {2, 1, 3}},
      {{3, 4, 2, 0, -1, -1}, {4, 3, 2, 1, 5}},
      {{9, 9, 9, 9, 9, -1}, {5, 4, 3, 2, 1}},
      {{0, 0, 0, 0, 0, 0}, {1, 5, 4, 3, 2}},
  };
  for (const auto& [resources, list] : cases) {
    player().mResources = resources;
    EXPECT_EQ(player().quickBuildList(), list);
  }
}

// The limit of five stops further unlocked kinds from being added, but is tested after an
// addition. Five affordable kinds can therefore still be followed by one more, giving six. With
// all resources at 0, kind 1 is followed by 6, 5, 4 and 3, and kind 2 is left out.
TEST_F(PlayerTest, QuickBuildListWithSixKindsChecksTheLimitAfterEachKind) {
  GameFlags::DEMO = false;
  // The flag has to change before reset and init, because the per-kind arrays take their size from
  // it there.
  player().reset();
  player().init();
  const std::pair<Ids, Ids> cases[] = {
      // Five affordable kinds; kind 6 is unlocked but short of resource 5, and still follows them.
      {{9, 9, 9, 9, 0, -1}, {5, 4, 3, 2, 1, 6}},
      {{9, 9, 9, 9, 9, 0}, {6, 5, 4, 3, 2, 1}},
      {{0, 0, 0, 0, 0, 0}, {1, 6, 5, 4, 3}},
      {{9, 9, 9, 9, -1, -1}, {5, 4, 3, 2, 1}},
  };
  for (const auto& [resources, list] : cases) {
    player().mResources = resources;
    EXPECT_EQ(player().quickBuildList(), list);
  }
}

// Kind 3 costs one unit of resource 1 and two of resource 2, so {3, 4} pays for two orders and
// leaves {1, 0}. The order itself moves resource 3 from -1 to 0, before the site is built, and
// that is what raises the locomotive id.
TEST_F(PlayerTest, OrderingTakesResourcesAndUnlocksTheProduct) {
  player().mResources = {3, 4, -1, -1, -1, -1};
  ASSERT_TRUE(player().build(3));
  EXPECT_EQ(player().mResources, (Ids{2, 2, 0, -1, -1, -1}));
  EXPECT_EQ(player().getLocomotiveId(), 3);
  EXPECT_EQ(player().getBuildQueue(), (Ids{3}));
  ASSERT_TRUE(player().build(3));
  EXPECT_FALSE(player().build(3));  // resource 2 is used up
  EXPECT_EQ(player().getBuildQueue(), (Ids{3, 3}));
  EXPECT_EQ(player().mResources, (Ids{1, 0, 0, -1, -1, -1}));
}

TEST_F(PlayerTest, FullQueueRefusesWithoutTakingResources) {
  player().mResources = {50, -1, -1, -1, -1, -1};
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(player().build(2));
  EXPECT_FALSE(player().build(2));
  // Kind 1 costs nothing, so this refusal can come only from the full queue. Five orders at two
  // units each leave 50 - 10 = 40, which shows the sixth order took nothing.
  EXPECT_FALSE(player().build(1));
  EXPECT_EQ(player().getResources(1), 40);
  EXPECT_EQ(player().getBuildQueue().size(), 5u);
}

// Sites are taken one at a time and kind 1 is ordered only when the queue is empty, so a 0 at the
// head was put there by Player. Sites 10 and 20 are free, which leaves 19 paid sites producing 2
// units each, 38 in all. Free sites still count towards mBuildCount.
TEST_F(PlayerTest, EveryTenthSiteIsAFreeBuilding) {
  Ids heads;
  for (int site = 1; site <= 21; ++site) {
    if (player().mBuildQueue.empty()) {
      ASSERT_TRUE(player().build(1));
    }
    heads.push_back(player().mBuildQueue.front());
    runHeadSite();
  }
  for (int site = 1; site <= 21; ++site)
    EXPECT_EQ(heads[static_cast<size_t>(site - 1)] == 0, site == 10 || site == 20) << "site " << site;
  // The free sites were built as the highest unlocked kind and produced nothing.
  EXPECT_EQ(player().getBuildCount(2), 2);
  EXPECT_EQ(player().mBuildCount, 21);
  EXPECT_EQ(produced.size(), 19u);
  EXPECT_EQ(player().getResources(1), 19 * 2);
}

TEST_F(PlayerTest, FinishedSiteProducesAndLeavesTheQueue) {
  ASSERT_TRUE(player().build(1));
  ASSERT_TRUE(player().build(1));
  runHeadSite();
  EXPECT_EQ(player().getResources(1), 2);
  EXPECT_EQ(produced, (Ids{1}));
  EXPECT_EQ(player().getBuildQueue(), (Ids{1}));
  EXPECT_EQ(player().getBuildCount(1), 1);
}

// An evolve level is one whose last digit is 9, so 9 and 19 qualify while 10 and 90 do not. The
// event is sent even when the upgrade is refused for want of gold: 499 against a price of 500
// still adds one.
TEST_F(PlayerTest, EvolveLevelUpgradeCostsFiveTimesAndIsAlwaysReported) {
  EXPECT_TRUE(Player::isEvolveLevel(9));
  EXPECT_TRUE(Player::isEvolveLevel(19));
  EXPECT_FALSE(Player::isEvolveLevel(10));
  EXPECT_FALSE(Player::isEvolveLevel(90));
  player().mBuildLevel[0] = 9;
  player().mGold = 499;
  EXPECT_FALSE(player().upgradeBuild(1));
  EXPECT_EQ(events, (std::vector<std::string>{"game_buile_up"}));
  player().mGold = 500;
  EXPECT_DOUBLE_EQ(player().getUpgradePrice(1), 500);
  EXPECT_TRUE(player().upgradeBuild(1));
  EXPECT_EQ(player().getGold(), 0);
  EXPECT_EQ(player().getBuildLevel(1), 10);
  EXPECT_EQ(events.size(), 2u);
  player().mGold = 250;
  EXPECT_TRUE(player().upgradeBuild(1));  // level 10: its listed price
  EXPECT_EQ(player().getGold(), 0);
  EXPECT_EQ(events.size(), 2u);
}

// A kind takes part once its own product has been obtained, its needs are unlocked and it is below
// the top level. The price compared includes the evolve factor: in the fourth case kind 1 at level
// 9 costs 500, so kind 3 at level 2 wins with 60. Gold is 0 throughout, so being able to pay plays
// no part, and kind 1 is the answer when none qualifies.
TEST_F(PlayerTest, QuickUpgradePicksTheCheapestOrderedKind) {
  struct Case {
    Ids resources, levels;
    int32_t buildId;
  };
  const Case cases[] = {
      {{0, -1, -1, -1, -1, -1}, {1, 1, 1, 1, 1}, 1},
      {{0, 0, -1, -1, -1, -1}, {3, 1, 1, 1, 1}, 2},   // 30 against 20
      {{0, 0, -1, -1, -1, -1}, {2, 1, 1, 1, 1}, 2},   // 20 each: the higher id
      {{0, 0, 0, -1, -1, -1}, {9, 12, 2, 1, 1}, 3},   // kind 1 at 500, kind 2 at its top level
      {{0, 0, 0, 0, 0, -1}, {12, 12, 12, 12, 12}, 1},  // nobody qualifies
      {{0, -1, 0, -1, -1, -1}, {5, 1, 1, 1, 1}, 1},   // kind 3 is locked by resource 2
  };
  for (const Case& c : cases) {
    player().mResources = c.resources;
    player().mBuildLevel = c.levels;
    EXPECT_EQ(player().quickUpgradeBuildId(), c.buildId) << c.levels[0] << "," << c.levels[1];
  }
}

// Kind 2 needs two units of resource 1, so the second single unit triggers the call and later
// units do not repeat it. mUnlockBuildId holds the highest kind announced so far and is what
// prevents repeats.
TEST_F(PlayerTest, EachKindIsAnnouncedOnceWhenFirstAffordable) {
  player().incResources(1, 1);
  EXPECT_TRUE(unlocks.empty());
  player().incResources(1, 1);  // kind 2 affordable
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0].buildId, 2);
  EXPECT_EQ(unlocks[0].resourcesId, 2);
  EXPECT_DOUBLE_EQ(unlocks[0].gold, Formula::buildProducesGold(2, 1, 0));
  player().incResources(1, 5);
  EXPECT_EQ(unlocks.size(), 1u);
  ASSERT_TRUE(player().build(2));  // resource 2 at 0
  player().incResources(2, 2);     // kind 3 affordable
  ASSERT_EQ(unlocks.size(), 2u);
  EXPECT_EQ(unlocks[1].buildId, 3);
  EXPECT_EQ(player().mUnlockBuildId, 3);

  // A kind already built, or below one already announced, is not announced.
  player().mResources = {0, 0, -1, -1, -1, -1};
  player().mUnlockBuildId = 0;
  // Lists are indexed from 0 and kinds from 1, so this marks kind 2 as built once.
  player().mBuild[1] = 1;
  player().incResources(1, 2);
  player().mUnlockBuildId = 4;
  player().mBuild[1] = 0;
  player().incResources(2, 0);
  EXPECT_EQ(unlocks.size(), 2u);
}

// Time is paid at the rate that held while it passed. The upgrade first adds ten seconds at the
// old rate and then takes the new one; swapping those steps would pay past seconds at the raised
// rate.
TEST_F(PlayerTest, GoldPoolAccruesTheRateOfStartedKinds) {
  ASSERT_TRUE(player().build(1));
  runHeadSite();  // first update: sets the time and the rate
  EXPECT_EQ(player().mGoldPool, 0);
  const double rate = Formula::buildIncome(1, 1, 1);
  EXPECT_DOUBLE_EQ(player().mSecondGold, rate);
  LocalClock::advance(10);
  // Enough for both upgrades, priced at 10 and 20, so neither is refused for lack of gold.
  player().mGold = 1000;
  ASSERT_TRUE(player().upgradeBuild(1));
  EXPECT_DOUBLE_EQ(player().mGoldPool, 10 * rate);
  const double raised = player().mSecondGold;
  EXPECT_GT(raised, rate);
  // A second upgrade in the same second changes nothing of the pool, not even the rate.
  ASSERT_TRUE(player().upgradeBuild(1));
  EXPECT_DOUBLE_EQ(player().mSecondGold, raised);
  LocalClock::advance(4);
  // The last four seconds count at the rate stored by the first upgrade, since the second did not
  // refresh it. getGoldPool brings the pool up to date, returns it and leaves it at 0.
  EXPECT_DOUBLE_EQ(player().getGoldPool(), 10 * rate + 4 * raised);
  EXPECT_EQ(player().mGoldPool, 0);
}

// Uses values that differ from the initial ones, so a key that was not stored or not read back
// would show. The key text, "PlayerDiamon" included, is what existing saves are looked up by;
// changing a key or a number format here breaks reading them.
TEST_F(PlayerTest, EveryKeySurvivesSaveAndLoad) {
  Player& p = player();
  p.mResources = {12, 0, 7, -1, -1, -1};
  p.mGold = 1.5e20;
  p.mDiamond = 42;
  p.mBuildLevel = {9, 3, 2, 1, 1};
  p.mBuild = {20, 5, 1, 0, 0};
  p.mBuildGrade = {2, 1, 4, 1, 1};
  p.mBuildCount = 26;
  // One second before the fixture's clock. The pool still reads back as 1234.5678 after init, so
  // loading must not add gold for the time passed.
  p.mGoldLastTime = 1'699'999'999;
  p.mGoldPool = 1234.5678;
  p.mUnlockBuildId = 3;
  p.mBuildQueue = {0, 3, 2};
  p.save();
  const std::pair<const char*, const char*> stored[] = {
      {"PlayerResources", "12,0,7,-1,-1,-1"}, {"PlayerBuildLevel", "9,3,2,1,1"}, {"PlayerBuild", "20,5,1,0,0"},
      {"PlayerBuildGrade", "2,1,4,1,1"},      {"PlayerBuildQueue", "0,3,2"},     {"PlayerBuildCount", "26"},
      {"PlayerGoldLastTime", "1699999999"},   {"PlayerGoldPool", "1234.5678"},   {"PlayerGold", "1.5E+20"},
      {"PlayerDiamon", "42"},                 {"PlayerUnlockBuildId", "3"}};
  for (const auto& [key, value] : stored) EXPECT_EQ(PrefStore::instance().get(key), value) << key;

  p.reset();
  p.init();
  EXPECT_EQ(p.mResources, (Ids{12, 0, 7, -1, -1, -1}));
  EXPECT_EQ(p.mGold, 1.5e20);
  EXPECT_EQ(p.mDiamond, 42);
  EXPECT_EQ(p.mBuildLevel, (Ids{9, 3, 2, 1, 1}));
  EXPECT_EQ(p.mBuild, (Ids{20, 5, 1, 0, 0}));
  EXPECT_EQ(p.mBuildGrade, (Ids{2, 1, 4, 1, 1}));
  EXPECT_EQ(p.mBuildCount, 26);
  EXPECT_EQ(p.mGoldLastTime, 1'699'999'999);
  EXPECT_EQ(p.mGoldPool, 1234.5678);
  EXPECT_EQ(p.mUnlockBuildId, 3);
  EXPECT_EQ(p.getBuildQueue(), (Ids{0, 3, 2}));

  // An emptied queue is saved as empty text and reads back as no queue.
  p.mBuildQueue.clear();
  p.save();
  EXPECT_EQ(PrefStore::instance().get("PlayerBuildQueue", "absent"), "");
  p.init();
  EXPECT_TRUE(p.getBuildQueue().empty());
}

// Two additions of 1.5e308 would overflow a double to infinity. The total stops at
// Util::kMaxAmount, 1e300, instead: 9e299 + 1e300 is held at 1e300 too, and that limit is itself
// accepted on loading.
TEST_F(PlayerTest, GoldSaturatesAndSurvivesSaveAndLoad) {
  Player& p = player();
  p.incGold(1.5e308);
  p.incGold(1.5e308);
  EXPECT_EQ(p.getGold(), Util::kMaxAmount);
  p.incGold(-1e299);  // spending still takes gold off
  EXPECT_EQ(p.getGold(), 9e299);
  p.incGold(1e300);
  p.save();
  EXPECT_EQ(PrefStore::instance().get("PlayerGold"), "1E+300");
  p.reset();
  p.init();
  EXPECT_EQ(p.getGold(), Util::kMaxAmount);
}

// The store was emptied before SetUp's init, so an empty store here shows that init writes nothing
// and that save() returns without writing while the flag is set.
TEST_F(PlayerTest, NothingIsSavedWhileLoading) {
  GameFlags::Loading = true;
  player().mGold = 10;
  player().save();
  EXPECT_TRUE(PrefStore::instance().all().empty());
}

TEST_F(PlayerTest, SaveJoinsTheCallersTransaction) {
  TempDir data;
  const std::string path = data.file("prefs.sqlite3");
  PrefStore& store = PrefStore::instance();
  ASSERT_TRUE(store.open(path));
  player().mGold = 77;
  {
    // The block ends the transaction before the store is closed. save() runs inside it, so it must
    // work when a transaction is already open.
    PrefStore::Transaction transaction(store);
    store.set("GameSceneIndex", "4");
    player().save();
  }
  store.close();
  // A second store reads the file itself, so the values cannot come from the first store's memory.
  // The 12 entries are Player's 11 keys and GameSceneIndex.
  PrefStore reopened;
  ASSERT_TRUE(reopened.open(path));
  EXPECT_EQ(reopened.get("GameSceneIndex"), "4");
  EXPECT_EQ(reopened.get("PlayerGold"), "77");
  EXPECT_EQ(reopened.all().size(), 12u);
}

// A bad value costs only itself: a bad number keeps its initial value, a bad list entry keeps that
// slot's, and a bad queue entry is dropped. Levels must lie in 1 to 12 and grades in 1 to 4, so
// "5,0,13,,4" loads as {5, 1, 1, 1, 4}. Gold of 1e308 is finite but above the 1e300 limit.
// Resource 1 may not be -1, although the others may.
TEST_F(PlayerTest, DamagedValuesKeepTheirInitialValueAndNameTheKey) {
  struct Case {
    const char* key;
    const char* value;
    std::function<bool(const Player&)> kept;
  };
  const Case cases[] = {
      {"PlayerGold", "12abc", [](const Player& p) { return p.mGold == 0; }},
      {"PlayerGold", "nan", [](const Player& p) { return p.mGold == 0; }},
      {"PlayerGoldPool", "1e400", [](const Player& p) { return p.mGoldPool == 0; }},
      {"PlayerBuildCount", "-3", [](const Player& p) { return p.mBuildCount == 0; }},
      {"PlayerBuildCount", "99999999999", [](const Player& p) { return p.mBuildCount == 0; }},
      {"PlayerGoldLastTime", "soon", [](const Player& p) { return p.mGoldLastTime == 0; }},
      {"PlayerGoldLastTime", "-9223372036854775808", [](const Player& p) { return p.mGoldLastTime == 0; }},
      {"PlayerGoldLastTime", "9223372036854775807", [](const Player& p) { return p.mGoldLastTime == 0; }},
      {"PlayerGold", "-8", [](const Player& p) { return p.mGold == 0; }},
      {"PlayerGold", "1e308", [](const Player& p) { return p.mGold == 0; }},
      {"PlayerGoldPool", "-2.7E+42", [](const Player& p) { return p.mGoldPool == 0; }},
      {"PlayerDiamon", "1.5", [](const Player& p) { return p.mDiamond == 0; }},
      {"PlayerUnlockBuildId", "x", [](const Player& p) { return p.mUnlockBuildId == 0; }},
      {"PlayerResources", "4,x,-7,2",
       [](const Player& p) { return p.mResources == Ids{4, -1, -1, 2, -1, -1}; }},
      {"PlayerResources", "-1,3", [](const Player& p) { return p.mResources == Ids{0, 3, -1, -1, -1, -1}; }},
      {"PlayerBuildLevel", "5,0,13,,4", [](const Player& p) { return p.mBuildLevel == Ids{5, 1, 1, 1, 4}; }},
      {"PlayerBuild", "2,-1", [](const Player& p) { return p.mBuild == Ids{2, 0, 0, 0, 0}; }},
      {"PlayerBuildGrade", "4,5,0,2,1", [](const Player& p) { return p.mBuildGrade == Ids{4, 1, 1, 2, 1}; }},
      {"PlayerBuildQueue", "2,x,9,0,-1,1", [](const Player& p) { return p.getBuildQueue() == Ids{2, 0, 1}; }},
      {"PlayerBuildQueue", "1,1,1,1,1,2", [](const Player& p) { return p.getBuildQueue() == Ids{1, 1, 1, 1, 1}; }},
  };
  PrefStore& store = PrefStore::instance();
  for (const Case& c : cases) {
    // Without this the damaged key of the previous case would stay in the store and be logged
    // again.
    store.deleteAll();
    store.set("PlayerDiamon", "7");  // an intact key beside the damaged one
    store.set(c.key, c.value);
    player().reset();
    const std::string log = logOf([] { player().init(); });
    EXPECT_TRUE(c.kept(player())) << c.key << "=" << c.value;
    EXPECT_NE(log.find(std::string("Player load: ") + c.key), std::string::npos) << c.key << " not named in:\n" << log;
    // The PlayerDiamon case overwrites the intact 7 with its own bad text, so there is no
    // neighbour left to check.
    if (std::string(c.key) != "PlayerDiamon") {
      EXPECT_EQ(player().getDiamond(), 7) << c.key;
    }
  }
}

// Finishing the site would add 2 units and raise two counts by 1, and signed overflow is undefined
// behaviour in C++. The queue comes from the store, so the head is kind 1 and not a free site.
TEST_F(PlayerTest, CountsAndUnitsAtThe32BitLimitStayThere) {
  constexpr int32_t kLimit = std::numeric_limits<int32_t>::max();
  PrefStore& store = PrefStore::instance();
  store.set("PlayerResources", std::to_string(kLimit));
  store.set("PlayerBuild", std::to_string(kLimit));
  store.set("PlayerBuildCount", std::to_string(kLimit));
  store.set("PlayerBuildQueue", "1");
  player().reset();
  player().init();
  runHeadSite();
  EXPECT_EQ(player().getResources(1), kLimit);
  EXPECT_EQ(player().getBuildCount(1), kLimit);
  EXPECT_EQ(player().mBuildCount, kLimit);
}

// From 1'700'000'010 the smallest 64-bit time gives a difference that does not fit in 64 bits, and
// the largest gives about 9.2e18 seconds. The pool must stay finite, and a clock set back must not
// take gold away.
TEST_F(PlayerTest, GoldPoolUpdateAcrossAnyClockJumpStaysFinite) {
  for (const int64_t now : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    PrefStore::instance().set("PlayerBuild", "1");
    PrefStore::instance().set("PlayerGoldLastTime", "1700000000");
    player().reset();
    player().init();
    LocalClock::set(1'700'000'010);
    player().getGoldPool();  // takes the rate of the kind built
    ASSERT_GT(player().mSecondGold, 0.0);
    LocalClock::set(now);
    const double pool = player().getGoldPool();
    EXPECT_TRUE(std::isfinite(pool)) << now;
    EXPECT_GE(pool, 0.0) << now;
    LocalClock::set(1'700'000'000);
  }
}

// A short list is reported with its count, while a long one loads without a message.
TEST_F(PlayerTest, StoredListsOfOtherLengths) {
  PrefStore& store = PrefStore::instance();
  store.set("PlayerResources", "5,4,3,2,1,0,9,9,9");  // more entries than resources: extras ignored
  store.set("PlayerBuildLevel", "3,2");               // fewer: the rest keep their initial value
  player().reset();
  const std::string log = logOf([] { player().init(); });
  EXPECT_EQ(player().mResources, (Ids{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(player().mBuildLevel, (Ids{3, 2, 1, 1, 1}));
  EXPECT_NE(log.find("Player load: PlayerBuildLevel holds 2 of 5 entries"), std::string::npos) << log;
  EXPECT_EQ(log.find("Player load: PlayerResources"), std::string::npos) << log;
}

TEST_F(PlayerTest, DumpListsEveryField) {
  Player::registerDump();
  player().mBuildQueue = {2, 0};
  player().mGold = 12.5;
  const nlohmann::json section = Dump::collect()["Player"];
  for (const char* field : {"mResources", "mGold", "mDiamond", "mBuildLevel", "mBuild", "mBuildGrade", "mBuildCount",
                            "mSecondGold", "mGoldLastTime", "mGoldPool", "mUnlockBuildId", "mBuildQueue"})
    EXPECT_TRUE(section.contains(field)) << field;
  // Together with the names above, this shows the section holds nothing else. Its 12 fields are
  // the 11 saved ones and mSecondGold, which has no key of its own; a new dumped field needs both
  // the list and this count changed.
  EXPECT_EQ(section.size(), 12u);
  EXPECT_EQ(section["mBuildQueue"], nlohmann::json::array({2, 0}));
  EXPECT_EQ(section["mGold"], 12.5);
  EXPECT_EQ(section["mResources"], nlohmann::json::array({0, -1, -1, -1, -1, -1}));
}

// Resources at 0 count as obtained, so the highest kind answers both ids even with nothing in
// hand.
TEST_F(PlayerTest, FullGameSizesArraysByAllKinds) {
  GameFlags::DEMO = false;
  player().reset();
  player().init();
  EXPECT_EQ(player().mBuildLevel.size(), 6u);
  player().mResources = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(player().getFreeBuildId(), 6);
  EXPECT_EQ(player().getLocomotiveId(), 6);
}
}  // namespace
