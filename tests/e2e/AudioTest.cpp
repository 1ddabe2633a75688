/*
 * Checks the music and sound effects through the audio section of the state dumps, as no sound can
 * be listened to. Scripts bring the game to rest, to a muted building site, or to a site with and
 * without a finger held on the world, and the tests read clip, pitch, volume and source names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/PrefStore.h"

namespace {
using nlohmann::json;
// The lessons would cover the screens under test.
const std::vector<std::string> kArgs = {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"};

// A missing section reads as an empty object, so the checks that use value() fall back to their
// own defaults instead of throwing.
json audio(const json& dump) { return dump.value("AudioSourceManager", json::object()); }
json music(const json& dump) { return audio(dump).value("music", json::object()); }

TestSupport::RunResult play(const TestSupport::TempDir& data, const std::string& script) {
  auto run = TestSupport::runGame(script + "quit\n", kArgs, data.path().string());
  // A non-fatal check, since ASSERT cannot be used in a function that returns a value; callers
  // check the number of dumps before indexing.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run;
}

TEST(AudioTest, TheTuneWaitsForTheEndOfLoadingThenRunsSlowAtRest) {
  TestSupport::TempDir data;
  const auto run = play(data, "frames 1\ndump\nseconds 2\ndump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  const json& loading = run.dumps[0];
  EXPECT_TRUE(loading["Game"]["Loading"].get<bool>());
  EXPECT_EQ(music(loading).value("clip", ""), "Audio/BGM1");
  // The default is the opposite of what is expected, so a missing field fails the check.
  EXPECT_FALSE(music(loading).value("playing", true));
  const json& resting = run.dumps[1];
  EXPECT_TRUE(music(resting).value("playing", false));
  EXPECT_NEAR(music(resting).value("pitch", 0.0), 0.9, 1e-6);
  EXPECT_NEAR(music(resting).value("volume", 0.0), 1.0, 1e-6);
}

TEST(AudioTest, StoredMutesKeepTheTuneAndTheSoundsQuiet) {
  TestSupport::TempDir data;
  {
    // The inner block ends the store's lifetime before the game opens the same database.
    PrefStore store;
    ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
    store.set("BackgroundMusicMute", "true");
    store.set("SoundMute", "true");
  }
  const auto run = play(data, "seconds 2\norder 1\nseconds 8\ndump\n");
  ASSERT_EQ(run.dumps.size(), 1u) << run.output;
  const json& state = run.dumps[0];
  EXPECT_TRUE(audio(state).value("mBackgroundMusicMute", false));
  EXPECT_TRUE(audio(state).value("mSoundMute", false));
  EXPECT_FALSE(music(state).value("playing", true));
  // Shows that a site really is being built, so the silence is due to the mutes.
  EXPECT_TRUE(state["Game"]["IsBuilding"].get<bool>());
  // The default holds one null and so is not empty, which makes a missing list fail.
  EXPECT_TRUE(audio(state).value("mAudioSource", json::array({nullptr})).empty());
}

TEST(AudioTest, ASiteIsHeardAndAFingerOnTheWorldSpeedsTheTuneUp) {
  TestSupport::TempDir data;
  // Dumps every half second while the site is built, first without, then with a finger on the world.
  std::string script = "seconds 2\norder 1\n";
  // Dumps 0 to 7 come before the finger goes down and 8 to 11 after it, the last two seconds into
  // the touch.
  for (int i = 0; i < 8; ++i) script += "seconds 0.5\ndump\n";
  script += "pointer down 270 500\n";
  for (int i = 0; i < 4; ++i) script += "seconds 0.5\ndump\n";
  const auto run = play(data, script);
  ASSERT_EQ(run.dumps.size(), 12u) << run.output;

  std::set<std::string> heard;
  for (const json& dump : run.dumps) {
    const json sources = audio(dump).value("mAudioSource", json::array());
    // Sounds come and go between dumps, so the names are gathered over the whole run.
    for (const json& source : sources) heard.insert(source.value("name", ""));
  }
  EXPECT_TRUE(heard.count("Sound:train_whistle")) << json(heard).dump();
  // The obstacles of the site are smashed with their own sounds and its blocks land with theirs.
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const std::string& name) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return name.rfind("Sound:Smash", 0) == 0;
  })) << json(heard).dump();
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const std::string& name) {
    return name.rfind("Sound:Build", 0) == 0;
  })) << json(heard).dump();

  const json& building = run.dumps[7];
  EXPECT_TRUE(building["Game"]["IsBuilding"].get<bool>());
  EXPECT_FALSE(building["Game"]["PLAYER_TOUCH"].get<bool>());
  EXPECT_NEAR(music(building)["pitch"].get<double>(), 0.9, 1e-6);
  EXPECT_NEAR(audio(building)["mSoundVolume"].get<double>(), 0.8, 1e-6);
  // Touch: 1.5 a second later (1.5 per second from 0.9 takes 0.4 s).
  const json& held = run.dumps.back();
  EXPECT_TRUE(held["Game"]["PLAYER_TOUCH"].get<bool>());
  EXPECT_NEAR(music(held)["pitch"].get<double>(), 1.5, 1e-6);
}
}  // namespace
