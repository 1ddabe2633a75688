#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "GameDataTest.h"
#include "TestSupport.h"
#include "core/AudioSourceManager.h"
#include "core/Config.h"
#include "core/Formula.h"
#include "core/Game.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "screens/MainMenu.h"

namespace {
using Click = std::tuple<std::string, std::string, int32_t>;

// The packaged canvas and tables, a new player, and every press recorded instead of dispatched.
class MainMenuTest : public GameDataTest {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    UiModule::registerComponents();
    ASSERT_NO_FATAL_FAILURE(loadGameData());
    AudioSourceManager::getInstance()->setSoundMute(false);
    Game::onButtonClick = [this](const std::string& menu, const std::string& name, int32_t index) {
      clicks.emplace_back(menu, name, index);
    };
    Template canvas = Resources::loadTemplate("Scenes/Canvas");
    ASSERT_TRUE(canvas);
    GameObject* root = Scene::current().instantiate(*canvas);
    menu().setTransform(root->find("Main"));
  }
  void TearDown() override {
    Game::onButtonClick = nullptr;
    GameDataTest::TearDown();
  }

  static Player& player() { return Player::getInstance(); }
  static MainMenu& menu() { return *MainMenu::getInstance(); }
  static GameObject* widget(const std::string& key) {
    GameObject* node = menu().widgets().node(key);
    EXPECT_TRUE(node) << key;
    return node;
  }
  static bool shown(const std::string& key) { return widget(key)->activeInHierarchy(); }
  static std::string text(const std::string& key) { return menu().widgets().text(key)->text(); }
  static std::string sprite(const std::string& key) { return menu().dumpState()[key].value("sprite", ""); }
  static void click(const std::string& key) { menu().widgets().button(key)->click(); }
  static void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
      Time::beginFrame(1.0f / 30.0f);
      menu().update();
    }
  }
  // Sound objects made since the scene was built, oldest first.
  static std::vector<std::string> sounds() {
    std::vector<std::string> names;
    for (const auto& object : Scene::current().root().children())
      if (object->name().rfind("Sound:", 0) == 0 && !object->isDestroyed()) names.push_back(object->name().substr(6));
    return names;
  }

  std::vector<Click> clicks;
};

TEST_F(MainMenuTest, EveryWidgetKeyIsBound) {
  std::vector<std::string> keys = {"Self", "World", "OptionsMenu", "Gold", "Diamond", "GoldIcon", "BuildBonusRate",
                                   "BuildBonusRateText1", "BuildBonusRateText2", "BuildBonusRateText3",
                                   "BuildBonusRate1Icon", "BuildBonusRate1Text", "BuildBonusRate2Icon",
                                   "BuildBonusRate2Text", "UpgradeIcon", "UpgradeLevel", "UpgradeName",
                                   "UpgradeResourcesIcon", "UpgradeResourcesText", "UpgradeGoldIcon", "UpgradeGoldText",
                                   "UpgradeSpeedIcon", "UpgradeSpeedText", "UpgradeButton", "UpgradeButtonText",
                                   "UpgradeButtonPriceIcon", "UpgradeButtonPriceText", "UpgradeMenu", "BuildMenu",
                                   "SpeedUp", "SpeedUpTimer", "Camera"};
  for (int n = 1; n <= 10; ++n)
    for (const char* key : {"ResourcesText", "ResourcesIcon"}) keys.push_back(key + std::to_string(n));
  for (int n = 1; n <= 5; ++n)
    for (const char* key : {"BuildingQueueBackground", "BuildingQueueIcon", "BuildListItem", "BuildListItemIcon"})
      keys.push_back(key + std::to_string(n));
  for (const std::string& key : keys) EXPECT_TRUE(menu().widgets().has(key)) << key;
  // Texts, images and buttons where the screen uses them as such.
  for (const char* key : {"World", "Gold", "Diamond", "ResourcesText3", "SpeedUpTimer", "UpgradeButtonPriceText"})
    EXPECT_TRUE(menu().widgets().text(key)) << key;
  for (const char* key : {"ResourcesIcon1", "BuildingQueueIcon5", "BuildListItemIcon2", "UpgradeButton"})
    EXPECT_TRUE(menu().widgets().image(key)) << key;
  for (const char* key : {"OptionsMenu", "UpgradeMenu", "BuildMenu", "SpeedUp", "Camera", "UpgradeButton",
                          "BuildListItem1", "BuildListItem5"})
    EXPECT_TRUE(menu().widgets().button(key)) << key;
}

