/*
 * Checks which analytics events the game sends, in what order and with what fields, by reading
 * back the events.jsonl file left in the data directory. Each run starts at a chosen clock time.
 * Tests about a long-time player run the game once to create a save, edit that save, then run
 * again on the same directory with a later clock. The file gathers the events of both runs, so the
 * expected lists include those of the first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {
constexpr long long kClock = 1'800'000'000;
const std::string kOrderKindOne =
    "seconds 2\npress Main/Bottom/BuildMenu\nframes 4\n"
    "press Build/Menu/Scroll View/Viewport/Content/Build1(Clone)/Button\nframes 4\nseconds 3\nquit\n";

std::vector<nlohmann::json> events(const TestSupport::TempDir& data) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(data.file("events.jsonl"));
  // With exceptions turned off, a malformed line becomes a discarded value instead of throwing
  // here.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}
std::vector<std::string> names(const std::vector<nlohmann::json>& lines) {
  std::vector<std::string> list;
  for (const auto& line : lines) list.push_back(line.value("name", "?"));
  return list;
}
TestSupport::RunResult run(const TestSupport::TempDir& data, const std::string& script, long long clock) {
  // The first lesson would cover the buttons pressed here.
  return TestSupport::runGame(script, {"--seed", "7", "--clock", std::to_string(clock), "--tutorial", "off"},
                              data.path().string());
}
// Changes the saved game between runs, as a long-time player's would be.
void setSaved(const TestSupport::TempDir& data, const std::string& key, const std::string& value) {
  // UPDATE changes existing rows only and succeeds even when it matches none, so an earlier run
  // must already have stored the key.
  const auto result = TestSupport::runCommand("sqlite3 '" + data.file("prefs.sqlite3") + "' \"UPDATE prefs SET value='" +
                                              value + "' WHERE key='" + key + "'\"");
  ASSERT_EQ(result.exitCode, 0) << result.output;
}

TEST(AnalyticsRunTest, AFrameOf400SecondsSendsTwoMinutesThenFiveMinutesInTheNext) {
  TestSupport::TempDir data;
  // One 400-second frame passes both the 120 and the 300 second marks, but a frame sends a single
  // milestone, so the second waits for the next frame.
  ASSERT_EQ(run(data, "frames 1\nstep 400\nframes 2\nquit\n", kClock).exitCode, 0);
  const auto sent = events(data);
  ASSERT_EQ(names(sent), (std::vector<std::string>{"game_first_star", "game_build_time_2", "game_build_time_5"}));
  // The long frame moved the local clock by 400 s; the next frame is one of 1/30 s.
  EXPECT_EQ(sent[1]["time"].get<long long>() - sent[0]["time"].get<long long>(), 400);
  EXPECT_EQ(sent[2]["frame"].get<long long>(), sent[1]["frame"].get<long long>() + 1);
  for (const auto& line : sent) {
    EXPECT_EQ(line["run"], sent[0]["run"]);
    EXPECT_EQ(line["token"].get<std::string>().size(), 6u);
  }
}

TEST(AnalyticsRunTest, TheFirstStartOfEachDaySendsFirstStarOnce) {
  TestSupport::TempDir data;
  // The clocks are 08:00 and 09:00 UTC on one day and 08:00 on the next, so three starts give two
  // events.
  for (long long clock : {kClock, kClock + 3600, kClock + 86400}) ASSERT_EQ(run(data, "frames 3\nquit\n", clock).exitCode, 0);
  const auto sent = events(data);
  ASSERT_EQ(names(sent), (std::vector<std::string>{"game_first_star", "game_first_star"}));
  EXPECT_EQ(sent[0]["date"], "2027-01-15");
  EXPECT_EQ(sent[1]["date"], "2027-01-16");
  // The events come from the first and third starts, and each start has its own run id.
  EXPECT_NE(sent[0]["run"], sent[1]["run"]);
}

TEST(AnalyticsRunTest, TheTenthFinishedBuildingSendsItsMilestoneThenTheFifth) {
  TestSupport::TempDir data;
  ASSERT_EQ(run(data, kOrderKindOne, kClock).exitCode, 0);
  // The site under construction is the player's tenth.
  setSaved(data, "PlayerBuildCount", "10");
  const auto second = run(data, "seconds 90\nquit\n", kClock + 10);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  // The second run begins ten seconds later on the same day, so game_first_star is not repeated.
  EXPECT_EQ(names(events(data)), (std::vector<std::string>{"game_first_star", "game_build_10", "game_build_total5"}))
      << second.output;
}

TEST(AnalyticsRunTest, AnUpgradeFromLevelNineSendsTheEvolveEvent) {
  TestSupport::TempDir data;
  ASSERT_EQ(run(data, kOrderKindOne, kClock).exitCode, 0);
  // The first of the five levels is the one the Upgrade button raises here.
  setSaved(data, "PlayerBuildLevel", "9,1,1,1,1");
  setSaved(data, "PlayerGold", "1000000000000");
  // The restart first offers the queued site's offline earnings; they are taken before the upgrade.
  const auto second = run(data,
                          "seconds 4.5\npress Other/UIOffline(Clone)/Menu/Close\nframes 4\n"
                          "press Main/Bottom/Upgrade/Button\nframes 3\nquit\n",
                          kClock + 10);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(names(events(data)), (std::vector<std::string>{"game_first_star", "game_buile_up"})) << second.output;
}
}  // namespace
