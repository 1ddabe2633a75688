#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LiveGame.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

using nlohmann::json;

namespace {
constexpr int64_t kClock = 1800000000;
constexpr const char* kClose = "press Other/UIOffline(Clone)/Menu/Close\n";
constexpr const char* kShow = "press Other/UIOffline(Clone)/Menu/Show\n";

size_t countLines(const TestSupport::RunResult& run, const std::string& text) {
  return static_cast<size_t>(std::count(run.lines.begin(), run.lines.end(), text));
}

// A player who has done the lessons and seen every new-building notice, queued three sites and left;
// `restart` runs the game a day later.
class OfflineDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
    PrefStore store;
    ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
    store.set("PlayerUnlockBuildId", std::to_string(Config::getInstance().getBuildCount()));
    store.close();
    const auto left = play("seconds 2\norder 1\norder 1\norder 1\nseconds 12\nkill\n", kClock);
    ASSERT_NE(left.output.find("Save Game"), std::string::npos) << left.output;
  }
  TestSupport::RunResult play(const std::string& script, int64_t clock) {
    return TestSupport::runGame(script, {"--seed", "7", "--clock", std::to_string(clock), "--tutorial", "off"}, data.path().string());
  }
  TestSupport::RunResult restart(const std::string& script, int64_t after = 86400) {
    auto run = play(script, kClock + after);
    // A run that ends in "kill" ends as a crash would.
    if (script.find("kill\n") == std::string::npos) {
      EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    }
    return run;
  }
  static double gold(const json& dump) { return dump["Player"]["mGold"].get<double>(); }
  static int resource(const json& dump, int id) { return dump["Player"]["mResources"][id - 1].get<int>(); }
  TestSupport::TempDir data;
};

