#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/PrefStore.h"

namespace {
using nlohmann::json;

bool heard(const json& dump, const std::string& sound) {
  for (const auto& source : dump.value("AudioSourceManager", json::object()).value("mAudioSource", json::array()))
    if (source.value("name", "") == "Sound:" + sound) return true;
  return false;
}

TEST(SpeedUpButtonTest, WhileASpeedUpRunsTheButtonShowsItsCountdownAndATapOpensNoOffer) {
  TestSupport::TempDir data;
  {
    // Four sites started: the offer shows on the first frame after loading.
    PrefStore store;
    ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
    store.set("PlayerBuildCount", "4");
    store.close();
  }
  const auto run = TestSupport::runGame(
      "seconds 2\ndump\nad SPEED_UP ADDSPEED rewarded 0\nseconds 6.2\nadvert close\nseconds 3\ndump\nseconds 1\npress Main/Bottom/SpeedUp\nframes 4\ndump\nquit\n",
      // The first lesson would cover the speed-up button.
      {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"}, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  const json& offered = run.dumps[0];
  EXPECT_TRUE(offered["MainMenu"]["SpeedUp"]["active"].get<bool>());
  EXPECT_FALSE(offered["MainMenu"]["SpeedUpTimer"]["active"].get<bool>());

  const json& running = run.dumps[1];
  ASSERT_TRUE(running["Game"]["SPEED_UP"].get<bool>()) << run.output;
  EXPECT_TRUE(running["MainMenu"]["SpeedUp"]["active"].get<bool>());
  EXPECT_TRUE(running["MainMenu"]["SpeedUpTimer"]["active"].get<bool>());
  // 120 s granted, a little over 3 s gone: the countdown reads 01:57 or 01:56.
  EXPECT_EQ(running["MainMenu"]["SpeedUpTimer"]["text"].get<std::string>().rfind("01:5", 0), 0u);

  // The tap is heard as a click; the game opens no second offer while the speed-up runs.
  const json& tapped = run.dumps[2];
  EXPECT_TRUE(heard(tapped, "ui_button2"));
  EXPECT_FALSE(heard(tapped, "ui_button3"));
  EXPECT_TRUE(tapped["GiftMenu"]["mList"].empty()) << tapped["GiftMenu"].dump();
  EXPECT_TRUE(tapped["Game"]["SPEED_UP"].get<bool>());
}
}  // namespace