TEST_F(MainMenuTest, GoldCountsToEachNewValueInOneSecond) {
  struct Step {
    const char* name;
    double setTo;     // negative: no new value
    int frames;
    const char* shown;
  };
  // The first value shows at once; each later one is reached in one second from what is displayed.
  const Step steps[] = {
      {"first value at once", 500, 0, "500"},
      {"half way up", 1500, 15, "1K"},
      {"new value mid-count restarts from the display", 2500, 15, "1.8K"},
      {"reaches it after one second", -1, 15, "2.5K"},
      {"and stays", -1, 30, "2.5K"},
      {"counts down too", 100, 20, "900"},
      {"never below the target", -1, 40, "100"},
  };
  for (const auto& step : steps) {
    if (step.setTo >= 0) menu().setGold(step.setTo);
    runFrames(step.frames);
    EXPECT_EQ(text("Gold"), step.shown) << step.name;
  }
}

TEST_F(MainMenuTest, ResourceSlotsShowLockedAndUnlockedKinds) {
  player().mResources.assign(player().mResources.size(), Player::kLocked);
  player().mResources[0] = 0;
  player().mResources[2] = 1234;
  menu().flushMainMenu();
  struct Case {
    int id;
    const char* sprite;
    const char* text;
  };
  const Case cases[] = {{1, "Resources1", "0"}, {2, "Resources0", ""}, {3, "Resources3", "1.2K"}, {10, "Resources0", ""}};
  for (const auto& c : cases) {
    const std::string n = std::to_string(c.id);
    EXPECT_EQ(sprite("ResourcesIcon" + n), c.sprite) << c.id;
    EXPECT_EQ(text("ResourcesText" + n), c.text) << c.id;
  }
}

// The panel names the station just finished; the HUD's count has already moved on to the next site.
TEST_F(MainMenuTest, CompletionPanelSaysTheStationIsComplete) {
  menu().setBuildBonusRate(true, 3, 1, 1.0f, 1.1f, 8.3f);
  EXPECT_EQ(text("BuildBonusRateText1"), "Station 3 complete!");
  EXPECT_EQ(text("BuildBonusRateText3"), Language::getInstance().getText(1));
}

// The panel names the finished building by the text whose id is the building's; a free building is id 0.
TEST_F(MainMenuTest, CompletionPanelNamesEveryFinishedBuildingFreeOnesIncluded) {
  for (int32_t id = 0; id <= Config::getInstance().getBuildCount(); ++id) {
    menu().setBuildBonusRate(true, 10, id, 1.0f, 1.1f, 23.3f);
    const std::string name = text("BuildBonusRateText3");
    EXPECT_FALSE(name.empty()) << id;
    EXPECT_NE(name.rfind("id:", 0), 0u) << "building " << id << " has no name text: " << name;
  }
}

TEST_F(MainMenuTest, QuickBuildSlotsFollowTheQuickBuildList) {
  const std::vector<int32_t> list = player().quickBuildList();
  ASSERT_FALSE(list.empty());
  ASSERT_LT(list.size(), 5u);
  for (int slot = 0; slot < 5; ++slot) {
    const std::string n = std::to_string(slot + 1);
    const bool listed = static_cast<size_t>(slot) < list.size();
    EXPECT_EQ(shown("BuildListItem" + n), listed) << slot;
    EXPECT_EQ(widget("BuildListItemIcon" + n)->activeSelf(), listed) << slot;
    if (!listed) continue;
    const int32_t id = list[static_cast<size_t>(slot)];
    const bool affordable = player().checkBuildRequires(id, player().getBuildLevel(id));
    EXPECT_EQ(menu().mBuildListInteractable[static_cast<size_t>(slot)], affordable) << slot;
    const std::string key = affordable ? "BuildIcon" + std::to_string(id) + "-1" : "BuildIconLock" + std::to_string(id) + "-1";
    EXPECT_EQ(sprite("BuildListItemIcon" + n), key) << slot;
  }
}

