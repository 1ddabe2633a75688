/*
 * Plays scripted runs of the whole game and checks when adverts appear, how they end and whether
 * they pay. Each run gets its own temporary data directory and a script of commands. The tests
 * then read two kinds of evidence: the JSON state written at each "dump", which shows one moment,
 * and the output lines, whose counts show how often something happened over the whole run. Dumps
 * are indexed in script order, so adding a "dump" to a script shifts the later indexes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestSupport.h"

namespace {
// The lessons would cover the screens under test.
const std::vector<std::string> kArgs = {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"};

// Compares whole lines, not substrings, so the expected text must match the logged line exactly.
size_t countLines(const TestSupport::RunResult& run, const std::string& text) {
  return static_cast<size_t>(std::count(run.lines.begin(), run.lines.end(), text));
}

// The dump is const, so operator[] cannot create a missing key: both keys must be present, with
// null standing for no advert on screen.
nlohmann::json advert(const nlohmann::json& dump) { return dump["VantorAds"]["advert"]; }

// A saved player with six sites behind them and gold for every upgrade.
void saveSeasonedPlayer(const TestSupport::TempDir& data) {
  // The table is created here, before the game's first start, so the game finds an existing save.
  // Only these two keys are stored.
  const auto made = TestSupport::runCommand(
      "sqlite3 '" + data.file("prefs.sqlite3") +
      "' \"CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      " INSERT INTO prefs VALUES('PlayerBuildCount', '6'), ('PlayerGold', '1000000');\"");
  // A fatal assertion leaves only this helper, so the caller wraps the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test too.
  ASSERT_EQ(made.exitCode, 0) << made.output;
}

TEST(AdvertTest, AnUpgradeWithSixSitesShowsTheInterstitialWhichNeverPays) {
  TestSupport::TempDir data;
  ASSERT_NO_FATAL_FAILURE(saveSeasonedPlayer(data));
  // The three dumps are taken after the first upgrade, after the skip and after a second upgrade.
  const auto run = TestSupport::runGame(
      "seconds 3\npress Main/Bottom/Upgrade/Button\nframes 5\ndump\n"
      "seconds 3\nadvert skip\nframes 10\ndump\n"
      "seconds 2\npress Main/Bottom/Upgrade/Button\nframes 5\ndump\nquit\n",
      kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  const nlohmann::json shown = advert(run.dumps[0]);
  ASSERT_TRUE(shown.is_object()) << run.output;
  EXPECT_EQ(shown["kind"], "INTERSTITIAL");
  EXPECT_EQ(shown["displayId"], "ADPLAY1");
  EXPECT_EQ(run.dumps[0]["AdManager"]["mType"], "MAIN_UPGRADE");
  // The second press comes about five seconds after this dump, so a timer still above 119 here
  // means the cooldown is far from over by then.
  EXPECT_GT(run.dumps[0]["Game"]["mMainUpgradeTimer"].get<float>(), 119.0f);
  EXPECT_TRUE(advert(run.dumps[1]).is_null()) << run.output;
  EXPECT_EQ(countLines(run, "AdManager onClosed displayId:ADPLAY1 isFixUnexpectedShutdown:False"), 1u) << run.output;
  // The cooldown holds the next upgrade's interstitial back.
  EXPECT_TRUE(advert(run.dumps[2]).is_null());
  // Counted over the whole run, so a reward paid on closing would be caught as well.
  EXPECT_EQ(countLines(run, "AdManager onFinish rewarded"), 0u);
}

TEST(AdvertTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    const char* ending;  // what the player does once the video has run for `after` seconds
    bool rewarded;
  };
  // The video lasts 6 seconds. Closing after 6.2 is past the end and pays; skipping after 2.2 does
  // not. The last case tries to close after 5 seconds, a second too soon, then skips at 5.3, and
  // must also end unpaid.
  const Case cases[] = {{"watched", "seconds 6.2\nadvert close\n", true},
                        {"skipped", "seconds 2.2\nadvert skip\n", false},
                        {"closed too early", "seconds 5\nadvert close\nseconds 0.3\nadvert skip\n", false}};
  for (const Case& c : cases) {
    // A new directory for each case keeps the speed-up won in the first one from being loaded by
    // the next.
    TestSupport::TempDir data;
    const auto run = TestSupport::runGame(std::string("seconds 3\nad SPEED_UP ADDSPEED rewarded 0\nframes 2\ndump\n") +
                                              c.ending + "frames 10\ndump\nquit\n",
                                          kArgs, data.path().string());
    ASSERT_EQ(run.exitCode, 0) << c.name << run.output;
    ASSERT_EQ(run.dumps.size(), 2u) << c.name << run.output;
    const nlohmann::json shown = advert(run.dumps[0]);
    ASSERT_TRUE(shown.is_object()) << c.name << run.output;
    EXPECT_EQ(shown["kind"], "REWARDED_VIDEO") << c.name;
    EXPECT_EQ(shown["duration"], 6.0) << c.name;
    EXPECT_TRUE(advert(run.dumps[1]).is_null()) << c.name << run.output;
    // The speed-up itself, the finish line and the reward line must agree: all three for the
    // watched video, none for the others.
    EXPECT_EQ(run.dumps[1]["Game"]["SPEED_UP"].get<bool>(), c.rewarded) << c.name;
    EXPECT_EQ(countLines(run, "onFinish type:SPEED_UP args:1 isInterstitial:False"), c.rewarded ? 1u : 0u) << c.name;
    EXPECT_EQ(countLines(run, "onRewarded type:SPEED_UP args:1 isInterstitial:False"), c.rewarded ? 1u : 0u) << c.name;
    // Each case closes exactly once, including the one whose script tries both a close and a skip.
    EXPECT_EQ(countLines(run, "AdManager onClosed displayId:ADDSPEED isFixUnexpectedShutdown:False"), 1u) << c.name;
  }
}

TEST(AdvertTest, TheInertFormShowsNothing) {
  TestSupport::TempDir data;
  std::vector<std::string> args = kArgs;
  args.insert(args.end(), {"--ads", "inert"});
  const auto run = TestSupport::runGame("seconds 3\nad SPEED_UP ADDSPEED rewarded 0\nframes 2\ndump\nquit\n", args,
                                        data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0]["VantorAds"]["form"], "inert");
  EXPECT_FALSE(run.dumps[0]["VantorAds"]["initialized"].get<bool>());
  // The request still reaches AdManager, which reports once that no video is ready.
  EXPECT_EQ(countLines(run, "AdManager rewardedVideoShow isRewardedVideoReady:False"), 1u);
}

TEST(AdvertTest, AnUpdateRequiredKeepsTheDialogUpForTheRestOfTheRun) {
  TestSupport::TempDir data;
  std::vector<std::string> args = kArgs;
  args.insert(args.end(), {"--ads-update-required", "true"});
  const auto run = TestSupport::runGame(
      "seconds 3\ndump\npress Dialog/Menu/Button\nseconds 5\ndump\nquit\n", args, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(countLines(run, "AdManager onSdkInitialized checkUpdate:True"), 1u) << run.output;
  // Its one button goes to the store page.
  EXPECT_EQ(countLines(run, "Platform: openURL https://store.example.com/apps/trackfall (headless: recorded, not opened)"), 1u)
      << run.output;
  // The first dump precedes the button press and the second follows it by five seconds, so
  // pressing the button must not dismiss the dialog.
  for (const auto& dump : run.dumps) {
    EXPECT_TRUE(dump["AdManager"]["isShowDialog"].get<bool>());
    // The whole object is compared, so an extra layer fails the test just as a layer turned on
    // does.
    EXPECT_EQ(dump["AdManager"]["layers"], (nlohmann::json{{"Other", false}, {"Effect", false}, {"Drone", false}}));
  }
}

TEST(AdvertTest, OnlyAResumeOfTheStartedSdkLetsItRepair) {
  TestSupport::TempDir data;
  // The first pause and resume come after two frames, before the SDK has started. The second pair
  // comes three seconds later, with one dump while still paused and one after the resume.
  const auto run = TestSupport::runGame("frames 2\napp pause\napp resume\nseconds 3\napp pause\nframes 2\ndump\n"
                                        "app resume\nframes 2\ndump\nquit\n",
                                        kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 2u);
  // Neither the early resume nor the second pause may count as a repair.
  EXPECT_EQ(run.dumps[0]["VantorAds"]["fixUnexpectedShutdownCount"], 0);
  EXPECT_EQ(run.dumps[1]["VantorAds"]["fixUnexpectedShutdownCount"], 1);
  EXPECT_EQ(countLines(run, "VantorAdsSDK fixUnexpectedShutdown"), 1u);
}

// The application key goes to the SDK and nowhere else: not the output, the log, the save or any other file.
TEST(AdvertTest, TheApplicationKeyIsNeverWritten) {
  const std::string key = TRACKFALL_ADS_APP_KEY;
  // The searches below mean something only with a full key, so its length is checked first.
  ASSERT_EQ(key.size(), 32u);
  TestSupport::TempDir data;
  // Plays a rewarded video to its end, so the search covers what the advert path writes and not
  // just start-up.
  const auto run = TestSupport::runGame(
      "seconds 3\nad OFFLINE SIGN rewarded 0\nseconds 6.5\nadvert close\nframes 10\ndump\nquit\n", kArgs,
      data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find(key), std::string::npos);
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Binary mode leaves the bytes unchanged, which matters for the SQLite save.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.find(key), std::string::npos) << entry.path();
  }
  // Without this, a directory with no files would pass with nothing searched.
  EXPECT_GE(files, 2u) << "the log and the save";
}
}  // namespace
