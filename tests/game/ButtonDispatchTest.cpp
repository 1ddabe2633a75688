/*
 * Presses buttons by calling Game::onButtonClickEvent directly and checks the effect on player,
 * save store, ads and engine. The fixture loads the packaged tables for a new player and builds no
 * scene, so only the dispatch by menu, button name and index is at work. press() also returns the
 * log lines written meanwhile, which serve as evidence that a press was handled or dropped.
 * Whether the game was saved is read from a key in PrefStore, so tests that look for a new save
 * wipe the store first.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/Game.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "offers/AdManager.h"
#include "GameDataTest.h"

namespace {
// Game's dispatch on its own: the packaged tables, a new player, no scene.
class ButtonDispatchTest : public GameDataTest {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    ASSERT_NO_FATAL_FAILURE(loadGameData());
  }
  static Player& player() { return Player::getInstance(); }
  // Presses, with the log lines they wrote.
  std::vector<std::string> press(const std::vector<std::tuple<std::string, std::string, int32_t>>& presses) {
    // Captures all output of the whole series, not of one press, so lines are counted over every
    // press in the list.
    testing::internal::CaptureStdout();
    for (const auto& [menu, name, index] : presses) game.onButtonClickEvent(menu, name, index);
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }
  static bool saved() { return PrefStore::instance().has("GameSaveTime"); }
  static size_t count(const std::vector<std::string>& lines, const std::string& text) {
    // Counts whole lines that match exactly; a line that merely contains the text is not counted.
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
  }

  Game game;
};

TEST_F(ButtonDispatchTest, PressesDuringLoadingAreDropped) {
  GameFlags::Loading = true;
  // Both presses would otherwise leave a mark, one in the build queue and one as a quit request.
  const auto lines = press({{"Main", "BuildListItem", 0}, {"Options", "Delete", 0}});
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(player().getBuildQueue().empty());
  EXPECT_FALSE(Engine::instance().quitRequested());
}

TEST_F(ButtonDispatchTest, QuickBuildOrdersTheKindOfThatSlotAndSaves) {
  player().mResources[0] = 10;
  // Read before the press, so the expected kind is the one the slot held at that moment. The size
  // check guards list[1] below.
  const std::vector<int32_t> list = player().quickBuildList();
  ASSERT_GE(list.size(), 2u);
  const auto lines = press({{"Main", "BuildListItem", 1}});
  EXPECT_EQ(count(lines, "onButtonClickEvent:Main name:BuildListItem index:1"), 1u);
  EXPECT_EQ(player().getBuildQueue(), std::vector<int32_t>{list[1]});
  EXPECT_TRUE(saved());

  struct Refused {
    const char* name;
    int32_t index;
  };
  // Out of the list, or more than the queue holds: nothing changes.
  for (const Refused& refused : {Refused{"outside the list", 7}, Refused{"negative", -1}}) {
    press({{"Main", "BuildListItem", refused.index}});
    EXPECT_EQ(player().getBuildQueue().size(), 1u) << refused.name;
  }
  player().mResources[0] = 1000;
  // One order is already queued. With ample stock, eight more presses run into the limit, and the
  // surplus ones leave the queue at its maximum.
  for (int i = 0; i < 8; ++i) press({{"Main", "BuildListItem", 0}});
  EXPECT_EQ(player().getBuildQueue().size(), static_cast<size_t>(Player::kMaxBuildQueue));
}

TEST_F(ButtonDispatchTest, UpgradesPayGoldAndAskForAnInterstitialAtMostEveryTwoMinutes) {
  const int32_t id = player().quickUpgradeBuildId();
  // The price at the starting level. Each case sets all levels back to 1, so it stays valid
  // through the loop.
  const double price = player().getUpgradePrice(id);
  struct Case {
    const char* name;
    const char* menu;
    const char* button;
    double gold;
    int32_t builds;
    float cooldown;
    bool upgraded, saves;
    float cooldownAfter;
  };
  // Gold equal to the price is enough, and one less is refused. The main screen saves at once and
  // asks for no ad. In the menu, an ad is asked for with six sites and a timer at 0, which then
  // becomes 120; five sites or a timer still at 110 leave it as it was.
  const Case cases[] = {
      {"main screen", "Main", "UpgradeButton", price, 3, 0.0f, true, true, 0.0f},
      {"gold short", "Main", "UpgradeButton", price - 1, 3, 0.0f, false, false, 0.0f},
      {"menu, six sites, no cooldown", "Upgrade", "Upgrade", price, 6, 0.0f, true, false, 120.0f},
      {"menu, cooldown running", "Upgrade", "Upgrade", price, 6, 110.0f, true, false, 110.0f},
      {"five sites are not enough", "Upgrade", "Upgrade", price, 5, 0.0f, true, false, 0.0f},
  };
  for (const auto& c : cases) {
    // Store, levels and ad state are all set back, otherwise a save or an ad request from the
    // previous case would be taken for this one.
    PrefStore::instance().deleteAll();
    player().mBuildLevel.assign(player().mBuildLevel.size(), 1);
    player().mGold = c.gold;
    player().mBuildCount = c.builds;
    game.mMainUpgradeTimer = c.cooldown;
    AdManager::getInstance()->reset();
    const auto lines = press({{c.menu, c.button, id}});
    EXPECT_EQ(player().getBuildLevel(id), c.upgraded ? 2 : 1) << c.name;
    EXPECT_DOUBLE_EQ(player().mGold, c.upgraded ? c.gold - price : c.gold) << c.name;
    EXPECT_EQ(saved(), c.saves) << c.name;
    EXPECT_FLOAT_EQ(game.mMainUpgradeTimer, c.cooldownAfter) << c.name;
    // Only the case that asks for an ad ends at 120. The running timer is set to 110 so that the
    // two cannot be confused.
    const bool asked = c.cooldownAfter == 120.0f;
    EXPECT_EQ(count(lines, "AdManager interstitialShow isInterstitialReady:False"), asked ? 1u : 0u) << c.name;
    EXPECT_EQ(AdManager::getInstance()->mType, asked ? "MAIN_UPGRADE" : "") << c.name;
    EXPECT_EQ(AdManager::getInstance()->mIsInterstitial, asked) << c.name;
  }
  // After the wipe, a save can only come from closing the menu, which is when upgrades made there
  // are stored.
  PrefStore::instance().deleteAll();
  press({{"Upgrade", "Close", 0}});
  EXPECT_TRUE(saved());
}

TEST_F(ButtonDispatchTest, DeleteWipesTheStoreAndEndsTheApp) {
  PrefStore::instance().set("PlayerGold", "100");
  PrefStore::instance().set("VibrateOn", "false");
  // Neither another button in Options nor a Delete from another menu may wipe the store: menu and
  // name must both match.
  press({{"Options", "Close", 0}, {"Elsewhere", "Delete", 0}});
  EXPECT_TRUE(PrefStore::instance().has("PlayerGold"));
  EXPECT_FALSE(Engine::instance().quitRequested());
  press({{"Options", "Delete", 0}});
  EXPECT_FALSE(PrefStore::instance().has("PlayerGold"));
  // The settings go together with the progress, not just the player's gold.
  EXPECT_FALSE(PrefStore::instance().has("VibrateOn"));
  EXPECT_TRUE(Engine::instance().quitRequested());
}
}  // namespace
