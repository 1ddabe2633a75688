/*
 * Plays whole runs of the game to check gift offers: the drone that brings them, free and watched
 * claims, refusals, daily limits, the speed-up, and which offers outlive a kill. savePlayer writes
 * the preference database first; play and killed then run scripts on the same directory, so a
 * later run in a test starts from what the earlier one stored. The checks read the JSON dumps,
 * whole log lines and, through stored, the database after the game has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "core/Config.h"
#include "offers/GiftMenu.h"
#include "engine/Resources.h"

using nlohmann::json;

namespace {
// Falls on 2027-01-15, the date the day limit test writes into its save; the two must change
// together.
constexpr int64_t kClock = 1800000000;
constexpr const char* kShow = "press Other/UIGift(Clone)/Menu/Show\n";
constexpr const char* kClose = "press Other/UIGift(Clone)/Menu/Close\n";
// Follows kShow: time passes with the advert up, the advert is closed, and 30 frames let the
// reward arrive and the offer go.
constexpr const char* kWatch = "seconds 6.2\nadvert close\nframes 30\n";

// Counts lines equal to the text, not lines containing it, so a test can show that an event was
// logged exactly once.
size_t countLines(const TestSupport::RunResult& run, const std::string& text) {
  return static_cast<size_t>(std::count(run.lines.begin(), run.lines.end(), text));
}

class GiftOffersTest : public ::testing::Test {
 protected:
  // A saved player with `buildings` sites behind them, who has done the lessons and seen every new-building
  // notice; `extra` adds more rows of (key, value).
  void savePlayer(int buildings, const std::string& extra = "") {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    // A failed ASSERT leaves only this helper, not the test that called it; callers therefore wrap
    // savePlayer in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
    const std::string seen = std::to_string(Config::getInstance().getBuildCount());
    // The rows are pasted into one VALUES list, so `extra` must begin with a comma, as in ",
    // ('PlayerBuildQueue', '0')". OR REPLACE lets a row overwrite one with the same key.
    const auto made = TestSupport::runCommand(
        "sqlite3 '" + data.file("prefs.sqlite3") +
        "' \"CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        " INSERT OR REPLACE INTO prefs VALUES('PlayerBuildCount', '" + std::to_string(buildings) + "'),"
        " ('PlayerUnlockBuildId', '" + seen + "')" + extra + ";\"");
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  // The sqlite3 tool ends a row with a line break, so a stored 1 comes back as "1\n". A missing
  // key gives an empty string, while a key with an empty value would still give "\n".
  std::string stored(const std::string& key) {
    return TestSupport::runCommand("sqlite3 '" + data.file("prefs.sqlite3") + "' \"SELECT value FROM prefs WHERE key='" +
                                   key + "';\"")
        .output;
  }
  // The script must end with a line break, or "quit" would join its last command. Seed and clock
  // are fixed so that runs can be compared.
  TestSupport::RunResult play(const std::string& script, int64_t clock = kClock) {
    auto run = TestSupport::runGame(script + "quit\n", {"--seed", "7", "--clock", std::to_string(clock), "--tutorial", "off"},
                                    data.path().string());
    // Only the last 3000 characters go into the failure message: output of 5000 is shown from 2000
    // on, shorter output from its start.
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    return run;
  }
  // A run that ends as a crash would, `after` seconds past the first run's clock.
  TestSupport::RunResult killed(const std::string& script, int64_t after = 0) {
    auto run = TestSupport::runGame(script + "kill\n", {"--seed", "7", "--clock", std::to_string(kClock + after), "--tutorial", "off"},
                                    data.path().string());
    // Exit code 3 shows that the run got as far as the kill instead of ending in some other way.
    EXPECT_EQ(run.exitCode, 3) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    return run;
  }
  // Both helpers need their section to be in the dump: operator[] on a const json does not add a
  // missing key. They return copies, so a result can outlive the dump.
  static json drone(const json& dump) { return dump["GiftDrone"]["mDrone"]; }
  static json offers(const json& dump) { return dump["GiftMenu"]["mList"]; }
  // The fixture is built anew for each test, so tests share no save, while the runs inside one
  // test do.
  TestSupport::TempDir data;
};

TEST_F(GiftOffersTest, ATappedDroneOpensItsOfferAsItLeavesAndAWatchedGiftCountsTowardTheDay) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(6));
  const auto run = play(std::string("seconds 8\ndump\ndrone tap\nframes 2\ndump\nseconds 2\ndump\n") + "seconds 1\n" +
                        kShow + kWatch + "dump\n");
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  EXPECT_EQ(countLines(run, "GiftDrone:1"), 1u);
  EXPECT_EQ(drone(run.dumps[0])["mStatus"], 1);
  // Two frames after the tap the drone is already leaving, but the offer opens only later, in the
  // third dump.
  EXPECT_EQ(drone(run.dumps[1])["mStatus"], 2);
  EXPECT_TRUE(offers(run.dumps[1]).empty());
  const json& offered = run.dumps[2];
  ASSERT_EQ(offers(offered).size(), 1u) << run.output;
  EXPECT_EQ(offers(offered)[0]["mType"], "GiftDrone");
  EXPECT_FALSE(offers(offered)[0]["mIsFree"].get<bool>());
  const double gift = offers(offered)[0]["mGold"].get<double>();
  EXPECT_GT(gift, 0.0);
  const json& claimed = run.dumps[3];
  EXPECT_TRUE(offers(claimed).empty());
  // The tolerance has a relative part for rounding in large sums and a fixed part for small ones:
  // a gift of 2,000,000 may be off by 3.
  EXPECT_NEAR(claimed["Player"]["mGold"].get<double>() - offered["Player"]["mGold"].get<double>(), gift, 1e-6 * gift + 1.0);
  EXPECT_EQ(claimed["GiftDrone"]["GiftDroneCount"], 1);
  EXPECT_EQ(countLines(run, "onRewarded type:GIFT_DRONE args:1 isInterstitial:False"), 1u);
}

TEST_F(GiftOffersTest, AClosedDroneOfferCountsNothingAndTheDroneReturnsAfterItsInterval) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(6));
  // Most of the interval passes in frames of ten seconds (the first takes the drone to its corner).
  std::string away;
  // Sixty steps of ten seconds pass 600 seconds in only 60 frames. The drone must still be away
  // after them and back within the next 15 seconds, which brackets the interval from both sides.
  for (int frame = 0; frame < 60; ++frame) away += "step 10\n";
  const auto run = play(std::string("seconds 8\ndrone tap\nseconds 3\n") + "seconds 2.5\n" + kClose +
                        "frames 30\ndump\n" + away + "dump\nseconds 15\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  EXPECT_TRUE(offers(run.dumps[0]).empty()) << run.output;
  EXPECT_EQ(run.dumps[0]["GiftDrone"]["GiftDroneCount"], 0);
  EXPECT_FALSE(drone(run.dumps[1])["active"].get<bool>());
  EXPECT_TRUE(drone(run.dumps[2])["active"].get<bool>());
  // One line for the first visit and one for the return.
  EXPECT_EQ(countLines(run, "GiftDrone:1"), 2u);
}

TEST_F(GiftOffersTest, TheDroneFliesOnUnseenWhileAnOfferIsUp) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(6));
  // A tap on it while the offer is up does nothing.
  const auto run = play(std::string("seconds 8\ndump\npress Main/Bottom/SpeedUp\nframes 4\ndrone tap\nframes 2\ndump\n") +
                        "seconds 2.5\n" + kClose + "frames 30\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  EXPECT_TRUE(drone(run.dumps[0])["modelShown"].get<bool>());
  ASSERT_EQ(offers(run.dumps[1]).size(), 1u) << run.output;
  EXPECT_TRUE(drone(run.dumps[1])["active"].get<bool>());
  EXPECT_FALSE(drone(run.dumps[1])["modelShown"].get<bool>());
  // A tap that counted would have moved the status to 2.
  EXPECT_EQ(drone(run.dumps[1])["mStatus"], 1);
  // Between these two dumps lie the wait before Close and the 30 frames after it; a drone frozen
  // behind the offer would report the same position twice.
  EXPECT_NE(drone(run.dumps[1])["position"], drone(run.dumps[2])["position"]);
  EXPECT_TRUE(offers(run.dumps[2]).empty());
  EXPECT_TRUE(drone(run.dumps[2])["modelShown"].get<bool>());
}

TEST_F(GiftOffersTest, AFreeDroneOfferGrantsItsGoldWithoutAVideoAndCountsTowardTheDay) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(4));
  // The offer is opened by command, without a drone being tapped, so the claim alone must raise
  // the day's count.
  const auto run = play(std::string("seconds 3\ngift open GiftDrone free\nseconds 3\ndump\n") + kShow +
                        "frames 2\ndump\nseconds 2\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  const json& offered = run.dumps[0];
  ASSERT_EQ(offers(offered).size(), 1u) << run.output;
  EXPECT_TRUE(offers(offered)[0]["mIsFree"].get<bool>());
  // With no close button shown, claiming is the way out of a free offer.
  EXPECT_FALSE(offers(offered)[0]["closeShown"].get<bool>());
  const double gift = offers(offered)[0]["mGold"].get<double>();
  EXPECT_GT(gift, 0.0);
  // Two frames after the claim the offer may be gone or still on its way out; only one that still
  // reports itself open fails.
  EXPECT_FALSE(offers(run.dumps[1]).empty() && offers(run.dumps[1])[0]["mOpen"].get<bool>());
  const json& claimed = run.dumps[2];
  EXPECT_TRUE(offers(claimed).empty());
  EXPECT_NEAR(claimed["Player"]["mGold"].get<double>() - offered["Player"]["mGold"].get<double>(), gift, 1e-6 * gift + 1.0);
  EXPECT_EQ(claimed["GiftDrone"]["GiftDroneCount"], 1);
  EXPECT_EQ(countLines(run, "onRewarded type:GIFT_DRONE args:1 isInterstitial:False"), 1u);
  // A shown video would leave this text in the log, so its absence proves the gold came without
  // one.
  for (const std::string& line : run.lines) EXPECT_EQ(line.find("VantorAdsDesktop: showing"), std::string::npos) << line;
}

TEST_F(GiftOffersTest, TurningDownTheFreeBuildingsOfferEndsTheBuildPauseAtOnce) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(9, ", ('PlayerBuildQueue', '0')"));
  const auto run = play(std::string("seconds 30\ndump\n") + kClose + "frames 3\ndump\nseconds 2\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  ASSERT_EQ(offers(run.dumps[0]).size(), 1u) << run.output;
  EXPECT_EQ(offers(run.dumps[0])[0]["mType"], "FreeBuild");
  EXPECT_FALSE(offers(run.dumps[0])[0]["mIsFree"].get<bool>());
  EXPECT_TRUE(run.dumps[0]["Game"]["BUILD_PAUSE"].get<bool>());
  // The chest is still leaving, yet the pause is over.
  ASSERT_EQ(offers(run.dumps[1]).size(), 1u);
  EXPECT_TRUE(offers(run.dumps[1])[0]["mWaitClose"].get<bool>());
  EXPECT_FALSE(run.dumps[1]["Game"]["BUILD_PAUSE"].get<bool>());
  EXPECT_TRUE(offers(run.dumps[2]).empty());
  // The save began with 9 sites; turning down the gift does not cost the player the building
  // itself.
  EXPECT_EQ(run.dumps[2]["Player"]["mBuildCount"], 10);
}

TEST_F(GiftOffersTest, ATapHitsTheDroneNearItsCentreAndMissesBesideIt) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(6));
  struct Case {
    const char* offset;  // drone units from its centre; the drone moves a little before the tap is seen
    int status;          // 2: hit, it leaves; 1: missed, it hovers on
  };
  // The diagonal hits lie about 0.85 units from the centre (the root of 0.36 + 0.36) and the
  // misses 0.9, so little room is left between a hit and a miss. Offsets on both sides of the
  // centre guard against a shifted target.
  for (const Case& c : {Case{"0.6 0.6", 2}, Case{"-0.6 -0.6", 2}, Case{"0.9 0", 1}, Case{"0 0.9", 1}}) {
    // The cases share one save, and each run ends two frames after the tap, before a hit drone has
    // opened its offer.
    const auto run = play(std::string("seconds 8\ndrone tap ") + c.offset + "\nframes 2\ndump\n");
    ASSERT_EQ(run.dumps.size(), 1u) << run.output;
    EXPECT_EQ(drone(run.dumps[0])["mStatus"], c.status) << c.offset;
  }
}

TEST_F(GiftOffersTest, TheDayLimitHoldsBackTheNextDroneAndSpeedUpUntilANewDayAtTheNextStart) {
  const std::string today = "2027-01-15";
  // Both counters stand at 5 under today's date. The date matters as much as the count, since a
  // later day would start the count again.
  ASSERT_NO_FATAL_FAILURE(savePlayer(6, ", ('GiftDroneDate', '" + today + "'), ('GiftDroneCount', '5'), ('SpeedUpDate', '" +
                                            today + "'), ('SpeedUpCount', '5')"));
  const auto limited = play("seconds 5\ndump\n");
  ASSERT_EQ(limited.dumps.size(), 1u) << limited.output;
  EXPECT_EQ(countLines(limited, "GiftDrone Close"), 1u) << limited.output;
  EXPECT_FALSE(drone(limited.dumps[0])["active"].get<bool>());
  EXPECT_EQ(countLines(limited, "SpeedUpCount Close"), 1u);
  EXPECT_FALSE(limited.dumps[0]["MainMenu"]["SpeedUp"]["active"].get<bool>());

  // A clock set back a day is no new day.
  const auto earlier = play("seconds 5\ndump\n", kClock - 86400);
  ASSERT_EQ(earlier.dumps.size(), 1u) << earlier.output;
  EXPECT_EQ(countLines(earlier, "GiftDrone Close"), 1u) << earlier.output;
  EXPECT_EQ(earlier.dumps[0]["GiftDrone"]["GiftDroneCount"], 5);
  // The later date has to stay. Were 2027-01-14 written here, moving the clock forward to the 15th
  // again would look like a new day and hand out the gifts twice.
  EXPECT_EQ(stored("GiftDroneDate"), today + "\n");

  // One day on is 2027-01-16, after the stored date, so both counts start again and both offers
  // return.
  const auto nextDay = play("seconds 5\ndump\n", kClock + 86400);
  ASSERT_EQ(nextDay.dumps.size(), 1u) << nextDay.output;
  EXPECT_EQ(countLines(nextDay, "GiftDrone:1"), 1u) << nextDay.output;
  EXPECT_TRUE(drone(nextDay.dumps[0])["active"].get<bool>());
  EXPECT_EQ(countLines(nextDay, "SpeedUp:1"), 1u);
  EXPECT_TRUE(nextDay.dumps[0]["MainMenu"]["SpeedUp"]["active"].get<bool>());
}

TEST_F(GiftOffersTest, AWatchedSpeedUpRunsItsTimeAndEndsWithTheButtonHiddenAndTheCountRaised) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(4));
  const auto run = play(std::string("seconds 3\npress Main/Bottom/SpeedUp\nframes 4\ndump\nseconds 1\n") + kShow +
                        kWatch + "dump\nseconds 100\ndump\nseconds 20\ndump\n");
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  ASSERT_EQ(offers(run.dumps[0]).size(), 1u) << run.output;
  EXPECT_EQ(offers(run.dumps[0])[0]["mType"], "SpeedUp");
  // A speed-up pays in time, so its offer carries no gold.
  EXPECT_EQ(offers(run.dumps[0])[0]["mGold"], 0.0);
  const json& started = run.dumps[1];
  EXPECT_TRUE(offers(started).empty());
  EXPECT_TRUE(started["Game"]["SPEED_UP"].get<bool>());
  const float left = started["Game"]["mSpeedUpTimer"].get<float>();
  // The dumps bracket the length: above 119 seconds remain shortly after the reward, it still runs
  // 100 seconds later, and after 20 more it has ended.
  EXPECT_GT(left, 119.0f);
  EXPECT_TRUE(started["MainMenu"]["SpeedUp"]["active"].get<bool>());
  EXPECT_TRUE(run.dumps[2]["Game"]["SPEED_UP"].get<bool>());
  EXPECT_TRUE(run.dumps[2]["MainMenu"]["SpeedUpTimer"]["active"].get<bool>());
  const json& ended = run.dumps[3];
  EXPECT_FALSE(ended["Game"]["SPEED_UP"].get<bool>());
  EXPECT_EQ(ended["Game"]["mSpeedUpTimer"], 0.0f);
  EXPECT_FALSE(ended["MainMenu"]["SpeedUp"]["active"].get<bool>());
  EXPECT_EQ(stored("SpeedUpCount"), "1\n");
}
// The free building's gift, up when the game was killed, is offered again at the next start and pays once.
TEST_F(GiftOffersTest, TheFreeBuildingsOfferUpAtAKillIsOfferedAgainAndPaysOnce) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(9, ", ('PlayerBuildQueue', '0')"));
  const auto first = killed("seconds 30\ndump\n");
  ASSERT_EQ(first.dumps.size(), 1u) << first.output;
  ASSERT_EQ(offers(first.dumps[0]).size(), 1u) << first.output;
  const double gift = offers(first.dumps[0])[0]["mGold"].get<double>();
  ASSERT_GT(gift, 0.0);

  // The gold is compared between two dumps of this second run, so whatever changed while the game
  // was closed stays out of the difference.
  const auto again = play(std::string("seconds 3\ndump\n") + kShow + kWatch + "dump\n", kClock + 60);
  ASSERT_EQ(again.dumps.size(), 2u) << again.output;
  ASSERT_EQ(offers(again.dumps[0]).size(), 1u) << again.output;
  EXPECT_EQ(offers(again.dumps[0])[0]["mType"], "FreeBuild");
  // Exact equality is meant: the gift must come back as the amount first offered, not be worked
  // out again or rounded.
  EXPECT_EQ(offers(again.dumps[0])[0]["mGold"].get<double>(), gift);
  EXPECT_FALSE(offers(again.dumps[0])[0]["mIsFree"].get<bool>());
  EXPECT_TRUE(offers(again.dumps[1]).empty());
  EXPECT_NEAR(again.dumps[1]["Player"]["mGold"].get<double>() - again.dumps[0]["Player"]["mGold"].get<double>(), gift,
              1e-6 * gift + 1.0);

  const auto later = play("seconds 3\ndump\n", kClock + 120);
  ASSERT_EQ(later.dumps.size(), 1u) << later.output;
  EXPECT_TRUE(offers(later.dumps[0]).empty()) << later.output;
  // An empty result here means the row itself is gone, because an empty value would still print a
  // line break.
  EXPECT_EQ(stored(GiftMenu::kSavedKey), "");
}

// What a kill keeps: every offer that holds a gift, in its order; a speed-up the player only asked for is not.
TEST_F(GiftOffersTest, OffersUpOrWaitingAtAKillAreKeptInOrderExceptAPlainSpeedUp) {
  ASSERT_NO_FATAL_FAILURE(savePlayer(6));
  // The plain speed-up is opened first on purpose: when it is dropped, the places of the three
  // others shift and a mistake in their order shows.
  const auto first = killed("seconds 3\ngift open SpeedUp\ngift open GiftDrone free\ngift open SpeedUp free\n"
                            "gift open GiftDrone\nseconds 1\ndump\n");
  ASSERT_EQ(first.dumps.size(), 1u) << first.output;
  ASSERT_EQ(offers(first.dumps[0]).size(), 4u) << first.output;
  const auto again = play("seconds 3\ndump\n", kClock + 60);
  ASSERT_EQ(again.dumps.size(), 1u) << again.output;
  const json kept = offers(again.dumps[0]);
  ASSERT_EQ(kept.size(), 3u) << again.output;
  const json& before = offers(first.dumps[0]);
  for (size_t i = 0; i < kept.size(); ++i) {
    // Offer 0 of the first run was the plain speed-up, so kept offers 0, 1 and 2 must match 1, 2
    // and 3 from before the kill.
    EXPECT_EQ(kept[i]["mType"], before[i + 1]["mType"]) << i;
    EXPECT_EQ(kept[i]["mGold"], before[i + 1]["mGold"]) << i;
    EXPECT_EQ(kept[i]["mIsFree"], before[i + 1]["mIsFree"]) << i;
  }
  EXPECT_TRUE(kept[0]["shown"].get<bool>());
}
// A damaged kept list: each bad entry is logged and left out, and no more than sixteen offers come back.
TEST_F(GiftOffersTest, DamagedOrTooManyKeptOffersAreLeftOutWithALogLine) {
  // Of these six entries the first and last are sound. The four between fail in different ways: an
  // unknown type, gold that is no number, a flag that is neither true nor false, and negative
  // gold.
  std::string kept = "GiftDrone:100:true,Bogus:5:true,FreeBuild:abc:false,SpeedUp:0:maybe,FreeBuild:-3:false,FreeBuild:200:false";
  // Twenty more sound entries, with gold from 300 to 319, make 22 in all, six above the limit.
  for (int i = 0; i < 20; ++i) kept += ",GiftDrone:" + std::to_string(300 + i) + ":false";
  ASSERT_NO_FATAL_FAILURE(savePlayer(6, ", ('" + std::string(GiftMenu::kSavedKey) + "', '" + kept + "')"));
  const auto run = play("seconds 3\ndump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  const json list = offers(run.dumps[0]);
  ASSERT_EQ(list.size(), 16u) << run.output;
  EXPECT_EQ(list[0]["mType"], "GiftDrone");
  EXPECT_EQ(list[0]["mGold"], 100.0);
  EXPECT_TRUE(list[0]["mIsFree"].get<bool>());
  EXPECT_EQ(list[1]["mType"], "FreeBuild");
  EXPECT_EQ(list[1]["mGold"], 200.0);
  // Two sound entries from the first six leave room for fourteen of the twenty, 300 to 313, so the
  // last place holds 313.
  EXPECT_EQ(list[15]["mGold"], 313.0);
  size_t damaged = 0;
  for (const std::string& line : run.lines) damaged += line.find("is damaged; it is left out") != std::string::npos;
  // The entries beyond sixteen must not be logged as damaged; they share the single line checked
  // next.
  EXPECT_EQ(damaged, 4u);
  EXPECT_EQ(countLines(run, "GiftMenu: more than 16 kept offers; the rest are left out"), 1u);
  const std::string rewritten = stored(GiftMenu::kSavedKey);
  // Sixteen entries are joined by fifteen commas, so the stored list was rewritten without the
  // damaged and surplus ones.
  EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), ','), 15) << rewritten;
}
}  // namespace
