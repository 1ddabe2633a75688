/*
 * Checks the money formulas against hand-worked numbers, then plays the packaged design data
 * through simulated days to see that progress keeps a sensible pace. The formula tests write small
 * tables to a temporary directory, load them through Config and call Formula, with Player
 * supplying the unlocked building where a gift depends on it. BalanceRun repeats a cycle of
 * building, earning, ordering and upgrading and records a row at each checkpoint, which the curve
 * tests then judge. Config, Player, the stored preferences, the clock and the demo flag are
 * shared, so the fixture restores them after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/Formula.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/Util.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

namespace {
using TestSupport::TempDir;

// Stored preferences are wiped on both sides of a test so that Player starts as a new player.
// TearDown also restores the demo flag and the system clock, which the balance tests change.
class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Resources::root();
    TestSupport::copyCatalogue(dir.path());
    PrefStore::instance().deleteAll();
  }
  void TearDown() override {
    Config::getInstance().reset();
    Player::getInstance().reset();
    Language::getInstance().reset();
    PrefStore::instance().deleteAll();
    GameFlags::DEMO = true;
    LocalClock::useSystemClock();
    Resources::setRoot(previousRoot);
  }
  // Five kinds with base gold 10, 20, ...; kind k needs resources k - 2 and k - 1, one unit each.
  void loadSmallTables(const std::string& global) {
    std::string levels;
    for (int k = 1; k <= 5; ++k) levels += "|1,100,1,1,1;2,200,1,1,1;3,300,1,1,1";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before load reads it. The last field of a kind's row, 3 here, matches the number of level
    // entries written for it.
    std::ofstream(dir.path() / "BuildData.txt")
        << "1,1,1|1,11;2,12;3,13;4,14;5,15|1,1,10,3;2,2,20,3;3,3,30,3;4,4,40,3;5,5,50,3" << levels;
    std::ofstream(dir.path() / "Global.json") << global;
    Resources::setRoot(dir.path().string());
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  }
  TempDir dir;
  std::string previousRoot;
};

constexpr const char* kExampleGlobal =
    R"({"gold_in_lvup_rate": 1.1, "build_bonus_rate": 1.05, "gold_in_evo_rate": 2, "build_time": 60,
        "build_speed_max": 100, "build_speed_min": 75, "plane_bonus_rate": 3, "big_box_rate": 7,
        "small_box_rate": 4})";

TEST_F(FormulaTest, IncomeGrowsPerLevelPerTenLevelsAndPerSite) {
  loadSmallTables(kExampleGlobal);
  struct Case {
    int level, sites;
    double income;
  };
  // The income is base gold × 1.1 per level × 1.05 per site × 2 per full ten levels. Level 1 gives
  // 10 × 1.1 × 1.05 = 11.55; level 20 has passed two tens and is doubled twice.
  const Case cases[] = {
      {1, 0, 11.55},  // an exponent of 0 counts as 1
      {1, 1, 11.55},
      {12, 3, 10 * Util::doublePow(1.1, 12) * 1.05 * 1.05 * 1.05 * 2},
      {20, 0, 10 * Util::doublePow(1.1, 20) * 1.05 * 2 * 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Formula::buildIncome(1, c.level, c.sites), c.income, 1e-9 * c.income) << c.level << "/" << c.sites;
  EXPECT_NEAR(Formula::buildIncome(1, 12, 3), 72.66, 0.005);
  EXPECT_NEAR(Formula::buildIncome(1, 20, 0), 282.555, 0.0005);
  // A site pays its income for the 60 s of build_time: 72.6625 × 60 = 4359.75.
  EXPECT_NEAR(Formula::buildProducesGold(1, 12, 3), 4359.75, 0.05);
  EXPECT_NEAR(Formula::buildIncome(2, 1, 0), 2 * Formula::buildIncome(1, 1, 0), 1e-9);
  EXPECT_DOUBLE_EQ(Formula::buildBonusRate(0), 1.05);
  EXPECT_DOUBLE_EQ(Formula::buildBonusRate(2), 1.05 * 1.05);
}

TEST_F(FormulaTest, OfflineIncomePaysTheUnusedBuildTime) {
  loadSmallTables(kExampleGlobal);
  const double income = Formula::buildIncome(3, 2, 5);
  // Pairs of build time already used and gold still paid. After 45 of 60 seconds, 15 seconds are
  // paid; at 80 the remainder is held at zero instead of going negative.
  const std::pair<double, double> cases[] = {{0, 60 * income}, {45, 15 * income}, {60, 0}, {80, 0}};
  for (const auto& [used, paid] : cases) EXPECT_NEAR(Formula::offlineBuildIncome(3, 2, 5, used), paid, 1e-9) << used;
}

TEST_F(FormulaTest, BuildSpeedFallsWithinEachTenLevelsAndStopsAtTheMinimum) {
  loadSmallTables(kExampleGlobal);
  // The expected speeds drop by 10/3 per level past the last full ten and are rounded: level 7
  // gives 76.67, so 77. Level 9 would give 70 and is held at the minimum of 75, and level 10
  // starts again at 100.
  const std::pair<int, int> cases[] = {{1, 97}, {9, 75}, {10, 100}, {13, 90}, {3, 90}, {6, 80}, {7, 77}, {20, 100}};
  for (const auto& [level, speed] : cases) EXPECT_EQ(Formula::buildSpeed(level), speed) << level;
}

TEST_F(FormulaTest, GiftsScaleTheFirstKindsSiteGoldByTheFreeBuilding) {
  loadSmallTables(kExampleGlobal);
  Player& player = Player::getInstance();
  player.init();
  ASSERT_EQ(player.getFreeBuildId(), 2);  // a new player has kind 2 unlocked
  // Level 1 after 4 sites: 10 × 1.1 × 1.05^4 × 60 is about 802.2. The drone gift is then 802.2 × 2
  // × 3, about 4813, and rises to about 7220 once the free building is kind 3.
  const double firstKindSite = Formula::buildProducesGold(1, 1, 4);
  EXPECT_NEAR(Formula::droneGift(4), firstKindSite * 2 * 3, 1e-9);
  EXPECT_NEAR(Formula::freeBuildGift(4), firstKindSite * 2 * 7, 1e-9);
  EXPECT_NEAR(Formula::boxGift(3), 1.05 * 1.05 * 1.05 * 4, 1e-12);
  ASSERT_TRUE(player.build(1));
  // Kind 2 costs a unit of resource 1, so the order below would fail without this stock.
  player.incResources(1, 5);
  ASSERT_TRUE(player.build(2));  // unlocks resource 2, and with it kind 3
  EXPECT_NEAR(Formula::droneGift(4), firstKindSite * 3 * 3, 1e-9);
}

TEST_F(FormulaTest, MissingGlobalValuesMakeEveryAmountZero) {
  // An empty object still loads; absent values must then lead to exact zeros, not to NaN or a
  // failed load.
  loadSmallTables("{}");
  Player::getInstance().init();
  for (double amount : {Formula::buildIncome(1, 12, 3), Formula::buildProducesGold(2, 1, 0),
                        Formula::offlineBuildIncome(1, 1, 0, 0), Formula::droneGift(3), Formula::freeBuildGift(3),
                        Formula::boxGift(3)})
    EXPECT_EQ(amount, 0.0);
  EXPECT_EQ(Formula::buildSpeed(5), 0);
}

TEST_F(FormulaTest, AmountsStayFiniteAndNeverFallAsTheSitesGoOn) {
  // The packaged rates: 1.02 per site overflows a double from about 35 800 sites on.
  loadSmallTables(R"({"gold_in_lvup_rate": 1.1, "build_bonus_rate": 1.02, "gold_in_evo_rate": 2, "build_time": 30,
                      "plane_bonus_rate": 3, "big_box_rate": 5, "small_box_rate": 2})");
  Player::getInstance().init();
  double previous = 0.0;
  // Steps of 97 sample closely around the overflow near 35,800 sites; from 40,000 on, steps of
  // 99,991 reach 2,000,000 without a long run.
  for (int32_t sites = 30'000; sites <= 2'000'000; sites += sites < 40'000 ? 97 : 99'991) {
    const double amounts[] = {Formula::buildIncome(5, 3, sites),        Formula::buildProducesGold(5, 3, sites),
                              Formula::offlineBuildIncome(5, 3, sites, 0), Formula::droneGift(sites),
                              Formula::freeBuildGift(sites),             Formula::boxGift(sites),
                              Formula::buildBonusRate(sites)};
    for (double amount : amounts) {
      EXPECT_TRUE(std::isfinite(amount)) << sites;
      EXPECT_LE(amount, Util::kMaxAmount) << sites;
    }
    // Equality is allowed because the amount stays at kMaxAmount once it gets there.
    EXPECT_GE(amounts[1], previous) << sites;
    previous = amounts[1];
  }
  EXPECT_EQ(Formula::buildProducesGold(5, 3, 40'000), Util::kMaxAmount);
  // Compared exactly, so the grouping of the factors matters: another order of multiplication may
  // round differently. 50 is the base gold of kind 5 and 30 the build time; level 3 has no full
  // ten, so there is no doubling.
  EXPECT_EQ(Formula::buildProducesGold(5, 3, 1'000), 50 * (Util::doublePow(1.1, 3) * Util::doublePow(1.02, 1'000)) * 30);
}

TEST_F(FormulaTest, NoBaseGoldPaysNothingEvenWhenTheFactorsSaturate) {
  std::string levels;
  for (int k = 1; k <= 5; ++k) levels += "|1,100,1,1,1";
  std::ofstream(dir.path() / "BuildData.txt") << "1,1,1|1,11;2,12;3,13;4,14;5,15|1,1,0,1;2,2,0,1;3,3,0,1;4,4,0,1;5,5,0,1"
                                              << levels;
  std::ofstream(dir.path() / "Global.json") << R"({"gold_in_lvup_rate": 1.1, "build_bonus_rate": 1.02, "build_time": 30})";
  Resources::setRoot(dir.path().string());
  ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  // In plain doubles 1.02 to the power 2,000,000,000 is infinite, and zero times infinity is NaN.
  // The result must be exactly 0.
  EXPECT_EQ(Formula::buildProducesGold(1, 1, 2'000'000'000), 0.0);
}

// Plays the packaged design data the way the main screen suggests: every free queue slot gets the first
// quick-build entry (the highest affordable kind), and after every site the cheapest upgrade is bought for
// as long as the gold lasts. Sites are taken to last kSiteSeconds each, back to back.
struct BalanceRun {
  static constexpr double kSiteSeconds = 40.0;
  struct Row {
    double hours;
    int sites;
    double siteGold;
    double goldLastHour;
    double gold;
    std::vector<int32_t> levels;
    int upgrades;
    double upgradeShare;  // share of the last 90 sites after which an upgrade was bought
  };
  // Simulated minutes at which a kind was first ordered, keyed by kind.
  std::map<int, double> firstOrderMinutes;
  std::vector<Row> rows;
  double allLevelsTopHours = 0;  // when the last upgrade was bought; 0 while one is left

  // Checkpoints are hours in rising order, since time and player state carry on from one to the
  // next. The first must be above zero, so that at least one site exists before the upgrade share
  // is divided by the number of sites.
  void run(const std::vector<double>& checkpointsHours) {
    Player& player = Player::getInstance();
    player.init();
    // A fixed start makes the run independent of the real time; the clock then advances with the
    // simulated seconds.
    LocalClock::set(1'700'000'000);
    double seconds = 0;
    int upgrades = 0;
    std::deque<std::pair<double, double>> goldByTime;  // (time, gold of the site) for the last hour
    std::deque<bool> upgradedAfterSite;
    firstOrderMinutes[1] = 0;
    player.build(1);
    for (double checkpoint : checkpointsHours) {
      double siteGold = 0;
      // The site in progress is finished, so a row may lie slightly past its checkpoint: for 60 s
      // the sites end at 40 and 80 s, and the row covers two.
      while (seconds < checkpoint * 3600) {
        const int32_t head = player.mBuildQueue.front();
        // A 0 in the queue stands for the free building and is resolved here to its real kind. The
        // finish call below is still given the raw queue entry.
        const int32_t id = head == 0 ? player.getFreeBuildId() : head;
        // Worked out before the site starts, so the level and site count are those from before
        // this site.
        siteGold = Formula::buildProducesGold(id, player.getBuildLevel(id), player.mBuildCount);
        player.buildStart(id);
        seconds += kSiteSeconds;
        LocalClock::advance(kSiteSeconds);
        player.incGold(siteGold);
        player.buildFinish(head);
        // The new entry carries the current time, so the trimming below cannot empty the list.
        // With sites of 40 s it keeps 90 entries: at 3640 s the one from 40 s goes.
        goldByTime.emplace_back(seconds, siteGold);
        while (goldByTime.front().first <= seconds - 3600) goldByTime.pop_front();
        while (player.mBuildQueue.size() < static_cast<size_t>(Player::kMaxBuildQueue)) {
          const int32_t kind = player.quickBuildList().front();
          if (!player.build(kind)) break;
          // Keeps the first time and ignores later orders of the same kind.
          firstOrderMinutes.try_emplace(kind, seconds / 60);
        }
        // Several upgrades after one site count once towards the share, while the running total
        // counts them singly.
        const int before = upgrades;
        // The level is tested before buying, so no upgrade is tried on a kind already at its top.
        // The suggestion is asked for again after each purchase, because the cheapest kind may
        // have changed.
        for (int32_t kind = player.quickUpgradeBuildId();
             player.getBuildLevel(kind) < Config::getInstance().getBuild(kind).maxLevel && player.upgradeBuild(kind);
             kind = player.quickUpgradeBuildId())
          ++upgrades;
        upgradedAfterSite.push_back(upgrades > before);
        bool allAtTop = true;
        for (int32_t kind = 1; kind <= static_cast<int32_t>(player.mBuildLevel.size()); ++kind)
          allAtTop = allAtTop && player.getBuildLevel(kind) >= Config::getInstance().getBuild(kind).maxLevel;
        // Zero means not reached yet, so the time is written once and later sites leave it alone.
        if (allAtTop && allLevelsTopHours == 0) allLevelsTopHours = seconds / 3600;
        if (upgradedAfterSite.size() > 90) upgradedAfterSite.pop_front();
      }
      double lastHour = 0;
      for (const auto& entry : goldByTime) lastHour += entry.second;
      // Until 90 sites are built the share covers those so far: one upgrade in two sites is 0.5.
      const double share = static_cast<double>(std::count(upgradedAfterSite.begin(), upgradedAfterSite.end(), true)) /
                           static_cast<double>(upgradedAfterSite.size());
      rows.push_back({checkpoint, player.mBuildCount, siteGold, lastHour, player.mGold, player.mBuildLevel, upgrades, share});
    }
  }

  void print(const char* title) const {
    std::printf("%s (sites of %.0f s)\n", title, kSiteSeconds);
    std::printf("%8s %6s %12s %12s %12s %5s %6s  levels\n", "hours", "sites", "site gold", "gold/hour", "held", "ups",
                "up/site");
    for (const Row& row : rows) {
      std::string levels;
      for (int32_t level : row.levels) levels += std::to_string(level) + " ";
      std::printf("%8.2f %6d %12s %12s %12s %5d %6.2f  %s\n", row.hours, row.sites,
                  Util::formatNumber(row.siteGold, 1).c_str(), Util::formatNumber(row.goldLastHour, 1).c_str(),
                  Util::formatNumber(row.gold, 1).c_str(), row.upgrades, row.upgradeShare, levels.c_str());
    }
    std::printf("first order of each kind (minutes):");
    for (const auto& [kind, minutes] : firstOrderMinutes) std::printf(" %d:%.1f", kind, minutes);
    std::printf("\nevery kind at its top level after %.1f hours\n", allLevelsTopHours);
  }
};

class PackagedBalanceTest : public FormulaTest {
 protected:
  // The base SetUp comes first, as it saves the old root and clears the preferences; only then is
  // the root moved to the packaged assets.
  void SetUp() override {
    FormulaTest::SetUp();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
    ASSERT_TRUE(Language::getInstance().load("en")) << Language::getInstance().loadError();
  }
  // In hours. The demo test reads the third row as the one at 5 minutes, so an entry inserted
  // before it would shift that check.
  const std::vector<double> kCheckpoints = {1 / 60.0, 3 / 60.0, 5 / 60.0, 10 / 60.0, 0.5, 1, 2, 5, 10, 24, 48, 72};
};

TEST_F(PackagedBalanceTest, NewPlayerOrdersKindOneAtOnceAndKindTwoAfterTheFirstSite) {
  Player& player = Player::getInstance();
  player.init();
  EXPECT_TRUE(player.checkBuildRequires(1, 1));
  EXPECT_FALSE(player.checkBuildRequires(2, 1));
  ASSERT_TRUE(player.build(1));
  player.buildStart(1);
  player.buildFinish(1);
  EXPECT_TRUE(player.checkBuildRequires(2, 1));
  EXPECT_EQ(player.quickBuildList().front(), 2);
}

TEST_F(PackagedBalanceTest, DemoCurve) {
  BalanceRun run;
  run.run(kCheckpoints);
  run.print("Demo: building kinds 1 to 5");
  const auto& first = run.firstOrderMinutes;
  // Fatal, because the loop below uses at(), which throws for a kind that was not ordered.
  ASSERT_EQ(first.size(), 5u);
  // Each new kind takes longer to reach than the one before.
  for (int kind = 3; kind <= 5; ++kind)
    EXPECT_GT(first.at(kind) - first.at(kind - 1), first.at(kind - 1) - first.at(kind - 2)) << kind;
  // Thousands within the first minutes.
  EXPECT_GE(run.rows[2].siteGold, 1000) << "after 5 minutes";
  // Upgrades keep coming through the first day: after at least one site in five.
  for (const auto& row : run.rows) {
    if (row.hours <= 24) {
      // With a full window of 90 sites, 0.2 means at least 18 sites followed by an upgrade.
      EXPECT_GE(row.upgradeShare, 0.2) << row.hours << " h";
    }
  }
  // Over days of play the numbers run through the unit suffixes.
  EXPECT_GT(run.rows.back().siteGold, 1e60);
  EXPECT_LT(run.rows.back().siteGold, 1e93);
}

TEST_F(PackagedBalanceTest, FullCurve) {
  // Must be set before run starts the player. SetUp has loaded the tables by now, and the ten
  // kinds expected below, against five in the demo, depend on this flag.
  GameFlags::DEMO = false;
  BalanceRun run;
  run.run(kCheckpoints);
  run.print("Full game: building kinds 1 to 10");
  const auto& first = run.firstOrderMinutes;
  ASSERT_EQ(first.size(), 10u);
  for (int kind = 3; kind <= 10; ++kind)
    EXPECT_GT(first.at(kind) - first.at(kind - 1), first.at(kind - 1) - first.at(kind - 2)) << kind;
  for (const auto& row : run.rows) {
    if (row.hours <= 24) {
      EXPECT_GE(row.upgradeShare, 0.2) << row.hours << " h";
    }
  }
}
}  // namespace
