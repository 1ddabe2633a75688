#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "TestSupport.h"

namespace {
// The lessons would cover the screens under test.
const std::vector<std::string> kArgs = {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"};

// A widget's entry in the "MainMenu" dump section; empty when the section or the key is missing.
nlohmann::json widget(const nlohmann::json& dump, const std::string& key) {
  return dump.value("MainMenu", nlohmann::json::object()).value(key, nlohmann::json::object());
}
nlohmann::json menuState(const nlohmann::json& dump, const std::string& key) { return widget(dump, key); }
// The sound effects the audio manager keeps, by object name.
std::vector<std::string> soundsPlaying(const nlohmann::json& dump) {
  std::vector<std::string> names;
  for (const auto& source : dump.value("AudioSourceManager", nlohmann::json::object()).value("mAudioSource", nlohmann::json::array()))
    names.push_back(source.value("name", ""));
  return names;
}
bool slotUsable(const nlohmann::json& dump, size_t slot) {
  const nlohmann::json list = menuState(dump, "mBuildListInteractable");
  return list.is_array() && list.size() > slot && list[slot].get<bool>();
}

// "BuildIcon3-1" → 3.
int kindOf(const std::string& spriteKey) {
  std::smatch match;
  static const std::regex pattern("BuildIcon(?:Lock)?(\\d+)-\\d+");
  return std::regex_match(spriteKey, match, pattern) ? std::stoi(match[1]) : -1;
}

size_t countLines(const TestSupport::RunResult& run, const std::string& text) {
  return static_cast<size_t>(
      std::count_if(run.lines.begin(), run.lines.end(), [&](const std::string& line) { return line == text; }));
}

TEST(MainScreenTest, NewGameFillsTheLoadingBarInOneSecondThenShowsTheMainScreen) {
  TestSupport::TempDir data;
  // Frames of 1/30 s: the bar runs out on the 30th frame after the first.
  const auto run = TestSupport::runGame("frames 1\ndump\nframes 14\ndump\nframes 13\ndump\nframes 5\ndump\nquit\n",
                                        kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  struct Expect {
    bool loading;
    float fillMin, fillMax;
  };
  const Expect expected[] = {{true, 0.0f, 0.07f}, {true, 0.45f, 0.55f}, {true, 0.9f, 0.99f}, {false, 1.0f, 1.0f}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& game = run.dumps[i]["Game"];
    EXPECT_EQ(game["Loading"].get<bool>(), expected[i].loading) << i;
    EXPECT_GE(game["loadingFill"].get<float>(), expected[i].fillMin) << i;
    EXPECT_LE(game["loadingFill"].get<float>(), expected[i].fillMax) << i;
  }
  EXPECT_EQ(countLines(run, "Close Loading"), 1u);

  // The main screen stands under the loading screen from the start and plays its intro when it closes.
  const auto& shown = run.dumps.back();
  EXPECT_TRUE(widget(shown, "Self")["active"].get<bool>());
  EXPECT_EQ(widget(shown, "Gold")["text"], "0");
  EXPECT_EQ(widget(shown, "World")["text"], "Station 0");
  EXPECT_EQ(widget(shown, "ResourcesText1")["text"], "0");
  EXPECT_EQ(widget(shown, "ResourcesIcon1")["sprite"], "Resources1");
  EXPECT_EQ(widget(shown, "ResourcesText2")["text"], "");
  EXPECT_EQ(widget(shown, "ResourcesIcon2")["sprite"], "Resources0");
  EXPECT_FALSE(widget(shown, "BuildingQueueIcon1")["active"].get<bool>());
  EXPECT_FALSE(widget(shown, "SpeedUp")["active"].get<bool>());
  EXPECT_EQ(menuState(shown, "mAnimator").value("state", ""), "Main_chuxian");
}

TEST(MainScreenTest, QuickBuildSlotsOrderTheirKindAndALockedSlotSendsNothing) {
  TestSupport::TempDir data;
  const std::string script =
      "frames 45\ndump\n"
      "press Main/Bottom/BuildList/Item2\nframes 3\ndump\n"  // locked: nothing is sent
      "press Main/Bottom/BuildList/Item1\nframes 3\ndump\n"  // the only affordable kind
      "frames 900\ndump\n"                                   // its site has finished
      "pointer down 270 480\nframes 1\npointer up 270 480\nframes 2\n"  // the new-kind notice tapped away
      "press Main/Bottom/BuildList/Item1\nframes 3\ndump\n"  // now the next kind is affordable
      "frames 60\ndump\nquit\n";
  const auto run = TestSupport::runGame(script, kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 6u) << run.output;
  const auto& start = run.dumps[0];
  const auto& afterLocked = run.dumps[1];
  const auto& afterOrder = run.dumps[2];
  const auto& finished = run.dumps[3];
  const auto& afterSecond = run.dumps[4];
  const auto& landed = run.dumps[5];

  // A new player can afford one kind; the next one is listed behind its lock.
  const int first = kindOf(widget(start, "BuildListItemIcon1")["sprite"]);
  EXPECT_TRUE(slotUsable(start, 0));
  EXPECT_FALSE(slotUsable(start, 1));
  EXPECT_EQ(widget(start, "BuildListItemIcon2")["sprite"].get<std::string>().rfind("BuildIconLock", 0), 0u);

  EXPECT_EQ(soundsPlaying(afterLocked), std::vector<std::string>{"Sound:ui_button3"});
  EXPECT_EQ(afterLocked["Player"]["mBuildQueue"], start["Player"]["mBuildQueue"]);
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:BuildListItem index:1"), 0u);

  EXPECT_EQ(afterOrder["Player"]["mBuildQueue"], nlohmann::json::array({first}));
  EXPECT_TRUE(afterOrder["Game"]["IsBuilding"].get<bool>());
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:BuildListItem index:0"), 2u);

  // The finished site produced its resource, which pays for the next kind in slot 1.
  EXPECT_TRUE(finished["Player"]["mBuildQueue"].empty());
  const int units = finished["Player"]["mResources"][0].get<int>();
  EXPECT_GT(units, 0);
  EXPECT_EQ(widget(finished, "ResourcesText1")["text"], std::to_string(units));
  const int second = kindOf(widget(finished, "BuildListItemIcon1")["sprite"]);
  EXPECT_GT(second, first);
  EXPECT_TRUE(slotUsable(finished, 0));

  EXPECT_EQ(afterSecond["Player"]["mBuildQueue"], nlohmann::json::array({second}));
  const int left = afterSecond["Player"]["mResources"][0].get<int>();
  EXPECT_LT(left, units);
  EXPECT_EQ(widget(afterSecond, "ResourcesText1")["text"], std::to_string(left));
  EXPECT_TRUE(afterSecond["Game"]["IsBuilding"].get<bool>());

  // The queue slot fills when the flying icon lands.
  EXPECT_TRUE(widget(landed, "BuildingQueueIcon1")["active"].get<bool>());
  EXPECT_EQ(kindOf(widget(landed, "BuildingQueueIcon1")["sprite"]), second);
}

TEST(MainScreenTest, PressRefusesHiddenWidgetsAndNamesMissingOnes) {
  TestSupport::TempDir data;
  const auto run = TestSupport::runGame(
      "frames 45\npress Main/Bottom/SpeedUp\nframes 3\ndump\npress Main/Bottom/NoSuchButton\nframes 1\n", kArgs,
      data.path().string());
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_EQ(countLines(run, "press: Main/Bottom/SpeedUp is hidden; nothing pressed"), 1u) << run.output;
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:SpeedUp index:0"), 0u);
  EXPECT_NE(run.output.find("script: line 5: press: no widget at Main/Bottom/NoSuchButton"), std::string::npos)
      << run.output;
}
}  // namespace
