/*
 * Runs the whole game on a player prepared on disk, opens the upgrade menu, presses its button and
 * checks the state that the script's dump lines print. A test first writes levels and gold into a
 * preference store in its own temporary directory and closes it, then starts the run on that
 * directory. The dumps come back as JSON in script order, so the index of a dump says at which
 * point of the script it was taken. Prices and level limits come from the configuration loaded in
 * SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/Util.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

namespace {
using nlohmann::json;

// A missing section gives an empty object. The result is a copy, so indexing an absent key with []
// yields null and the comparison fails instead of reading past the object.
json section(const json& dump, const char* name) { return dump.value(name, json::object()); }
json upgradeMenu(const json& dump, const std::string& key) { return section(dump, "UpgradeMenu").value(key, json::object()); }
// Tells whether a source with this name is in the dumped list, not whether it is still playing.
bool heard(const json& dump, const std::string& sound) {
  for (const auto& source : section(dump, "AudioSourceManager").value("mAudioSource", json::array()))
    if (source.value("name", "") == "Sound:" + sound) return true;
  return false;
}
// Ids count from 1 and the array from 0, so id 1 reads index 0; at() throws when the entry is
// missing.
int levelOf(const json& dump, int buildId) {
  return section(dump, "Player").value("mBuildLevel", json::array()).at(static_cast<size_t>(buildId - 1)).get<int>();
}

// After the loading screen: the upgrade menu opened from the main screen.
const std::string kOpenMenu = "seconds 2\npress Main/Bottom/UpgradeMenu\nframes 4\n";
const std::string kPressUpgrade = "press Upgrade/Menu/UpgradeButton\nframes 4\n";

class UpgradeMenuTest : public ::testing::Test {
 protected:
  // The test process needs the configuration as well as the game, because storePlayer and price
  // read it here. A failed load is fatal in SetUp, so the test body is then not run.
  void SetUp() override {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  }
  // A player whose kind 1 stands at `level` with `gold` in hand.
  static void storePlayer(const TestSupport::TempDir& dir, int level, double gold) {
    const int kinds = Config::getInstance().getBuildCount();
    // The other kinds stay at level 1; index 0 belongs to kind 1.
    std::vector<int32_t> levels(static_cast<size_t>(kinds), 1);
    levels[0] = level;
    PrefStore store;
    ASSERT_TRUE(store.open(dir.file("prefs.sqlite3")));
    store.set("PlayerBuildLevel", Util::joinList(levels));
    store.set("PlayerGold", Util::doubleText(gold));
    store.close();
  }
  // Seed, clock and tutorial are fixed so that a run can be repeated. The script gets its "quit"
  // here, so callers leave it out. After a bad exit just the last 4000 characters of the output
  // are shown.
  static TestSupport::RunResult play(const TestSupport::TempDir& dir, const std::string& script) {
    auto run = TestSupport::runGame(script + "quit\n", {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"},
                                    dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    return run;
  }
  static double price(int level) { return Config::getInstance().getBuildLevel(1, level).price; }
};

TEST_F(UpgradeMenuTest, FromAnEvolveLevelTheUpgradeCostsFiveTimesAndTheNextLevelStartsTheFillAgain) {
  const double evolvePrice = price(9) * 5.0;
  TestSupport::TempDir data;
  storePlayer(data, 9, evolvePrice);
  // Three dumps: the open menu, four frames after the press, and a second later, when the opening
  // animation must be over.
  const auto run = play(data, kOpenMenu + "dump\n" + kPressUpgrade + "dump\nseconds 1\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u) << run.output;

  const json& opened = run.dumps[0];
  EXPECT_TRUE(section(opened, "UpgradeMenu").value("isOpen", false));
  EXPECT_EQ(section(opened, "UpgradeMenu")["mSelectedId"], 1);
  EXPECT_EQ(upgradeMenu(opened, "UpgradeButtonText")["text"], "Evolve");
  EXPECT_EQ(upgradeMenu(opened, "UpgradeButton")["sprite"], "ButtonEvolve");
  // Five times the level-9 price of 859.
  ASSERT_DOUBLE_EQ(evolvePrice, 4295.0);
  EXPECT_EQ(upgradeMenu(opened, "UpgradeButtonGoldText")["text"], "4.3K");
  EXPECT_EQ(upgradeMenu(opened, "BuildFill")["sprite"], "UpgradeBuildFillEvolve");
  // The bar is full at level 9 and at one tenth at level 10, so it starts again when the tens are
  // reached.
  EXPECT_FLOAT_EQ(section(opened, "UpgradeMenu")["BuildFillAmount"].get<float>(), 1.0f);
  // "BuildLevel" shows the goal and "Level" the present level: 10 against 9 here, 20 against 10
  // after the upgrade.
  EXPECT_EQ(upgradeMenu(opened, "BuildLevel")["text"], "Level 10");
  EXPECT_EQ(upgradeMenu(opened, "Level")["text"], "Level 9");
  EXPECT_TRUE(heard(opened, "ui_window"));

  // Gold equal to the price is enough; the page follows at once.
  const json& upgraded = run.dumps[1];
  EXPECT_EQ(levelOf(upgraded, 1), 10);
  // 4295 in hand less 4295 paid leaves exactly 0.
  EXPECT_DOUBLE_EQ(section(upgraded, "Player")["mGold"].get<double>(), 0.0);
  EXPECT_TRUE(heard(upgraded, "ui_button2"));
  EXPECT_EQ(upgradeMenu(upgraded, "Level")["text"], "Level 10");
  EXPECT_EQ(upgradeMenu(upgraded, "BuildLevel")["text"], "Level 20");
  EXPECT_EQ(upgradeMenu(upgraded, "BuildFill")["sprite"], "UpgradeBuildFill");
  EXPECT_FLOAT_EQ(section(upgraded, "UpgradeMenu")["BuildFillAmount"].get<float>(), 0.1f);
  EXPECT_EQ(upgradeMenu(upgraded, "UpgradeButtonText")["text"], "Upgrade");
  // Nothing left to pay with: the next price in red on a locked button.
  EXPECT_EQ(upgradeMenu(upgraded, "UpgradeButton")["sprite"], "ButtonLock");
  EXPECT_EQ(upgradeMenu(upgraded, "UpgradeButtonGoldText")["text"],
            "<color=#FF0000FF>1.4K</color>");

  // The opening animation ran once and stopped.
  EXPECT_FALSE(section(run.dumps[2], "UpgradeMenu")["mAnimator"]["enabled"].get<bool>());
}

TEST_F(UpgradeMenuTest, OneGoldShortIsRefusedAndAtTheTopLevelTheButtonStaysLocked) {
  struct Case {
    int level;
    double gold;
    const char* what;
  };
  const int top = Config::getInstance().getBuild(1).maxLevel;
  // Level 9 asks for five times its price, so 4294 is one short; level 4 asks for its plain price.
  // At the top level 1e12 gold rules out a lack of money as the reason for the lock.
  const Case cases[] = {{9, price(9) * 5.0 - 1.0, "one short of the evolve price"},
                        {4, price(4) - 1.0, "one short of the price"},
                        {top, 1e12, "at the top level"}};
  // At the top level the page compares the level with itself: no increase shown.
  for (const Case& c : cases) {
    TestSupport::TempDir data;
    storePlayer(data, c.level, c.gold);
    const auto run = play(data, kOpenMenu + kPressUpgrade + "dump\n");
    ASSERT_EQ(run.dumps.size(), 1u) << c.what << run.output;
    const json& after = run.dumps[0];
    // A refused press must leave both the level and the gold as they were stored.
    EXPECT_EQ(levelOf(after, 1), c.level) << c.what;
    EXPECT_DOUBLE_EQ(section(after, "Player")["mGold"].get<double>(), c.gold) << c.what;
    EXPECT_EQ(upgradeMenu(after, "UpgradeButton")["sprite"], "ButtonLock") << c.what;
    EXPECT_FALSE(section(after, "UpgradeMenu")["mUpgradeButtonInteractable"].get<bool>()) << c.what;
    // The refusal has its own sound; an accepted upgrade plays "ui_button2".
    EXPECT_TRUE(heard(after, "ui_button3")) << c.what;
    if (c.level == top) {
      EXPECT_EQ(upgradeMenu(after, "IncomeText")["text"].get<std::string>().find("<color"), std::string::npos);
    }
  }
}
}  // namespace
