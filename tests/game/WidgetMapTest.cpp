/*
 * Drives a WidgetMap over a small screen built from JSON: keys are bound to nodes by path, widgets
 * are changed through their keys, and the state is read back from the nodes and from the dump.
 * SetUp instantiates the screen and resets the map to its root, which also binds the key "Self".
 * The later tests cover the lifetime link between map and root, and the rule that "Self" behaves
 * like any other key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "screens/WidgetMap.h"

namespace {
// The layout test relies on these sizes: the icon is 50 wide, and the text's pivot lies on its
// left edge. "Hidden" starts inactive and has no components, so its dump can show nothing but the
// active flag.
const char* const kScreen = R"({
  "name": "Screen",
  "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}],
  "children": [
    {"name": "Price", "components": [{"type": "RectTransform", "sizeDelta": [400, 60]}],
     "children": [
       {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]},
       {"name": "Text", "components": [{"type": "RectTransform", "pivot": [0, 0.5], "sizeDelta": [300, 50]},
                                        {"type": "Text", "fontSize": 40}]}
     ]},
    {"name": "Hidden", "active": false}
  ]
})";

class WidgetMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    // The template names its component types, so they are registered before it is parsed and
    // instantiated.
    UiModule::registerComponents();
    previousRoot = Resources::root();
    // The dump test loads real sprites, which come from the game's asset folder.
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    auto prototype = Resources::parseTemplate(kScreen, "test screen");
    ASSERT_TRUE(prototype);
    root = Scene::current().instantiate(*prototype);
    map.reset(root);
  }
  void TearDown() override {
    // The engine is reset first, while the test's resource root is still in place.
    TestSupport::resetEngine();
    Resources::setRoot(previousRoot);
  }
  WidgetMap map;
  GameObject* root = nullptr;
  std::string previousRoot;
};

TEST_F(WidgetMapTest, BindsByPathAndLogsWhatIsMissing) {
  EXPECT_EQ(map.node("Self"), root);
  EXPECT_EQ(map.bind("PriceText", root, "Price/Text", "Test"), root->find("Price/Text"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(map.bind("Gone", root, "Price/Gone", "Test"), nullptr);
  // The line names the owner, then the path that failed and the key it was meant for.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Test: no widget Price/Gone for Gone\n");
  EXPECT_FALSE(map.has("Gone"));
  // Unbound keys and widgets without the component are left alone.
  map.setText("Gone", "x");
  // "Self" is bound but has no Image, so this covers a missing component, while "Gone" covers a
  // missing key. Neither may crash.
  map.setSprite("Self", nullptr);
  map.setActive("Gone", false);
  EXPECT_EQ(map.text("Self"), nullptr);
  EXPECT_EQ(map.button("PriceText"), nullptr);
}

TEST_F(WidgetMapTest, TheIconAndTextAreCentredAsOneGroup) {
  map.bind("Icon", root, "Price/Icon", "Test");
  map.bind("Text", root, "Price/Text", "Test");
  map.setText("Text", "<color=#FF0000FF>1234</color>");
  map.imageText("Icon", "Text");
  // The width is measured after setText, so it belongs to the text that was laid out.
  const float textWidth = map.text("Text")->preferredWidth();
  ASSERT_GT(textWidth, 0.0f);
  const auto* icon = map.node("Icon")->getComponent<RectTransform>();
  const auto* text = map.node("Text")->getComponent<RectTransform>();
  // The group runs from the icon's left edge to the text's end, centred on 0.
  const float left = icon->anchoredPosition().x - 25.0f;
  // With the pivot on the left edge, the position is where the text starts, and its full width
  // leads to the end.
  const float right = text->anchoredPosition().x + textWidth;
  EXPECT_NEAR(left, -right, 1e-3f);
  // The text starts exactly where the icon ends, with no gap.
  EXPECT_NEAR(text->anchoredPosition().x, icon->anchoredPosition().x + 25.0f, 1e-3f);
}

TEST_F(WidgetMapTest, DumpsEveryWidgetWithItsState) {
  map.bind("Text", root, "Price/Text", "Test");
  map.bind("Icon", root, "Price/Icon", "Test");
  map.bind("Hidden", root, "Hidden", "Test");
  map.bind("Panel", root, "Price", "Test");
  map.setText("Text", "12");
  map.setSprite("Icon", Resources::loadSprite("Images/button"));
  const nlohmann::json dump = map.dump();
  EXPECT_EQ(dump["Text"], (nlohmann::json{{"active", true}, {"text", "12"}}));
  // The sprite is reported by its own name, which need not be the path it was loaded from:
  // "Images/button" shows as "Button".
  EXPECT_EQ(dump["Icon"], (nlohmann::json{{"active", true}, {"sprite", "Button"}}));
  map.setSprite("Icon", Resources::loadSprite("Images/ui/panel"));
  // The earlier dump is a snapshot and still holds the old sprite, so a new one is taken.
  EXPECT_EQ(map.dump()["Icon"]["sprite"], "Images/ui/panel");
  EXPECT_EQ(dump["Hidden"], (nlohmann::json{{"active", false}}));
  EXPECT_EQ(dump["Panel"], (nlohmann::json{{"active", true}}));
}

TEST_F(WidgetMapTest, ForgetsItsWidgetsWithTheirRoot) {
  map.bind("Text", root, "Price/Text", "Test");
  Scene::current().destroy(root);
  // One frame runs before the checks, which leaves room for a destruction that is carried out only
  // during the frame.
  Scene::current().frame();
  EXPECT_FALSE(map.has("Self"));
  EXPECT_FALSE(map.has("Text"));
  EXPECT_TRUE(map.dump().empty());
}

TEST_F(WidgetMapTest, AnOldRootGoingDoesNotClearANewMap) {
  GameObject* second = Scene::current().createObject("Second");
  // From here on the map belongs to the second root; the end of the first must no longer reach it.
  map.reset(second);
  Scene::current().destroy(root);
  Scene::current().frame();
  EXPECT_EQ(map.node("Self"), second);
}

// "Self" is kept apart from the other keys: every way of binding, rebinding and dropping a key must treat it
// like any other, in lookups and in the dump.
TEST_F(WidgetMapTest, SelfBindsAndGoesLikeAnyKey) {
  GameObject* panel = root->find("Price");
  GameObject* hidden = root->find("Hidden");
  struct Step {
    const char* what;
    std::function<void(WidgetMap&)> change;
    GameObject* self;
    GameObject* other;  // the node under "Other"
  };
  // The steps run in this order on one map, so each expectation builds on the state left by the
  // step before. A failed bind keeps the old node, removing an unknown key changes nothing, and
  // clear drops both keys. One step passes the key as a std::string, so it must be matched by its
  // content and not by its address.
  const Step steps[] = {
      {"reset", [&](WidgetMap& m) { m.reset(panel); }, panel, nullptr},
      {"bind another key", [&](WidgetMap& m) { m.bindNode("Other", hidden); }, panel, hidden},
      {"bindNode Self", [&](WidgetMap& m) { m.bindNode("Self", hidden); }, hidden, hidden},
      {"bind Self by path", [&](WidgetMap& m) { m.bind("Self", root, "Price", "Test"); }, panel, hidden},
      {"a missing path keeps Self", [&](WidgetMap& m) { m.bind("Self", root, "Gone", "Test"); }, panel, hidden},
      {"remove Self", [&](WidgetMap& m) { m.remove("Self"); }, nullptr, hidden},
      {"remove a key never bound", [&](WidgetMap& m) { m.remove("Never"); }, nullptr, hidden},
      {"bind Self again", [&](WidgetMap& m) { m.bindNode(std::string("Self"), root); }, root, hidden},
      {"clear", [&](WidgetMap& m) { m.clear(); }, nullptr, nullptr},
      {"reset after clear", [&](WidgetMap& m) { m.reset(hidden); }, hidden, nullptr},
  };
  // The missing path logs a line; the capture keeps it out of the test output, and its text is
  // dropped at the end.
  testing::internal::CaptureStdout();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(map);
    EXPECT_EQ(map.node("Self"), step.self);
    EXPECT_EQ(map.has("Self"), step.self != nullptr);
    EXPECT_EQ(map.node("Other"), step.other);
    const nlohmann::json dump = map.dump();
    EXPECT_EQ(dump.contains("Self"), step.self != nullptr);
    if (step.self) {
      // The hidden node is inactive, so the flag is compared with the node and not expected to be
      // true.
      EXPECT_EQ(dump["Self"]["active"], step.self->activeSelf());
    }
    // The exact size also catches a stale or doubled entry that the lookups by key would miss.
    EXPECT_EQ(dump.size(), static_cast<size_t>(step.self != nullptr) + static_cast<size_t>(step.other != nullptr));
  }
  testing::internal::GetCapturedStdout();
}
}  // namespace