TEST_F(MainMenuTest, SlotPressesSendTheirIndexOnlyWhenUsable) {
  // A new player can afford kind 1 only; kind 2 is listed behind a lock.
  ASSERT_TRUE(menu().mBuildListInteractable[0]);
  ASSERT_FALSE(menu().mBuildListInteractable[1]);
  click("BuildListItem1");
  click("BuildListItem2");
  const std::vector<Click> sent = {{"Main", "BuildListItem", 0}};
  EXPECT_EQ(clicks, sent);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"ui_button2", "ui_button3"}));

  clicks.clear();
  for (const char* name : {"OptionsMenu", "UpgradeMenu", "BuildMenu", "Camera"}) click(name);
  const std::vector<Click> menus = {{"Main", "OptionsMenu", 0}, {"Main", "UpgradeMenu", 0}, {"Main", "BuildMenu", 0},
                                    {"Main", "Camera", 0}};
  EXPECT_EQ(clicks, menus);
}

TEST_F(MainMenuTest, QueueSlotsShowQueuedBuildingsOnlyWhenFlushed) {
  player().mBuildQueue = {2, 0, 1};
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(widget("BuildingQueueIcon" + std::to_string(n))->activeSelf());
  menu().flushBuildingQueue(2);
  EXPECT_EQ(sprite("BuildingQueueIcon1"), "BuildIcon2-1");
  EXPECT_EQ(sprite("BuildingQueueIcon2"), "BuildIcon0-1");  // the free building
  EXPECT_FALSE(widget("BuildingQueueIcon3")->activeSelf());
  menu().flushBuildingQueue(5);
  EXPECT_TRUE(widget("BuildingQueueBackground3")->activeSelf());
  EXPECT_FALSE(widget("BuildingQueueBackground4")->activeSelf());
  player().mBuildQueue.clear();
  menu().flushBuildingQueue(5);
  EXPECT_FALSE(widget("BuildingQueueIcon1")->activeSelf());
  EXPECT_FALSE(widget("BuildingQueueBackground1")->activeSelf());
}

TEST_F(MainMenuTest, IntroPlaysOnceAndSwitchesItsAnimatorOff) {
  Animator* animator = menu().mAnimator;
  ASSERT_TRUE(animator);
  Scene::current().frame();
  menu().play();
  EXPECT_EQ(animator->currentStateName(), "Main_chuxian");
  for (int i = 0; i < 60 && animator->enabled(); ++i) {
    Time::beginFrame(1.0f / 30.0f);
    Scene::current().frame();
    menu().update();
  }
  EXPECT_FALSE(animator->enabled());
  // The screen ends where the layout put it.
  EXPECT_FLOAT_EQ(widget("Self")->find("Top")->getComponent<RectTransform>()->anchoredPosition().y, 0.0f);
}