TEST_F(OfflineDialogTest, ADayAwayOpensTheDialogOnceAndCloseAfterTwoSecondsPaysThePlainAmounts) {
  const auto run = restart(std::string("seconds 3\ndump\n") + kClose + "frames 3\ndump\nseconds 1.5\ndump\n" + kClose +
                           "frames 3\ndump\nseconds 20\ndump\nquit\n");
  ASSERT_EQ(run.dumps.size(), 5u) << run.output;
  const json& open = run.dumps[0];
  const double income = open["Game"]["mOfflineIncome"].get<double>();
  ASSERT_GT(income, 0.0);
  ASSERT_EQ(open["Game"]["mOfflineResources"], json({{1, 9}}));
  EXPECT_TRUE(open["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_FALSE(open["OfflineMenu"]["Close"]["active"].get<bool>());
  // The tripled amounts have counted up to their end within the first second.
  EXPECT_EQ(open["OfflineMenu"]["mShowNumber"].get<double>(), 3 * income);
  EXPECT_EQ(open["OfflineMenu"]["mRate"].get<float>(), 1.0f);
  EXPECT_EQ(open["OfflineMenu"]["ResourcesShowText1"]["text"], "27");
  EXPECT_EQ(open["OfflineMenu"]["ResourcesText1"]["text"], "9");
  // Before two seconds "Close" is hidden: the tap pays nothing.
  EXPECT_EQ(gold(run.dumps[1]), gold(open));
  EXPECT_TRUE(run.dumps[1]["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_TRUE(run.dumps[2]["OfflineMenu"]["Close"]["active"].get<bool>());
  const json& paid = run.dumps[3];
  EXPECT_FALSE(paid["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_FALSE(paid["OfflineMenu"].contains("Self"));
  EXPECT_NEAR(gold(paid) - gold(open), income, 1e-9 * income);
  EXPECT_EQ(resource(paid, 1) - resource(open, 1), 9);
  EXPECT_EQ(paid["Game"]["mOfflineIncome"], 0.0);
  // The first answer brings no interstitial.
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Offline name:Close index:0"), 1u);
  EXPECT_TRUE(paid["VantorAds"]["advert"].is_null());
  // Once a run: the dialog does not come back.
  EXPECT_FALSE(run.dumps[4]["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_EQ(gold(run.dumps[4]), gold(paid));
}

TEST_F(OfflineDialogTest, AWatchedVideoPaysThreeTimesTheGoldAndEachResource) {
  const auto run = restart(std::string("seconds 3\ndump\n") + kShow + "frames 2\ndump\nseconds 6.2\nadvert close\n" +
                           "frames 10\ndump\nquit\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  const json& open = run.dumps[0];
  const double income = open["Game"]["mOfflineIncome"].get<double>();
  ASSERT_GT(income, 0.0);
  EXPECT_EQ(countLines(run, "VantorAdsDesktop: showing REWARDED_VIDEO SIGN"), 1u) << run.output;
  EXPECT_TRUE(run.dumps[1]["OfflineMenu"]["mOpen"].get<bool>());
  const json& paid = run.dumps[2];
  EXPECT_FALSE(paid["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_NEAR(gold(paid) - gold(open), 3 * income, 1e-9 * income);
  EXPECT_EQ(resource(paid, 1) - resource(open, 1), 27);
  EXPECT_EQ(countLines(run, "onFinish type:OFFLINE args:1 isInterstitial:False"), 1u);
  EXPECT_EQ(countLines(run, "onRewarded type:OFFLINE args:1 isInterstitial:False"), 1u);
}

TEST_F(OfflineDialogTest, KilledWithTheDialogOpenTheSameEarningsAreOfferedAgainAndPaidOnce) {
  const auto killed = restart("seconds 3\ndump\nkill\n");
  ASSERT_EQ(killed.dumps.size(), 1u) << killed.output;
  const double income = killed.dumps[0]["Game"]["mOfflineIncome"].get<double>();
  ASSERT_GT(income, 0.0);
  // The catch-up finished the queued sites and saved: the earnings come back with the save.
  ASSERT_EQ(killed.dumps[0]["Player"]["mBuildQueue"], json::array());

  const auto again = restart(std::string("seconds 4\ndump\n") + kClose + "frames 3\ndump\nquit\n", 86460);
  ASSERT_EQ(again.dumps.size(), 2u) << again.output;
  EXPECT_TRUE(again.dumps[0]["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_NEAR(again.dumps[0]["Game"]["mOfflineIncome"].get<double>(), income, 1e-9 * income);
  EXPECT_EQ(again.dumps[0]["Game"]["mOfflineResources"], killed.dumps[0]["Game"]["mOfflineResources"]);
  EXPECT_NEAR(gold(again.dumps[1]) - gold(again.dumps[0]), income, 1e-9 * income);

  const auto later = restart("seconds 4\ndump\nquit\n", 86520);
  ASSERT_EQ(later.dumps.size(), 1u) << later.output;
  EXPECT_FALSE(later.dumps[0]["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_EQ(later.dumps[0]["Game"]["mOfflineIncome"], 0.0);
  EXPECT_NEAR(gold(later.dumps[0]), gold(again.dumps[1]), 1e-9 * income);
}

TEST_F(OfflineDialogTest, EveryCloseAfterTheFirstAnswerBringsTheInterstitial) {
  restart(std::string("seconds 4\n") + kClose + "frames 3\norder 1\norder 1\nseconds 12\nkill\n");
  const auto run = restart(std::string("seconds 4\n") + kClose + "frames 3\ndump\nquit\n", 2 * 86400);
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  EXPECT_EQ(run.dumps[0]["AdManager"]["mType"], "OFFLINE_IMAGE");
  EXPECT_EQ(run.dumps[0]["VantorAds"]["advert"]["displayId"], "ADPLAY2");
}
// A free building at the head of the queue at a restart is built while the offline dialog waits for its
// answer. Its gift does not come up over the dialog: it opens, and construction pauses, once the dialog
// is answered.
TEST(OfflineDialogFreeBuildingTest, AFreeBuildingFinishedUnderTheDialogOffersItsGiftOnceTheDialogIsAnsweredAlsoAfterAKill) {
  Resources::setRoot(TRACKFALL_ASSET_DIR);
  ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  TestSupport::TempDir data;
  {
    PrefStore store;
    ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
    store.set("PlayerBuildCount", "9");
    store.set("PlayerBuildQueue", "0,1");
    store.set("PlayerUnlockBuildId", std::to_string(Config::getInstance().getBuildCount()));
    store.set("GameSceneIndex", "0");
    store.close();
  }
  LiveGame game({"--seed", "7", "--clock", std::to_string(kClock), "--tutorial", "off", "--dt", "0.1"},
                data.path().string());
  auto offlineOpen = [](const json& d) { return d["OfflineMenu"]["mOpen"].get<bool>(); };
  ASSERT_FALSE(game.waitFor(offlineOpen, 5.0).is_null()) << game.tail();
  json state = game.waitFor([](const json& d) { return d["Player"]["mBuildQueue"] == json({1}); }, 200.0);
  ASSERT_FALSE(state.is_null()) << game.tail();
  ASSERT_TRUE(offlineOpen(state));
  EXPECT_TRUE(state["GiftMenu"]["mList"].empty()) << state["GiftMenu"];
  // Construction stands still meanwhile, as under the offer, so no second free building comes.
  EXPECT_TRUE(state["Game"]["BUILD_PAUSE"].get<bool>());
  game.send("seconds 20\n");
  EXPECT_EQ(game.dump()["Game"]["mBuildCount"], 0);  // no block of the next site
  ASSERT_TRUE(state["Game"]["freeBuildGiftWaiting"].is_number()) << state["Game"];
  const double gift = state["Game"]["freeBuildGiftWaiting"].get<double>();
  EXPECT_GT(gift, 0.0);

  // Killed while the gift waits, the game offers both again at its next start, in the same order.
  game.send("kill\n");
  EXPECT_TRUE(game.dump().is_null());
  LiveGame again({"--seed", "7", "--clock", std::to_string(kClock + 60), "--tutorial", "off", "--dt", "0.1"},
                 data.path().string());
  state = again.waitFor(offlineOpen, 5.0);
  ASSERT_FALSE(state.is_null()) << again.tail();
  EXPECT_TRUE(state["GiftMenu"]["mList"].empty()) << state["GiftMenu"];
  // The save keeps amounts to 15 digits.
  EXPECT_NEAR(state["Game"]["freeBuildGiftWaiting"].get<double>(), gift, 1e-12 * gift);
  again.send("seconds 2.5\n");
  again.send(kClose);
  state = again.waitFor([](const json& d) { return !d["GiftMenu"]["mList"].empty(); }, 3.0, 0.1);
  ASSERT_FALSE(state.is_null()) << again.tail();
  EXPECT_FALSE(offlineOpen(state));
  const json& offer = state["GiftMenu"]["mList"][0];
  EXPECT_EQ(offer["mType"], "FreeBuild");
  EXPECT_NEAR(offer["mGold"].get<double>(), gift, 1e-12 * gift);
  EXPECT_TRUE(state["Game"]["BUILD_PAUSE"].get<bool>());
  EXPECT_TRUE(state["Game"]["freeBuildGiftWaiting"].is_null());
  EXPECT_EQ(again.quit(), 0) << again.tail();
  // Once open, the gift is the offer's; the save no longer holds it for a later start.
  PrefStore store;
  ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
  EXPECT_FALSE(store.has("GameFreeBuildGift"));
}

// A gift offer that comes over the dialog is taken with a video first; its reward waits while the dialog is
// up, and the dialog's own video must not take it: both are paid.
TEST_F(OfflineDialogTest, AGiftTakenOverTheDialogIsStillPaidWhenTheDialogsVideoFollows) {
  const auto run = restart(std::string("seconds 3\ngift open FreeBuild\nseconds 2\ndump\n") +
                           "press Other/UIGift(Clone)/Menu/Show\nseconds 6.2\nadvert close\nframes 30\ndump\n" + kShow +
                           "seconds 6.2\nadvert close\nframes 30\ndump\nquit\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  const json& offered = run.dumps[0];
  ASSERT_EQ(offered["GiftMenu"]["mList"].size(), 1u) << run.output;
  ASSERT_TRUE(offered["OfflineMenu"]["mOpen"].get<bool>());
  const double gift = offered["GiftMenu"]["mList"][0]["mGold"].get<double>();
  const double income = offered["Game"]["mOfflineIncome"].get<double>();
  ASSERT_GT(gift, 0.0);
  ASSERT_GT(income, 0.0);
  // The gift's reward waits: the dialog is still up.
  EXPECT_TRUE(run.dumps[1]["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_EQ(gold(run.dumps[1]), gold(offered));
  const json& paid = run.dumps[2];
  EXPECT_FALSE(paid["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_NEAR(gold(paid) - gold(offered), gift + 3.0 * income, 1e-6 * (gift + income) + 1.0) << run.output;
  EXPECT_EQ(countLines(run, "onRewarded type:FREE_BUILD args:1 isInterstitial:False"), 1u);
  EXPECT_EQ(countLines(run, "onRewarded type:OFFLINE args:1 isInterstitial:False"), 1u);
}
// Killed while a watched gift's gold still waits for the dialog to close: the gift comes back free, once.
TEST_F(OfflineDialogTest, AGiftWatchedButNotYetPaidWhenKilledComesBackFree) {
  const auto killed = restart(std::string("seconds 3\ngift open FreeBuild\nseconds 2\ndump\n") +
                              "press Other/UIGift(Clone)/Menu/Show\nseconds 6.2\nadvert close\nframes 30\ndump\nkill\n");
  ASSERT_EQ(killed.dumps.size(), 2u) << killed.output;
  const double gift = killed.dumps[0]["GiftMenu"]["mList"][0]["mGold"].get<double>();
  ASSERT_TRUE(killed.dumps[1]["GiftMenu"]["mList"].empty()) << killed.output;
  ASSERT_EQ(killed.dumps[1]["GiftMenu"]["goldDue"], json::array({gift}));

  const auto again = restart(std::string("seconds 4\ndump\npress Other/UIGift(Clone)/Menu/Show\nseconds 2\ndump\n") +
                             "seconds 3\ndump\nquit\n", 86400 + 60);
  ASSERT_EQ(again.dumps.size(), 3u) << again.output;
  const json& kept = again.dumps[0]["GiftMenu"]["mList"];
  ASSERT_EQ(kept.size(), 1u) << again.output;
  EXPECT_EQ(kept[0]["mType"], "FreeBuild");
  EXPECT_EQ(kept[0]["mGold"].get<double>(), gift);
  EXPECT_TRUE(kept[0]["mIsFree"].get<bool>());
  EXPECT_NEAR(gold(again.dumps[1]) - gold(again.dumps[0]), gift, 1e-6 * gift);
  EXPECT_EQ(countLines(again, "onRewarded type:FREE_BUILD args:1 isInterstitial:False"), 1u);
  // The unanswered earnings are offered after it, as before the kill.
  EXPECT_TRUE(again.dumps[2]["OfflineMenu"]["mOpen"].get<bool>());
  EXPECT_TRUE(again.dumps[2]["GiftMenu"]["mList"].empty());
}
}  // namespace
