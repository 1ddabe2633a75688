#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestSupport.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"

namespace {
using TestSupport::TempDir;

constexpr long long kStart = 1800000000;
constexpr long long kDay = 86400;
// Two orders from the main screen and a site under way when the game closes.
const char* kPlay = "frames 60\npress Main/Bottom/BuildList/Item1\nframes 30\npress Main/Bottom/BuildList/Item1\n"
                    "frames 300\nquit\n";

TestSupport::RunResult runAt(const std::string& script, long long clock, const TempDir& data) {
  // The first lesson would cover the quick-build slot.
  return TestSupport::runGame(script, {"--seed", "3", "--clock", std::to_string(clock), "--tutorial", "off"},
                              data.path().string());
}

std::string stored(const TempDir& data, const char* key) {
  PrefStore store;
  store.open(data.file("prefs.sqlite3"));
  return store.get(key);
}

// Between runs the clock goes back three days, then ten days ahead: the catch-up is never more than a
// day of steps either way, the offline income stays a plain number, and the game plays on.
TEST(ClockChangeTest, ABackwardOrForwardClockBetweenRunsGivesABoundedCatchUp) {
  TempDir data;
  ASSERT_EQ(runAt(kPlay, kStart, data).exitCode, 0);
  struct Case {
    long long clock;
    const char* name;
  };
  for (const Case& change : {Case{kStart - 3 * kDay, "set back"}, Case{kStart + 10 * kDay, "jumped ahead"}}) {
    const long long placed = std::stoll(stored(data, "GameBuildCount"));
    const auto run = runAt("frames 1\ndump\nframes 600\ndump\nquit\n", change.clock, data);
    ASSERT_EQ(run.exitCode, 0) << change.name << "\n" << run.output;
    ASSERT_EQ(run.dumps.size(), 2u) << change.name << "\n" << run.output;
    // A clock set back leaves nothing to catch up (the count starts below 0 and the catch-up ends with the
    // first block), by at most a day's steps; one far ahead catches up a day at most.
    const auto& first = run.dumps[0]["Game"];
    const long long skip = first["mSkipBuildCount"].get<long long>();
    EXPECT_GE(skip, -kDay * 5) << change.name;
    EXPECT_LE(skip, placed + kDay * 5) << change.name;
    if (change.clock < kStart) {
      EXPECT_FALSE(run.dumps[1]["Game"]["IsSkipBuild"].get<bool>()) << change.name;
    }
    for (const auto& dump : run.dumps) {
      const auto& game = dump["Game"];
      const double income = game["mOfflineIncome"].get<double>();
      EXPECT_TRUE(std::isfinite(income) && income >= 0.0) << change.name << ": " << income;
      EXPECT_GE(dump["Player"]["mGold"].get<double>(), 0.0) << change.name;
    }
  }
}

// The speed-up's daily count starts again on a later day only; a clock set back a day hands out nothing.
TEST(ClockChangeTest, TheDailySpeedUpCountResetsOnALaterDayOnly) {
  TempDir data;
  const char* brief = "frames 5\nquit\n";
  ASSERT_EQ(runAt(brief, kStart, data).exitCode, 0);
  const std::string today = LocalClock::dateOf(kStart);
  ASSERT_EQ(stored(data, "SpeedUpDate"), today);
  {
    PrefStore store;
    store.open(data.file("prefs.sqlite3"));
    store.set("SpeedUpCount", "2");
  }
  ASSERT_EQ(runAt(brief, kStart - kDay, data).exitCode, 0);
  EXPECT_EQ(stored(data, "SpeedUpCount"), "2");
  EXPECT_EQ(stored(data, "SpeedUpDate"), today);

  ASSERT_EQ(runAt(brief, kStart + kDay, data).exitCode, 0);
  EXPECT_EQ(stored(data, "SpeedUpCount"), "0");
  EXPECT_EQ(stored(data, "SpeedUpDate"), LocalClock::dateOf(kStart + kDay));
}

TEST(ClockChangeTest, ALaterDayIsOneWhoseDateComesAfterTheStoredOne) {
  struct Case {
    const char* today;
    const char* stored;
    bool later;
  };
  for (const Case& c : {Case{"2027-01-16", "2027-01-15", true}, Case{"2027-01-15", "2027-01-15", false},
                        Case{"2027-01-14", "2027-01-15", false}, Case{"2028-01-01", "2027-12-31", true},
                        Case{"2027-01-15", "garbage", true}, Case{"2027-01-15", "", true},
                        Case{"2027-01-15", "2027-1-15", true}})
    EXPECT_EQ(LocalClock::isLaterDay(c.today, c.stored), c.later) << c.today << " after " << c.stored;
}
}  // namespace
