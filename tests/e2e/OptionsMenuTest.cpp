/*
 * Plays scripts in the game and judges the options dialog from three sources: the JSON dumps, the
 * printed lines and the preference store left on disk. Scripts are put together from kOpen, which
 * gets the dialog on screen, and tap(), which presses one of its buttons. The fixture holds one
 * data directory per test, so a second play() in the same test is a restart on the same save,
 * while another test starts with a new directory. stored() opens the store itself, so it is called
 * between runs, once the game has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/PrefStore.h"

namespace {
using nlohmann::json;

// An absent object reads as an empty one, so a dump without the dialog fails the expectation
// instead of throwing.
json options(const json& dump) { return dump.value("OptionsMenu", json::object()); }
// Returns a copy that isn't const, so asking it for a missing field such as "sprite" yields null,
// which equals no expected text.
json widget(const json& dump, const std::string& key) { return options(dump).value(key, json::object()); }
// Matches the source's whole name: "ui_button2" looks for "Sound:ui_button2". A source without a
// name never matches.
bool heard(const json& dump, const std::string& sound) {
  for (const auto& source : dump.value("AudioSourceManager", json::object()).value("mAudioSource", json::array()))
    if (source.value("name", "") == "Sound:" + sound) return true;
  return false;
}
// The whole line must be equal; text with anything before or after it isn't found.
bool hasLine(const TestSupport::RunResult& run, const std::string& text) {
  return std::find(run.lines.begin(), run.lines.end(), text) != run.lines.end();
}

// After the loading screen: the options dialog opened from the main screen.
const std::string kOpen = "seconds 2\npress Main/Top/OptionsMenu\nframes 4\n";
// The frames after the press give the game time to act on it before the next script line.
// tap("Music") gives "press Options/Menu/Music" and then "frames 4".
std::string tap(const std::string& button) { return "press Options/Menu/" + button + "\nframes 4\n"; }

class OptionsMenuTest : public ::testing::Test {
 protected:
  TestSupport::RunResult play(const std::string& script) {
    // The first lesson would cover the options button.
    auto run = TestSupport::runGame(script + "quit\n", {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"},
                                    data.path().string());
    // EXPECT, because ASSERT can't be used in a function that returns a value. Callers therefore
    // go on after a bad exit and must check the number of dumps before indexing them. Only the
    // last 4000 characters of a long output are shown.
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    return run;
  }
  std::map<std::string, std::string> stored() const {
    PrefStore store;
    EXPECT_TRUE(store.open(data.file("prefs.sqlite3")));
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : store.all()) values[std::string(key)] = value;
    store.close();
    return values;
  }
  TestSupport::TempDir data;
};

TEST_F(OptionsMenuTest, AFirstStartStoresEverythingOnAndTheSwitchesShowIt) {
  const auto run = play(kOpen + "dump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  EXPECT_TRUE(options(run.dumps[0]).value("isOpen", false));
  EXPECT_EQ(widget(run.dumps[0], "Music")["sprite"], "OnButton");
  EXPECT_EQ(widget(run.dumps[0], "SoundIcon")["sprite"], "OnSound");
  EXPECT_EQ(widget(run.dumps[0], "VibrateIcon")["sprite"], "OnVibrate");
  EXPECT_EQ(widget(run.dumps[0], "PrivacyPolicyText")["text"], "Privacy Policy");
  const auto values = stored();
  // The first two keys store a mute, so "false" means the switch is on; VibrateOn has the opposite
  // sense.
  EXPECT_EQ(values.at("BackgroundMusicMute"), "false");
  EXPECT_EQ(values.at("SoundMute"), "false");
  EXPECT_EQ(values.at("VibrateOn"), "true");
}

TEST_F(OptionsMenuTest, ASwitchSurvivesARestartAndTwoTapsComeBack) {
  // Music is tapped once and ends off; Sound is tapped twice and ends on again.
  const auto first = play(kOpen + tap("Music") + tap("Sound") + tap("Sound") + "dump\n");
  ASSERT_EQ(first.dumps.size(), 1u) << first.output;
  EXPECT_EQ(widget(first.dumps[0], "Music")["sprite"], "OffButton");
  EXPECT_EQ(widget(first.dumps[0], "MusicIcon")["sprite"], "OffMusic");
  EXPECT_EQ(widget(first.dumps[0], "Sound")["sprite"], "OnButton");
  EXPECT_EQ(stored().at("BackgroundMusicMute"), "true");
  EXPECT_EQ(stored().at("SoundMute"), "false");

  // The next start shows and applies the stored choice.
  const auto second = play(kOpen + "dump\n");
  ASSERT_EQ(second.dumps.size(), 1u) << second.output;
  EXPECT_EQ(widget(second.dumps[0], "Music")["sprite"], "OffButton");
  // The sprite only shows the switch; this flag shows that the audio side took over the stored
  // choice too.
  EXPECT_TRUE(second.dumps[0]["AudioSourceManager"]["mBackgroundMusicMute"].get<bool>());
  EXPECT_EQ(widget(second.dumps[0], "Sound")["sprite"], "OnButton");
}

TEST_F(OptionsMenuTest, VibrationSwitchedOnLeavesTheBuildBuzzOffOnceTheGameWasFoundSlow) {
  struct Case {
    const char* buildVibrateOn;  // empty: never stored
    bool buildVibrate;
  };
  for (const Case& c : {Case{"false", false}, Case{"", true}}) {
    // Each case needs its own directory: the tap in the first case would otherwise leave its
    // values in the second one's store.
    TestSupport::TempDir fresh;
    std::map<std::string, std::string> values = {{"VibrateOn", "false"}};
    // An empty text leaves the key out of the store altogether, which is a different case from
    // storing "false".
    if (*c.buildVibrateOn) values["BuildVibrateOn"] = c.buildVibrateOn;
    PrefStore prefs;
    ASSERT_TRUE(prefs.open(fresh.file("prefs.sqlite3")));
    for (const auto& [key, value] : values) prefs.set(key, value);
    prefs.close();
    auto run = TestSupport::runGame(kOpen + "dump\n" + tap("Vibrate") + "dump\nquit\n",
                                    {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"}, fresh.path().string());
    ASSERT_EQ(run.dumps.size(), 2u) << run.output;
    EXPECT_FALSE(options(run.dumps[0])["VIBRATE"].get<bool>());
    // Both cases start with the build buzz off, so the tap alone makes the difference: a stored
    // "false" stays off, a key never stored turns on.
    EXPECT_FALSE(options(run.dumps[0])["BUILD_VIBRATE"].get<bool>());
    EXPECT_EQ(widget(run.dumps[0], "Vibrate")["sprite"], "OffButton");
    EXPECT_TRUE(options(run.dumps[1])["VIBRATE"].get<bool>());
    EXPECT_EQ(options(run.dumps[1])["BUILD_VIBRATE"].get<bool>(), c.buildVibrate) << c.buildVibrateOn;
    EXPECT_TRUE(hasLine(run, "Game.VIBRATE:True"));
  }
}

TEST_F(OptionsMenuTest, TheDocumentsOpenInTheBrowser) {
  const auto run = play(kOpen + tap("PrivacyPolicy") + tap("TermsOfService") + "platform\ndump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  std::vector<std::string> opened;
  // "platform " is nine characters long, so substr(9) leaves the JSON array of requests. Their
  // order is kept: the privacy policy comes first, then the terms.
  for (const std::string& line : run.lines)
    if (line.rfind("platform ", 0) == 0)
      for (const auto& request : json::parse(line.substr(9)))
        if (request["service"] == "openURL") opened.push_back(request["detail"]);
  ASSERT_EQ(opened.size(), 2u) << run.output;
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  EXPECT_EQ(opened[1].rfind("https://", 0), 0u);
  // Two different addresses show that the buttons don't both open the same document.
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_TRUE(heard(run.dumps[0], "ui_button2"));
  EXPECT_TRUE(options(run.dumps[0]).value("isOpen", false));
}

// The store's leaderboard and purchases are not part of this build: their buttons refuse.
TEST_F(OptionsMenuTest, ThePhoneServicesAreRefused) {
  // A second between taps lets the sounds before each one end.
  const auto run = play(kOpen + "seconds 1\n" + tap("Leaderboard") + "dump\nseconds 1\n" + tap("RestorePurchases") +
                        "dump\nplatform\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  for (const json& dump : run.dumps) {
    EXPECT_TRUE(heard(dump, "ui_button3"));
    EXPECT_FALSE(heard(dump, "ui_button2"));
    EXPECT_TRUE(options(dump).value("isOpen", false));
  }
  for (const std::string& line : run.lines) {
    if (line.rfind("platform ", 0) == 0) {
      EXPECT_EQ(line.find("openURL"), std::string::npos) << line;
    }
  }
}

TEST_F(OptionsMenuTest, DeleteWipesEveryKeyQuitsAndTheNextStartIsANewGame) {
  // Some progress first: an order from the main screen is saved at once.
  play("seconds 2\norder 1\nseconds 3\n");
  // Without saved progress the empty store below would prove nothing about the wipe.
  ASSERT_TRUE(stored().count("PlayerBuildQueue") || stored().count("GameBuildStartTime")) << "nothing was saved";

  // The quit ends the run: nothing after the press is read.
  // The restart first offers the queued site's offline earnings; they are taken before the options open.
  const auto wiped = TestSupport::runGame("seconds 4.5\npress Other/UIOffline(Clone)/Menu/Close\nframes 4\n" + kOpen +
                                              tap("Delete") + "seconds 5\necho still running\nquit\n",
                                          {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"}, data.path().string());
  EXPECT_EQ(wiped.exitCode, 0) << wiped.output;
  // The script's own quit would also end with code 0; only the missing echo shows that Delete
  // ended the run earlier.
  EXPECT_FALSE(hasLine(wiped, "still running"));
  EXPECT_TRUE(stored().empty());

  // Same directory as before, now with an emptied store, so the build count and queue must be back
  // at their starting values.
  const auto fresh = play("seconds 2\ndump\n");
  ASSERT_EQ(fresh.dumps.size(), 1u) << fresh.output;
  EXPECT_EQ(fresh.dumps[0]["Player"]["mBuildCount"], 0);
  EXPECT_TRUE(fresh.dumps[0]["Player"]["mBuildQueue"].empty());
}
}  // namespace
