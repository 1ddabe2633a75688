/*
 * Runs a game on a screen table extended by one demo row and checks what that row alone brings:
 * wiring to the canvas, updates, the open-menu state and the routing of button presses. startWith
 * installs the table and then starts the game on a small canvas; the tests play past loading,
 * click the demo's button and read the result from the log and from the sound objects. The screens
 * are singletons and the table is set globally, so the fixture resets the state that would carry
 * over between tests. Two further tests cover binding without a started game and the consistency
 * of the game's own rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoScreen.h"
#include "GameFixtures.h"
#include "engine/Dump.h"
#include "engine/ui/Button.h"
#include "core/AudioSourceManager.h"
#include "screens/ScreenTable.h"

namespace {
// Binds whatever part of the canvas it is given: the canvas itself, or a child that is missing.
template <int kVariant>
class BareScreen : public ScreenControllerOf<BareScreen<kVariant>> {
 public:
  // Stays null until attach runs, which is how a test tells a bound screen from an unbound one.
  GameObject* mRoot = nullptr;

 private:
  // The constructor is private, so the base needs this friendship to create the single instance.
  friend ScreenControllerOf<BareScreen<kVariant>>;
  // Variant 0 passes an empty child name and so binds the canvas itself; any other variant asks
  // for the child "Missing".
  BareScreen()
      : ScreenControllerOf<BareScreen<kVariant>>(kVariant == 0 ? "CanvasScreen" : "LostScreen", "Bare",
                                                  kVariant == 0 ? "" : "Missing") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override {
    mRoot = root;
    // The base depends on the template parameter, so its member is found only through this->.
    this->mTransformDictionary.reset(root);
  }
};

// The game's table with one more row.
ScreenTable gameScreensAnd(const ScreenRow& row) {
  // Works on a copy, so the game's own table stays as it is for other tests.
  std::vector<ScreenRow> rows = ScreenTable::game().rows();
  rows.push_back(row);
  return ScreenTable(rows);
}

// Runs the action with stdout captured and returns what it printed, split into lines. Captures
// cannot be nested, so the action must not start one itself.
std::vector<std::string> loggedLines(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

// Exactly one match counts: a line logged twice fails just like a missing one.
bool logged(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line) == 1;
}

// A game whose canvas holds the demo panel and an empty main screen (so the main screen lets go of any
// earlier test's scene), with `table` as its screen table.
class ScreenTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The demo screen is a singleton, so its update count would otherwise carry over from an
    // earlier test.
    demo().mUpdates = 0;
    AudioSourceManager::getInstance()->setSoundMute(false);
  }
  // The table is a local of the test body, so the pointer to it must not stay installed for the
  // next test.
  void TearDown() override { ScreenTable::use(nullptr); }

  Game& startWith(const ScreenTable& table) {
    // The table goes in before the game starts, because the start wires the screens from it.
    ScreenTable::use(&table);
    Game& game = fixture.start([this](GameObject* canvas) {
      fixture.world().object("Main", canvas);
      mPanel = fixture.world().object("Demo", canvas);
      fixture.world().object("Close", mPanel)->addComponent<Button>();
    });
    return game;
  }
  // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  void playPastLoading() { ASSERT_TRUE(fixture.runUntil([] { return !Game::Loading; }, 120)); }
  static DemoScreen& demo() { return *DemoScreen::getInstance(); }
  // Sound objects of `key` not yet cleaned up.
  static int sounds(const std::string& key) {
    int count = 0;
    const nlohmann::json state = AudioSourceManager::getInstance()->dumpState();
    for (const auto& sound : state["mAudioSource"])
      count += sound["name"] == "Sound:" + key ? 1 : 0;
    return count;
  }
  void clickClose() { demo().widgets().button("Close")->click(); }

  GameFixture fixture;
  GameObject* mPanel = nullptr;
};

TEST_F(ScreenTableTest, OneRowWiresAdvancesCountsAndAnswersANewScreen) {
  const ScreenTable table = gameScreensAnd({"Demo", screenOf<DemoScreen>, true, onDemoButtonClickEvent});
  startWith(table);
  EXPECT_EQ(demo().widgets().node("Self"), mPanel);
  EXPECT_FALSE(mPanel->activeSelf());
  EXPECT_TRUE(Dump::collect().contains("DemoScreen"));
  ASSERT_NO_FATAL_FAILURE(playPastLoading());
  // Not advanced behind the loading screen.
  EXPECT_EQ(demo().mUpdates, 0);
  fixture.frames(3);
  EXPECT_EQ(demo().mUpdates, 3);

  EXPECT_FALSE(Game::isOpenMenu());
  demo().open();
  EXPECT_TRUE(Game::isOpenMenu());
  // Sounds from earlier in the run may still exist, so the press is judged by the change in these
  // counts.
  const int accepted = sounds("ui_button2"), refused = sounds("ui_button3");
  const auto lines = loggedLines([&] { clickClose(); });
  EXPECT_TRUE(logged(lines, "onButtonClickEvent:Demo name:Close index:0"));
  EXPECT_EQ(sounds("ui_button2"), accepted + 1);
  EXPECT_EQ(sounds("ui_button3"), refused);
  // Its handler closed it.
  EXPECT_FALSE(demo().isOpen());
  EXPECT_FALSE(Game::isOpenMenu());
}

TEST_F(ScreenTableTest, APressThatNoRowHandlesIsLoggedAndRefused) {
  // The demo screen is built, but the game has no handler for its presses yet.
  const ScreenTable table = gameScreensAnd({"Demo", screenOf<DemoScreen>, true, nullptr});
  Game& game = startWith(table);
  ASSERT_NO_FATAL_FAILURE(playPastLoading());
  demo().open();
  struct Case {
    const char* name;
    const char* menu;
    std::function<void()> press;
  };
  // Both ways of having no handler must end alike: the first calls the game directly with an
  // unknown menu, the second goes through a real button.
  const Case cases[] = {
      {"a menu without a row", "NoSuchMenu", [&] { game.onButtonClickEvent("NoSuchMenu", "Close", 0); }},
      {"a screen whose row has no handler", "Demo", [&] { clickClose(); }},
  };
  for (const Case& c : cases) {
    const int accepted = sounds("ui_button2"), refused = sounds("ui_button3");
    const auto lines = loggedLines(c.press);
    EXPECT_TRUE(logged(lines, std::string("onButtonClickEvent: no handler for the menu ") + c.menu +
                                  "; the press is refused"))
        << c.name;
    EXPECT_EQ(sounds("ui_button3"), refused + 1) << c.name;
    EXPECT_EQ(sounds("ui_button2"), accepted) << c.name;
  }
  // Nothing answered the demo's press.
  EXPECT_TRUE(demo().isOpen());
}

TEST_F(ScreenTableTest, AScreenBindsTheCanvasItselfOrStaysUnboundWithoutItsChild) {
  GameObject* canvas = fixture.world().object("Canvas");
  BareScreen<0>& whole = *BareScreen<0>::getInstance();
  BareScreen<1>& lost = *BareScreen<1>::getInstance();
  whole.wire(canvas);
  const auto lines = loggedLines([&] { lost.wire(canvas); });
  EXPECT_EQ(whole.mRoot, canvas);
  EXPECT_TRUE(whole.isOpen());
  EXPECT_EQ(lost.mRoot, nullptr);
  EXPECT_FALSE(lost.isOpen());
  EXPECT_TRUE(logged(lines, "LostScreen: the canvas has no Missing; the screen stays unbound"));
  // The dump lists a screen under its own name, and only once it is bound.
  const nlohmann::json dump = Dump::collect();
  EXPECT_TRUE(dump.contains("CanvasScreen"));
  EXPECT_FALSE(dump.contains("LostScreen"));
}

TEST_F(ScreenTableTest, EachMenuHasOneRowAndItsScreenSendsUnderThatName) {
  std::set<std::string> menus;
  for (const ScreenRow& row : ScreenTable::game().rows()) {
    // insert reports false in second when the menu is already in the set, which exposes a
    // duplicate row.
    EXPECT_TRUE(menus.insert(row.menu).second) << row.menu << " has two rows; the second is never reached";
    // A row may come without a screen; then there is no menu name to compare.
    if (row.screen) {
      EXPECT_EQ(row.screen()->menuName(), row.menu);
    }
  }
}
}  // namespace
