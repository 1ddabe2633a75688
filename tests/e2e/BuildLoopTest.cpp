#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/Formula.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

namespace {
using nlohmann::json;

constexpr const char* kClock = "1800000000";

std::string repeat(const std::string& lines, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += lines;
  return script;
}

std::string regionName(const Config::SceneData& scene) {
  return "Region" + std::to_string(scene.regionId) + "-" + std::to_string(scene.regionType);
}

// The packaged design data, read as the game reads it, for the expected names and amounts.
class BuildLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  }
  TestSupport::RunResult run(const std::string& script, std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--seed", "7", "--tutorial", "off"});
    if (std::find(args.begin(), args.end(), "--clock") == args.end()) args.insert(args.end(), {"--clock", kClock});
    auto result = TestSupport::runGame(script, args, data.path().string());
    const bool killed = script.size() >= 5 && script.compare(script.size() - 5, 5, "kill\n") == 0;
    EXPECT_EQ(result.exitCode, killed ? 3 : 0)
        << result.output.substr(result.output.size() > 4000 ? result.output.size() - 4000 : 0);
    return result;
  }
  // The saved setting of a player who has switched sounds off.
  void muteSounds() {
    PrefStore store;
    ASSERT_TRUE(store.open((data.path() / "prefs.sqlite3").string()));
    store.set("SoundMute", "true");
    store.close();
  }
  // A player who has already seen every new-building notice: none waits for a tap over the world.
  void allNoticesSeen() {
    PrefStore store;
    ASSERT_TRUE(store.open((data.path() / "prefs.sqlite3").string()));
    store.set("PlayerUnlockBuildId", std::to_string(Config::getInstance().getBuildCount()));
    store.close();
  }
  // The distinct site names in the order the driver created them.
  static std::vector<std::string> sitesStarted(const TestSupport::RunResult& result) {
    std::vector<std::string> sites;
    bool second = false;
    for (const std::string& line : result.lines) {
      if (line.rfind("addBuild:", 0) != 0) continue;
      if (!second) sites.push_back(line.substr(9));
      second = !second;  // each site logs its name before and after it is set up
    }
    return sites;
  }
  TestSupport::TempDir data;
};