// The intro ends by switching the animator off; a speed-up switches it on again for the button's pulse,
// which loops until the speed-up is over and then leaves the button at its own size.
TEST_F(MainMenuTest, TheSpeedUpButtonPulsesWhileASpeedUpRuns) {
  Animator* animator = menu().mAnimator;
  ASSERT_TRUE(animator);
  GameObject* button = widget("SpeedUp");
  button->setActive(true);
  auto frames = [](int count) {
    for (int i = 0; i < count; ++i) {
      Time::beginFrame(1.0f / 30.0f);
      Scene::current().frame();
      menu().update();
    }
  };
  Scene::current().frame();
  menu().play();
  frames(60);
  ASSERT_FALSE(animator->enabled());

  menu().setSpeedUpTimer(120.0f);
  float largest = 0.0f;
  float smallest = 2.0f;
  // Three seconds: several rounds of the pulse.
  for (int i = 0; i < 90; ++i) {
    frames(1);
    largest = std::max(largest, button->localScale().x);
    smallest = std::min(smallest, button->localScale().x);
  }
  EXPECT_GT(largest, 1.04f);
  EXPECT_LT(smallest, 1.02f);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->currentStateName(), "Main_speed_ani");

  menu().setSpeedUpTimer(0.0f);
  frames(3);
  EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(MainMenuTest, SpeedUpCountdownRoundsToWholeSeconds) {
  struct Case {
    float timer;
    bool shown;
    const char* text;
  };
  const Case cases[] = {{3599.4f, true, "59:59"}, {3599.6f, true, "01:00:00"}, {0.4f, true, "00:00"},
                        {2.5f, true, "00:02"},    {0.0f, false, nullptr}};
  for (const auto& c : cases) {
    menu().setSpeedUpTimer(c.timer);
    EXPECT_EQ(widget("SpeedUpTimer")->activeSelf(), c.shown) << c.timer;
    if (c.text) {
      EXPECT_EQ(text("SpeedUpTimer"), c.text) << c.timer;
    }
  }
}

TEST_F(MainMenuTest, QuickUpgradeButtonFollowsTheGold) {
  const int32_t id = player().quickUpgradeBuildId();
  const double price = player().getUpgradePrice(id);
  struct Case {
    double gold;
    bool interactable;
    const char* sprite;
    bool red;
  };
  const Case cases[] = {{price, true, "Button", false}, {price - 1, false, "ButtonLock", true}};
  for (const auto& c : cases) {
    player().mGold = c.gold;
    menu().flushUpgrade();
    EXPECT_EQ(menu().mUpgradeButtonInteractable, c.interactable) << c.gold;
    EXPECT_EQ(sprite("UpgradeButton"), c.sprite) << c.gold;
    EXPECT_EQ(text("UpgradeButtonPriceText").rfind("<color=#FF0000FF>", 0) == 0, c.red) << c.gold;
  }
  clicks.clear();
  click("UpgradeButton");
  EXPECT_TRUE(clicks.empty());
  player().mGold = price;
  menu().flushUpgrade();
  click("UpgradeButton");
  EXPECT_EQ(clicks, (std::vector<Click>{{"Main", "UpgradeButton", id}}));
}

// The shown build speed falls within each ten levels; the panel says so with a minus, not "+ -3".
TEST_F(MainMenuTest, QuickUpgradeSpeedShowsAFallAsAFall) {
  const int32_t id = player().quickUpgradeBuildId();
  const int32_t level = player().getBuildLevel(id);
  const int32_t now = Formula::buildSpeed(level);
  const int32_t next = Formula::buildSpeed(level + 1);
  ASSERT_LT(next, now) << "the packaged data should make the speed fall from level " << level;
  menu().flushUpgrade();
  EXPECT_EQ(text("UpgradeSpeedText"),
            std::to_string(now) + " - <color=#FFABABFF>" + std::to_string(now - next) + "</color> BLOCKS/S");
}
}  // namespace

// Coins fly to the gold icon wherever the window puts it, not to a point fixed for one window size.
TEST_F(MainMenuTest, CoinTargetFollowsTheGoldIconAtEveryWindowSize) {
  const glm::ivec2 sizes[] = {{540, 960}, {1080, 1920}, {720, 1280}};
  for (const auto& size : sizes) {
    Screen::setSize(size.x, size.y);
    for (Canvas* canvas : Canvas::all()) canvas->layout();
    const glm::vec3 target = menu().getTopGoldPosition();
    // The icon sits in the top-left corner of the HUD.
    EXPECT_GT(target.x, 0.0f) << size.x;
    EXPECT_LT(target.x / size.x, 0.2f) << size.x;
    EXPECT_GT(target.y / size.y, 0.85f) << size.y;
    EXPECT_LT(target.y, static_cast<float>(size.y)) << size.y;
  }
  Screen::setSize(540, 960);
}
