#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {
using nlohmann::json;
// The lessons would cover the screens under test.
const std::vector<std::string> kArgs = {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"};
const std::string kRows = "Build/Menu/Scroll View/Viewport/Content/";

std::string pressRow(int id) { return "press " + kRows + "Build" + std::to_string(id) + "(Clone)/Button\n"; }

json section(const json& dump, const char* name) { return dump.value(name, json::object()); }
json buildMenu(const json& dump, const std::string& key) { return section(dump, "BuildMenu").value(key, json::object()); }
json mainMenu(const json& dump, const std::string& key) { return section(dump, "MainMenu").value(key, json::object()); }
bool active(const json& widget) { return widget.value("active", false); }
json flyingIcons(const json& dump) { return section(dump, "Effect").value("BuildButtonAnimtion", json::array()); }
json queue(const json& dump) { return section(dump, "Player").value("mBuildQueue", json::array()); }
std::vector<std::string> sounds(const json& dump) {
  std::vector<std::string> names;
  for (const auto& source : section(dump, "AudioSourceManager").value("mAudioSource", json::array()))
    names.push_back(source.value("name", ""));
  return names;
}
bool heard(const json& dump, const std::string& sound) {
  const auto names = sounds(dump);
  return std::find(names.begin(), names.end(), "Sound:" + sound) != names.end();
}

TestSupport::RunResult play(const std::string& script) {
  TestSupport::TempDir data;
  auto run = TestSupport::runGame(script + "quit\n", kArgs, data.path().string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run;
}

// After the loading screen: the build menu opened from the main screen.
const std::string kOpenMenu = "seconds 2\npress Main/Bottom/BuildMenu\nframes 4\n";

TEST(BuildMenuOrderTest, AnOrderQueuesTheBuildingAndItsIconFillsTheSlotOnlyWhenItLands) {
  // A press becomes a click within four frames; the icon then needs about a quarter of a second to the queue.
  const auto run = play(kOpenMenu + "dump\n" + pressRow(1) + "frames 4\ndump\nframes 2\ndump\nseconds 2\ndump\n" +
                        pressRow(1) + "frames 4\ndump\nseconds 2\ndump\n");
  ASSERT_EQ(run.dumps.size(), 6u) << run.output;
  const json& opened = run.dumps[0];
  EXPECT_TRUE(section(opened, "BuildMenu").value("isOpen", false));
  EXPECT_TRUE(queue(opened).empty());

  // The order is taken at once; the icon sets off from the row towards queue slot 1, which stays empty.
  const json& ordered = run.dumps[1];
  EXPECT_EQ(queue(ordered), json::array({1}));
  ASSERT_EQ(flyingIcons(ordered).size(), 1u) << ordered.dump();
  EXPECT_EQ(flyingIcons(ordered)[0]["end"], 1);
  EXPECT_FALSE(active(mainMenu(ordered, "BuildingQueueIcon1")));
  EXPECT_TRUE(heard(ordered, "ui_button2"));
  const json& flying = run.dumps[2];
  ASSERT_EQ(flyingIcons(flying).size(), 1u);
  EXPECT_FALSE(active(mainMenu(flying, "BuildingQueueIcon1")));

  const json& landed = run.dumps[3];
  EXPECT_TRUE(flyingIcons(landed).empty());
  EXPECT_TRUE(active(mainMenu(landed, "BuildingQueueIcon1")));
  EXPECT_EQ(mainMenu(landed, "BuildingQueueIcon1")["sprite"], "BuildIcon1-1");
  EXPECT_FALSE(active(mainMenu(landed, "BuildingQueueIcon2")));

  // A second order flies to slot 2 while slot 1 keeps its building.
  const json& second = run.dumps[4];
  EXPECT_EQ(queue(second).size(), 2u);
  ASSERT_EQ(flyingIcons(second).size(), 1u);
  EXPECT_EQ(flyingIcons(second)[0]["end"], 2);
  EXPECT_TRUE(active(mainMenu(second, "BuildingQueueIcon1")));
  EXPECT_FALSE(active(mainMenu(second, "BuildingQueueIcon2")));
  EXPECT_TRUE(active(mainMenu(run.dumps[5], "BuildingQueueIcon2")));
  EXPECT_TRUE(section(run.dumps[5], "BuildMenu").value("isOpen", false));
}

TEST(BuildMenuOrderTest, ALockedRowShowsTheLockAndKindOneIsAlwaysBuildable) {
  // Six orders of kind 1: the sixth finds the queue full and is refused.
  std::string script = kOpenMenu + "dump\n";
  for (int i = 0; i < 6; ++i) script += pressRow(1) + "frames 4\n";
  script += "seconds 2\ndump\n" + pressRow(3) + "frames 4\ndump\n";
  const auto run = play(script);
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;

  const json& fresh = run.dumps[0];
  // Kind 3 needs a resource never obtained: the lock and nothing else.
  EXPECT_TRUE(active(buildMenu(fresh, "BuildLock3")));
  EXPECT_FALSE(active(buildMenu(fresh, "BuildButton3")));
  EXPECT_FALSE(active(buildMenu(fresh, "BuildName3")));
  // Kind 2's recipe is known but short: its red price over the lock.
  EXPECT_TRUE(active(buildMenu(fresh, "BuildLock2")));
  EXPECT_TRUE(active(buildMenu(fresh, "BuildButton2")));
  EXPECT_EQ(buildMenu(fresh, "BuildButton2")["sprite"], "ButtonLock");
  EXPECT_EQ(buildMenu(fresh, "BuildButtonResources1Text2")["text"].get<std::string>().rfind("<color=#FF0000FF>", 0), 0u);
  // Kind 1: free and usable.
  EXPECT_FALSE(buildMenu(fresh, "BuildLock1").contains("active"));
  EXPECT_TRUE(active(buildMenu(fresh, "BuildButton1")));
  EXPECT_TRUE(active(buildMenu(fresh, "BuildName1")));
  EXPECT_EQ(buildMenu(fresh, "BuildButtonResources1")["text"], "Free");
  EXPECT_TRUE(section(fresh, "BuildMenu")["mBuildButtonInteractable"][0].get<bool>());

  const json& full = run.dumps[1];
  EXPECT_EQ(queue(full).size(), 5u);
  EXPECT_TRUE(flyingIcons(full).empty());
  EXPECT_TRUE(section(full, "BuildMenu")["mBuildButtonInteractable"][0].get<bool>());
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_TRUE(active(mainMenu(full, "BuildingQueueIcon" + std::to_string(slot)))) << slot;

  // The button of a locked row is hidden: there is nothing to press.
  const json& locked = run.dumps[2];
  EXPECT_EQ(queue(locked).size(), 5u);
  EXPECT_FALSE(heard(locked, "ui_button2"));
}

TEST(BuildMenuOrderTest, ClosingTheMenuHidesItAndLetsTheWorldTakeTouchesAgain) {
  // A finger held on the world between the main screen's top and bottom bars.
  const std::string hold = "pointer down 270 500\nframes 10\ndump\npointer up 270 500\nframes 1\n";
  const auto run = play(kOpenMenu + hold + "press Build/Menu/Close\nframes 4\ndump\n" + hold);
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;
  const json& open = run.dumps[0];
  EXPECT_TRUE(section(open, "BuildMenu").value("isOpen", false));
  EXPECT_FALSE(section(open, "Game").value("PLAYER_TOUCH", true));

  const json& closed = run.dumps[1];
  EXPECT_FALSE(section(closed, "BuildMenu").value("isOpen", true));
  EXPECT_FALSE(active(buildMenu(closed, "Self")));
  EXPECT_TRUE(heard(closed, "ui_button2"));
  EXPECT_TRUE(heard(closed, "ui_window"));
  EXPECT_TRUE(section(run.dumps[2], "Game").value("PLAYER_TOUCH", false));
}
TEST(BuildMenuOrderTest, TheOrderedSiteSendsItsResourceAndGoldFlyingToTheCounters) {
  std::string script = kOpenMenu + pressRow(1) + "frames 4\npress Build/Menu/Close\nframes 4\n";
  for (int i = 0; i < 80; ++i) script += "seconds 0.5\ndump\n";
  const auto run = play(script);
  std::vector<int> burstIds;
  for (const json& dump : run.dumps) {
    for (const json& burst : section(dump, "Effect").value("ResourcesAnimtion", json::array()))
      if (std::find(burstIds.begin(), burstIds.end(), burst["mId"].get<int>()) == burstIds.end())
        burstIds.push_back(burst["mId"].get<int>());
  }
  ASSERT_FALSE(run.dumps.empty());
  ASSERT_GT(run.dumps.back()["Player"]["mGold"].get<double>(), 0.0) << "the site did not finish";
  // Gold for the completed station, and kind 1's own resource, timber.
  std::sort(burstIds.begin(), burstIds.end());
  EXPECT_EQ(burstIds, (std::vector<int>{0, 1}));
  EXPECT_TRUE(section(run.dumps.back(), "Effect")["ResourcesAnimtion"].empty());
}
}  // namespace