TEST_F(BuildLoopTest, NewGameOrdersFillTheQueueAndEachSiteRunsItsStatusesAndPaysItsGold) {
  const auto result = run("frames 2\ndump\norder 1\norder 1\nframes 1\ndump\n" + repeat("frames 1\ndump\n", 700),
                          {"--dt", "0.1"});
  ASSERT_GT(result.dumps.size(), 600u);
  const json& first = result.dumps[0];
  EXPECT_TRUE(first["Game"]["Loading"].get<bool>());
  EXPECT_EQ(first["Game"]["mRegionList"], json({"Region0-1", regionName(Config::getInstance().getScene(0))}));
  EXPECT_EQ(first["Player"]["mBuildQueue"], json::array());
  EXPECT_EQ(first["Train"]["mLastLocomotiveId"], 1);
  EXPECT_EQ(result.dumps[1]["Player"]["mBuildQueue"], json({1, 1}));

  // Follow the first two sites dump by dump.
  std::vector<int> statuses;
  double goldAtStart = 0.0;
  double planned = 0.0;
  int sitesDone = 0;
  bool running = false;
  for (size_t i = 1; i < result.dumps.size() && sitesDone < 2; ++i) {
    const json& dump = result.dumps[i];
    const json& site = dump["Build"];
    if (!site.is_null()) {
      if (!running) {
        running = true;
        statuses.clear();
        goldAtStart = result.dumps[i - 1]["Player"]["mGold"].get<double>();
        planned = dump["Game"]["mBlockGold"].get<double>() * dump["Game"]["mMaxBuildCount"].get<double>();
        const int siteNumber = dump["Player"]["mBuildCount"].get<int>();
        EXPECT_NEAR(planned, Formula::buildProducesGold(1, 1, siteNumber - 1), 1e-9 * planned);
        EXPECT_EQ(dump["Game"]["mNewBuildName"],
                  "Build1-" + std::to_string(Config::getInstance().getScene(siteNumber - 1).buildType));
        EXPECT_TRUE(dump["Game"]["IsBuilding"].get<bool>());
      }
      const int status = site["mStatus"].get<int>();
      if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    } else if (running) {
      running = false;
      ++sitesDone;
      EXPECT_EQ(statuses, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "site " << sitesDone;
      EXPECT_NEAR(dump["Player"]["mGold"].get<double>() - goldAtStart, planned, 1e-9 * planned) << "site " << sitesDone;
      EXPECT_EQ(dump["Game"]["mSceneIndex"], sitesDone);
      EXPECT_EQ(dump["Game"]["mRegionList"].back(), regionName(Config::getInstance().getScene(sitesDone)));
      EXPECT_EQ(dump["Game"]["mBuildList"].size(), 1u);
      EXPECT_EQ(dump["Player"]["mBuildCount"], sitesDone);
    }
  }
  EXPECT_EQ(sitesDone, 2);
}

TEST_F(BuildLoopTest, TrainGrowsWhenANewKindIsOrdered) {
  // Held on the world, the finger doubles the pace; a press during the loading screen would be the interface's.
  allNoticesSeen();
  const auto result = run("seconds 2\npointer down 270 300\norder 1\norder 1\nseconds 45\ndump\norder 2\nseconds 40\n"
                          "dump\nseconds 8\ndump\nquit\n",
                          {"--dt", "0.2"});
  ASSERT_EQ(result.dumps.size(), 3u);
  const json& afterKindOne = result.dumps[0];
  EXPECT_EQ(afterKindOne["Player"]["mBuildCount"], 2);
  EXPECT_EQ(afterKindOne["Train"]["cabins"], 2);
  EXPECT_TRUE(afterKindOne["Game"]["PLAYER_TOUCH"].get<bool>());
  const json& afterKindTwo = result.dumps[2];
  EXPECT_EQ(afterKindTwo["Player"]["mBuildCount"], 3);
  EXPECT_EQ(afterKindTwo["Train"]["mLastLocomotiveId"], 2);
  EXPECT_EQ(afterKindTwo["Train"]["cabins"], 3);
  EXPECT_GT(afterKindTwo["Train"]["rootX"].get<double>(), afterKindOne["Train"]["rootX"].get<double>());
}

TEST_F(BuildLoopTest, TwoHundredSitesKeepTheWorldBoundedAndEveryTenthIsFree) {
  // Half-second frames with a finger held on the world: a site takes about 17 s; the queue stays full. The
  // player has switched sounds off: at this pace sound objects pile up faster than they are cleaned up.
  muteSounds();
  allNoticesSeen();
  const int sites = 200;
  // Each free building's gold offer is turned down, so the build pause it holds ends.
  const auto result = run("seconds 2\npointer down 270 300\n" + repeat("order 1\nseconds 6\n", 5) +
                              repeat(repeat("order 1\nseconds 6\ngift close\n", 10) + "dump\n", 60) + "quit\n",
                          {"--dt", "0.5"});
  ASSERT_EQ(result.dumps.size(), 60u);
  const json& last = result.dumps.back();
  ASSERT_GE(last["Player"]["mBuildCount"].get<int>(), sites);
  // Every site started as the 10th, 20th, ... is a free building.
  const auto started = sitesStarted(result);
  ASSERT_EQ(started.size(), last["Player"]["mBuildCount"].get<size_t>());
  for (size_t i = 0; i < started.size(); ++i)
    EXPECT_EQ(started[i].rfind("Build0-", 0) == 0, (i + 1) % 10 == 0) << "site " << i + 1 << " " << started[i];
  // Once the chain is longer than what stays on show, the live objects stop growing.
  std::vector<size_t> objects;
  for (const json& dump : result.dumps) objects.push_back(dump["Engine"]["objects"].get<size_t>());
  const size_t earlyPeak = *std::max_element(objects.begin() + 2, objects.begin() + 12);
  const size_t latePeak = *std::max_element(objects.end() - 10, objects.end());
  EXPECT_LT(latePeak, earlyPeak * 11 / 10) << "early " << earlyPeak << " late " << latePeak;
  // The scene sequence has advanced once per finished site, wrapping at its end.
  const int finished = last["Player"]["mBuildCount"].get<int>() - (last["Build"].is_null() ? 0 : 1);
  EXPECT_EQ(last["Game"]["mSceneIndex"], finished % Config::getInstance().getSceneCount());
  EXPECT_EQ(last["Game"]["mRegionList"].size(), 2u);
}

TEST_F(BuildLoopTest, SameSeedAndScriptGiveTheSameRun) {
  const std::string script = "frames 2\norder 1\norder 1\npointer down 300 200\nseconds 3\npointer up 300 200\n" +
                             repeat("seconds 4\ndump\n", 15) + "quit\n";
  const auto first = run(script);
  TestSupport::TempDir other;
  auto second = TestSupport::runGame(script, {"--seed", "7", "--clock", kClock, "--tutorial", "off"}, other.path().string());
  ASSERT_EQ(first.dumps.size(), 15u);
  ASSERT_EQ(second.dumps.size(), first.dumps.size());
  const auto hash = [](const std::vector<json>& dumps) {
    std::string all;
    for (const json& dump : dumps) all += dump.dump();
    return std::hash<std::string>{}(all);
  };
  EXPECT_EQ(hash(first.dumps), hash(second.dumps));
  EXPECT_GT(first.dumps.back()["Player"]["mGold"].get<double>(), 0.0);
}

TEST_F(BuildLoopTest, KilledMidSiteTheRestartCatchesUpBehindTheLoadingScreen) {
  // Ordered after the loading screen, as a player can: the site's start is saved.
  const auto before = run("seconds 2\norder 1\nseconds 15\ndump\nkill\n");
  ASSERT_EQ(before.dumps.size(), 1u);
  const json& killed = before.dumps[0];
  ASSERT_FALSE(killed["Build"].is_null());
  const int64_t siteStart = killed["Game"]["mBuildStartTime"].get<int64_t>();
  const int64_t restartClock = killed["Engine"]["clock"].get<int64_t>() + 600;
  const double sitesGold = killed["Game"]["mBlockGold"].get<double>() * killed["Game"]["mMaxBuildCount"].get<double>();

  const auto after = run("dump\nframes 1\ndump\n" + repeat("frames 5\ndump\n", 30) + "quit\n",
                         {"--clock", std::to_string(restartClock)});
  ASSERT_GE(after.dumps.size(), 3u);
  const json& firstFrame = after.dumps[1];
  EXPECT_TRUE(firstFrame["Game"]["Loading"].get<bool>());
  EXPECT_TRUE(firstFrame["Game"]["IsSkipBuild"].get<bool>());
  const int64_t elapsed = restartClock - siteStart;
  EXPECT_EQ(firstFrame["Game"]["mSkipBuildCount"], static_cast<int64_t>(static_cast<float>(elapsed) / 0.2f));
  // The site that was running is rebuilt during the loading screen, counted once and paid once.
  const json& last = after.dumps.back();
  EXPECT_FALSE(last["Game"]["Loading"].get<bool>());
  EXPECT_FALSE(last["Game"]["IsSkipBuild"].get<bool>());
  EXPECT_TRUE(last["Build"].is_null());
  EXPECT_EQ(last["Player"]["mBuildCount"], 1);
  EXPECT_EQ(last["Player"]["mBuildQueue"], json::array());
  EXPECT_NEAR(last["Player"]["mGold"].get<double>(), sitesGold, 1e-9 * sitesGold);
  // The income of the time away waits for the offline dialog, with the site's resources.
  EXPECT_GT(last["Game"]["mOfflineIncome"].get<double>(), 0.0);
  EXPECT_EQ(last["Game"]["mOfflineResources"], json({{1, 3}}));
  bool closed = false;
  for (const std::string& line : after.lines) closed = closed || line == "Close Loading";
  EXPECT_TRUE(closed);
}

TEST_F(BuildLoopTest, RestartTwoDaysLaterIsCappedAtOneDay) {
  run("seconds 2\norder 1\norder 1\nseconds 12\nkill\n");
  const auto after = run("frames 1\ndump\nquit\n", {"--clock", std::to_string(1800000000 + 2 * 86400)});
  ASSERT_EQ(after.dumps.size(), 1u);
  EXPECT_EQ(after.dumps[0]["Game"]["mBuildStartTime"].get<int64_t>(),
            after.dumps[0]["Engine"]["clock"].get<int64_t>() - 86400);
  bool capped = false;
  for (const std::string& line : after.lines) capped = capped || line == "Time Count:432000 Build Count:0";
  EXPECT_TRUE(capped) << after.output.substr(0, 3000);
}
}  // namespace
