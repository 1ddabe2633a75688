/*
 * Checks the build menu: which rows it shows, how it prices them and what its buttons do. SetUp
 * makes a temporary asset folder from small hand-written tables and links to the packaged folders,
 * so costs are known while layouts and pictures are the real ones. A test gives the player
 * resources, binds the menu to a canvas and opens it, then reads widgets by key. Clicks pass
 * through Game::onButtonClick into the clicks list, and sounds are read from the objects they
 * leave in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "GameDataTest.h"
#include "TestSupport.h"
#include "core/AudioSourceManager.h"
#include "core/Config.h"
#include "core/Game.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "screens/BuildMenu.h"

namespace {
namespace fs = std::filesystem;
using Click = std::tuple<std::string, std::string, int32_t>;

// Six kinds: kind 2 needs two units of resource 1; kind k > 2 needs one unit of resource k - 2 and two of
// resource k - 1. Every level produces 2 units of the kind's own resource.
std::string smallTables() {
  // Sections are split by "|", records by ";" and fields by ",". The loop below appends one more
  // section for each kind.
  std::string document = "1,1,1|1,11;2,12;3,13;4,14;5,15;6,16|1,1,1,12;2,2,2,12;3,3,3,12;4,4,4,12;5,5,5,12;6,6,6,12";
  for (int kind = 1; kind <= 6; ++kind) {
    document += "|";
    // The separator goes before every record but the first, so a section reads
    // "|1,10,1,2,2;2,10,1,2,2;" and so on up to level 12.
    for (int level = 1; level <= 12; ++level) document += (level > 1 ? ";" : "") + std::to_string(level) + ",10,1,2,2";
  }
  return document;
}

class BuildMenuTest : public GameDataTest {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    UiModule::registerComponents();
    TestSupport::copyCatalogue(assets.path());
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // loadGameData reads it. Writing after the copy lets these tables replace any of the same
    // name.
    std::ofstream(assets.path() / "BuildData.txt") << smallTables();
    std::ofstream(assets.path() / "Global.json") << R"({"build_bonus_rate": 1.05, "build_time": 60})";
    for (const char* folder : {"Prefabs", "Images", "Languages", "Audio", "Fonts"})
      fs::create_directory_symlink(fs::path(TRACKFALL_ASSET_DIR) / folder, assets.path() / folder);
    // A fatal check inside a helper only leaves that helper; this wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(loadGameData(assets.path().string()));
    AudioSourceManager::getInstance()->setSoundMute(false);
    // The handler captures this fixture, so TearDown must remove it before the fixture is
    // destroyed.
    Game::onButtonClick = [this](const std::string& menu, const std::string& name, int32_t index) {
      clicks.emplace_back(menu, name, index);
    };
  }
  void TearDown() override {
    Game::onButtonClick = nullptr;
    GameFlags::DEMO = true;
    GameDataTest::TearDown();
  }

  static Player& player() { return Player::getInstance(); }
  static BuildMenu& menu() { return *BuildMenu::getInstance(); }

  // The menu's layer on a canvas, bound as the game binds it.
  GameObject* bindMenu() {
    // Tests that give resources or change flags do so before binding and opening, so the rows are
    // first filled with those values.
    GameObject* canvas = Scene::current().createObject("Canvas");
    Template layer = Resources::loadTemplate("Prefabs/UI/BuildMenu");
    EXPECT_TRUE(layer);
    GameObject* root = Scene::current().instantiate(*layer, canvas);
    menu().setTransform(root);
    return root;
  }
  static GameObject* widget(const std::string& key) {
    GameObject* node = menu().widgets().node(key);
    EXPECT_TRUE(node) << key;
    return node;
  }
  static bool active(const std::string& key) { return widget(key)->activeSelf(); }
  static std::string text(const std::string& key) { return menu().widgets().text(key)->text(); }
  // Gives the path of the picture, or an empty string when the image has none.
  static std::string sprite(const std::string& key) {
    const auto& picture = menu().widgets().image(key)->sprite();
    return picture ? picture->path : "";
  }
  static void click(const std::string& key) { menu().widgets().button(key)->click(); }
  // Sound objects created since the scene was cleared, oldest first.
  static std::vector<std::string> sounds() {
    std::vector<std::string> names;
    // The test for position 0 means "starts with", and "Sound:" has six characters, so substr(6)
    // leaves the key. Objects already destroyed but still listed are passed over.
    for (const auto& object : Scene::current().root().children())
      if (object->name().rfind("Sound:", 0) == 0 && !object->isDestroyed()) names.push_back(object->name().substr(6));
    return names;
  }
  static void forgetSounds() {
    // Lets a test hear only what follows, for instance without the window sound from open(). The
    // frame after the loop gives the scene the chance to drop the destroyed objects.
    for (const auto& object : Scene::current().root().children())
      if (object->name().rfind("Sound:", 0) == 0) Scene::current().destroy(object.get());
    Scene::current().frame();
  }

  TestSupport::TempDir assets;
  std::vector<Click> clicks;
};

// Widget keys without the row number: "BuildName" + "2" is the name in row 2. These parts appear
// and disappear together, so the tests check them as one group.
const char* const kContent[] = {"BuildIcon",        "BuildLevel",
                                "BuildName",        "BuildDescription",
                                "BuildProducesResourcesIcon", "BuildProducesResourcesText",
                                "BuildProducesGoldIcon",      "BuildProducesGoldText"};

TEST_F(BuildMenuTest, OneRowPerKindInOrderWithTheBarColoursRepeating) {
  GameFlags::DEMO = false;
  GameObject* root = bindMenu();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(menu().isOpen());
  const GameObject* content = root->find("Menu/Scroll View/Viewport/Content");
  // Fatal, because the loop below reads children by index.
  ASSERT_EQ(content->childCount(), 6u);
  // There are five bar pictures for six rows, so the sixth row starts again with the first.
  const char* bars[] = {"build_bar_1", "build_bar_2", "build_bar_3", "build_bar_4", "build_bar_5", "build_bar_1"};
  for (int id = 1; id <= 6; ++id) {
    // Kinds count from 1 and children from 0.
    const GameObject* row = content->child(static_cast<size_t>(id - 1));
    EXPECT_EQ(row->name(), "Build" + std::to_string(id) + "(Clone)");
    EXPECT_EQ(widget("Build" + std::to_string(id)), row);
    EXPECT_EQ(row->find("Background")->getComponent<Image>()->sprite()->path, std::string("Images/") + bars[id - 1]);
  }
  // The requirement widgets follow the row's template.
  EXPECT_TRUE(menu().widgets().has("BuildButtonResources1"));
  // The first row has no lock widget, in line with kind 1 being buildable from the start.
  EXPECT_FALSE(menu().widgets().has("BuildLock1"));
  // The first number in such a key is the requirement and the last one the kind: requirement 1 of
  // kind 2 sits in child 1, and requirement 2 of kind 5 in child 4.
  EXPECT_EQ(widget("BuildButtonResources1Icon2"), content->child(1)->find("Button/Resources/Icon"));
  EXPECT_EQ(widget("BuildButtonResources2Text5"), content->child(4)->find("Button/Resources/Res2/Text"));
}

TEST_F(BuildMenuTest, BuildingOneIsAlwaysBuildableAndFree) {
  bindMenu();
  menu().open();
  EXPECT_TRUE(menu().isOpen());
  EXPECT_TRUE(menu().isBuildButtonInteractable(1));
  // Kind 1 costs nothing, so its requirement widget holds a text from the language table and no
  // number.
  EXPECT_EQ(text("BuildButtonResources1"), Language::getInstance().getText(116));
  EXPECT_TRUE(active("BuildButton1"));
  for (const char* key : kContent) EXPECT_TRUE(active(std::string(key) + "1")) << key;
  EXPECT_EQ(text("BuildButtonText1"), Language::getInstance().getText(123));
  EXPECT_EQ(text("BuildLevel1"), Language::getInstance().getText(115) + " 1");
  EXPECT_EQ(text("BuildName1"), Language::getInstance().getText(Config::getInstance().getBuild(1).nameTextId));
  EXPECT_EQ(text("BuildDescription1"), Language::getInstance().getText(90));
  // Two units per level 1 building, as set in the small tables.
  EXPECT_EQ(text("BuildProducesResourcesText1"), "+2");
  EXPECT_EQ(sprite("BuildIcon1"), "Images/build_icon_1_1");
  EXPECT_EQ(sprite("BuildProducesResourcesIcon1"), "Images/resources_1");
  forgetSounds();
  click("BuildButton1");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"ui_button2"}));
  // The click reports the menu, the button name without its number, and the kind as index.
  EXPECT_EQ(clicks, (std::vector<Click>{{"Build", "Build", 1}}));
}

TEST_F(BuildMenuTest, ARecipeWithANeverObtainedResourceHidesTheRowBehindTheLock) {
  bindMenu();
  menu().open();
  // Kind 3 needs resource 2, which no one has produced yet.
  EXPECT_TRUE(active("BuildLock3"));
  EXPECT_FALSE(active("BuildButton3"));
  for (const char* key : kContent) EXPECT_FALSE(active(std::string(key) + "3")) << key;
}

TEST_F(BuildMenuTest, AKnownRecipeNotYetAffordableShowsTheRedPriceOverTheLock) {
  bindMenu();
  menu().open();
  // Kind 2 needs two units of resource 1 (known, none held); its own resource 2 is still locked.
  EXPECT_TRUE(active("BuildLock2"));
  EXPECT_TRUE(active("BuildButton2"));
  for (const char* key : kContent) EXPECT_FALSE(active(std::string(key) + "2")) << key;
  // The amount is wrapped in colour markup when the player holds too little; an affordable amount
  // is the bare number.
  EXPECT_EQ(text("BuildButtonResources1Text2"), "<color=#FF0000FF>2</color>");
  EXPECT_EQ(sprite("BuildButtonResources1Icon2"), "Images/resources_1");
  EXPECT_EQ(sprite("BuildButton2"), "Images/button_lock");
  EXPECT_FALSE(menu().isBuildButtonInteractable(2));
  forgetSounds();
  // The locked button still reacts to a click, but with another sound and without reaching the
  // game's handler.
  click("BuildButton2");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"ui_button3"}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(BuildMenuTest, AnAffordableRecipeShowsTheRowAndAPlainPrice) {
  // Five units cover the two needed. Resource 2 is still unknown here, so being affordable is
  // enough to open the row.
  player().incResources(1, 5);
  bindMenu();
  menu().open();
  EXPECT_FALSE(active("BuildLock2"));
  EXPECT_TRUE(active("BuildButton2"));
  for (const char* key : kContent) EXPECT_TRUE(active(std::string(key) + "2")) << key;
  EXPECT_EQ(text("BuildButtonResources1Text2"), "2");
  EXPECT_EQ(sprite("BuildButton2"), "Images/button");
  EXPECT_TRUE(menu().isBuildButtonInteractable(2));
}

TEST_F(BuildMenuTest, AKindWhoseOwnResourceIsKnownShowsItsRowEvenWhenShort) {
  // Resources 2 and 3 known (their kinds were ordered before); one unit of resources 1 and 2 held.
  player().incResources(1, 1);
  player().incResources(2, 1);
  // Adding zero units makes a resource known while none is held.
  player().incResources(3, 0);
  bindMenu();
  menu().open();
  for (int id : {2, 3}) {
    const std::string n = std::to_string(id);
    EXPECT_FALSE(active("BuildLock" + n)) << id;
    EXPECT_TRUE(active("BuildName" + n)) << id;
    // A visible row does not mean a usable button: kind 2 has one of two units, and kind 3 has one
    // of two units of resource 2.
    EXPECT_FALSE(menu().isBuildButtonInteractable(id)) << id;
  }
  // Kind 3: one unit of resource 1 held (enough), two of resource 2 needed (short).
  EXPECT_EQ(text("BuildButtonResources1Text3"), "1");
  EXPECT_EQ(text("BuildButtonResources2Text3"), "<color=#FF0000FF>2</color>");
  EXPECT_EQ(sprite("BuildButtonResources2Icon3"), "Images/resources_2");
}

TEST_F(BuildMenuTest, ABuildClickRefreshesOnlyItsOwnRow) {
  // Four units pay for one building and leave two, exactly enough for the next, so row 2 stays
  // affordable after the order.
  player().incResources(1, 4);
  bindMenu();
  menu().open();
  // The game takes the order as it would: kind 2 pays two units of resource 1 and makes resource 2 known.
  Game::onButtonClick = [this](const std::string& menuName, const std::string& name, int32_t index) {
    clicks.emplace_back(menuName, name, index);
    // The order changes the player during the click, before the row is checked below.
    EXPECT_TRUE(player().build(index));
  };
  click("BuildButton2");
  EXPECT_EQ(clicks, (std::vector<Click>{{"Build", "Build", 2}}));
  EXPECT_EQ(player().getResources(1), 2);
  EXPECT_EQ(text("BuildButtonResources1Text2"), "2");
  EXPECT_TRUE(menu().isBuildButtonInteractable(2));
  // Kind 3 is no longer locked, but its row waits for the next refresh.
  ASSERT_FALSE(player().isBuildLock(3));
  EXPECT_FALSE(active("BuildButton3"));
  // A full refresh brings row 3 up to date: resource 2 is now known, so the price appears, but
  // none of it is held. Kind 3's own resource is still unknown, so the lock stays visible too.
  menu().flush();
  EXPECT_TRUE(active("BuildButton3"));
  EXPECT_TRUE(active("BuildLock3"));
  EXPECT_EQ(text("BuildButtonResources1Text3"), "1");
  EXPECT_EQ(text("BuildButtonResources2Text3"), "<color=#FF0000FF>2</color>");
}

TEST_F(BuildMenuTest, OpeningAndClosingPlayTheWindowSound) {
  bindMenu();
  menu().flush();  // closed: nothing to refresh, nothing heard
  EXPECT_TRUE(sounds().empty());
  menu().open();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"ui_window"}));
  forgetSounds();
  click("Close");
  EXPECT_FALSE(menu().isOpen());
  // The button's own click sound comes first and the window sound of closing second.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"ui_button2", "ui_window"}));
  EXPECT_EQ(clicks, (std::vector<Click>{{"Build", "Close", 0}}));
}

TEST_F(BuildMenuTest, AMenuWithoutItsListStillOpensAndCloses) {
  // A bare object has none of the layer's children. Binding must report the absent list and carry
  // on, so that open and close still work.
  GameObject* root = Scene::current().createObject("Build");
  testing::internal::CaptureStdout();
  menu().setTransform(root);
  const std::string log = testing::internal::GetCapturedStdout();
  // Searches within the output, since binding may print other lines as well.
  EXPECT_NE(log.find("BuildMenu: no Menu/Scroll View/Viewport/Content"), std::string::npos) << log;
  menu().open();
  EXPECT_TRUE(menu().isOpen());
  menu().close();
  EXPECT_FALSE(menu().isOpen());
}

TEST_F(BuildMenuTest, TheMenuLetsGoOfAClearedScene) {
  bindMenu();
  Scene::current().clear();
  EXPECT_FALSE(menu().isOpen());
  // Both calls must get through without a scene behind them, and neither may bring the old root
  // back.
  menu().open();
  menu().flushBuildBar(2);
  EXPECT_FALSE(menu().widgets().has("Self"));
}
}  // namespace
