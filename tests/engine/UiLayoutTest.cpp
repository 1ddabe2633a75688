/*
 * Checks how rectangles are placed from anchors, pivot and size, first as plain arithmetic through
 * RectTransform::place, then on canvases loaded from JSON. The scene tests share one pattern: load
 * a tree, change the window size or a node, run a layout pass, then read positions back. Nodes are
 * placed in reference units, 1920 to the height of the canvas, while world positions put that
 * height at 10 units, so 192 reference units make one world unit. The reference width follows the
 * window's aspect ratio, which is where most expected numbers come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
// The first row of vectors goes into RectTransform::place and the second is what must come out.
// anchorReference is the point of the anchor box picked by the pivot, in the parent's coordinates.
struct PlaceCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta;
  glm::vec2 size, anchorReference;
};

TEST(UiLayoutMathTest, PlacesRectanglesByAnchorsPivotAndSize) {
  const UiRect parent{{-540.0f, -960.0f}, {1080.0f, 1920.0f}};
  // Size is the anchor span times the parent's size, plus sizeDelta: the stretched case gives 1080
  // - 20 by 1920 - 40. For the right quarter the anchors span 0.25 * 1080 = 270, and pivot x 0
  // picks the left edge of that span, -540 + 0.75 * 1080 = 270.
  const PlaceCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {100, 50}, {0, 0}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {200, 100}, {-540, 960}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {1060, 1880}, {0, 0}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {1080, 200}, {0, 960}},
      {"bottom bar, right pivot", {0, 0}, {1, 0}, {1, 0}, {0, 120}, {1080, 120}, {540, -960}},
      {"right quarter", {0.75f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {270, 1920}, {270, 0}},
  };
  for (const auto& c : cases) {
    const RectPlacement placed = RectTransform::place(parent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta);
    EXPECT_FLOAT_EQ(placed.size.x, c.size.x) << c.name;
    EXPECT_FLOAT_EQ(placed.size.y, c.size.y) << c.name;
    EXPECT_FLOAT_EQ(placed.anchorReference.x, c.anchorReference.x) << c.name;
    EXPECT_FLOAT_EQ(placed.anchorReference.y, c.anchorReference.y) << c.name;
  }
}

// The change tables reach node through a UiLayoutTest reference, while each test body is a class
// derived from UiLayoutTest. C++ lets a derived class use a protected member only through its own
// type, so the name has to be public here.
class UiLayoutTest : public UiSceneTest {
 public:
  using UiSceneTest::node;  // for the change tables' lambdas
};

TEST_F(UiLayoutTest, CanvasIsTenUnitsTallAndConvertsScreenPoints) {
  struct Case {
    int width, height;
    glm::vec2 screen;
    glm::vec2 world;
  };
  // Screen points start at the bottom-left corner and world points at the centre. A 540 by 960
  // window is 10 * 540 / 960 = 5.625 units wide, so its right edge is at 2.8125. Doubling both
  // sides of the window changes nothing in world units.
  const Case cases[] = {
      {540, 960, {270, 480}, {0, 0}},
      {540, 960, {540, 960}, {2.8125f, 5.0f}},
      {1080, 1920, {0, 0}, {-2.8125f, -5.0f}},
      {1080, 1920, {1080, 960}, {2.8125f, 0.0f}},
      {960, 960, {960, 960}, {5.0f, 5.0f}},
  };
  for (const auto& c : cases) {
    Screen::setSize(c.width, c.height);
    const glm::vec3 world = Canvas::screenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.width << "x" << c.height;
    // The way back is compared in pixels, of which a world unit holds 96 or 192 here, hence the
    // wider tolerance.
    const glm::vec2 back = Canvas::worldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
  }
}

TEST_F(UiLayoutTest, AnchoredWidgetsFollowTheWindowAndKeepTheirOffsets) {
  load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Corner", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-50, -50], "sizeDelta": [100, 100]}]}]})");
  auto* canvas = node("Canvas").getComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas->referenceToWorld(192.0f), 1.0f);
  GameObject& corner = node("Canvas/Corner");
  struct Case {
    int width, height;
    glm::vec2 topRightWorld;
  };
  // The expected corner is half the reference width less the 50 offset, over 192. At 720 by 1600
  // the reference width is 1920 * 720 / 1600 = 864, which gives the 432.
  const Case cases[] = {
      {540, 960, {(540.0f - 50.0f) / 192.0f, (960.0f - 50.0f) / 192.0f}},
      {1080, 1920, {(540.0f - 50.0f) / 192.0f, (960.0f - 50.0f) / 192.0f}},
      {960, 960, {(960.0f - 50.0f) / 192.0f, (960.0f - 50.0f) / 192.0f}},
      {720, 1600, {(432.0f - 50.0f) / 192.0f, (960.0f - 50.0f) / 192.0f}},
  };
  for (const auto& c : cases) {
    Screen::setSize(c.width, c.height);
    // The same loaded canvas goes through all sizes, so each pass must also undo what the previous
    // size left behind.
    canvas->layout();
    glm::vec3 corners[4];
    corner.getComponent<RectTransform>()->worldCorners(corners);
    EXPECT_NEAR(corners[2].x, c.topRightWorld.x, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(corners[2].y, c.topRightWorld.y, 1e-4f) << c.width << "x" << c.height;
    // corners[0] is on the left side, one widget width of 100 from corners[2].
    EXPECT_NEAR(corners[0].x, c.topRightWorld.x - 100.0f / 192.0f, 1e-4f);
    const glm::vec2 anchored = corner.getComponent<RectTransform>()->anchoredPosition();
    EXPECT_FLOAT_EQ(anchored.x, -50.0f);
    EXPECT_FLOAT_EQ(anchored.y, -50.0f);
  }
}

TEST_F(UiLayoutTest, MovingByWorldPositionAndReparentingKeepWhereTheWidgetIs) {
  GameObject* canvas = load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Left", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "anchoredPosition": [200, 0],
        "sizeDelta": [300, 300]}]},
      {"name": "Icon", "components": [{"type": "RectTransform", "anchoredPosition": [100, 40],
        "sizeDelta": [64, 64]}]}]})");
  GameObject& icon = node("Canvas/Icon");
  auto* iconRect = icon.getComponent<RectTransform>();
  EXPECT_NEAR(icon.position().x, 100.0f / 192.0f, 1e-5f);

  // A flying icon is moved by its world position; the layout must not pull it back.
  icon.setPosition({1.0f, -2.0f, 0.0f});
  canvas->getComponent<Canvas>()->layout();
  EXPECT_NEAR(icon.position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(icon.position().y, -2.0f, 1e-5f);
  // One world unit to the right of the centre anchor is 192 reference units: the move was written
  // back into the anchored position, which is why the layout keeps it.
  EXPECT_NEAR(iconRect->anchoredPosition().x, 192.0f, 1e-3f);

  // Keeping the world position forces a new anchored position. Left's centre is at -540 + 200 =
  // -340, so the icon's x goes from 192 to 532 relative to it.
  icon.setParent(&node("Canvas/Left"), true);
  canvas->getComponent<Canvas>()->layout();
  EXPECT_NEAR(icon.position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(icon.position().y, -2.0f, 1e-5f);

  // Instantiated at a position: the position wins over the template's anchored position.
  const GameObject& prototype = node("Canvas/Left/Icon");
  GameObject* copy = Engine::instance().scene().instantiate(prototype, glm::vec3(-1.5f, 0.5f, 0.0f),
                                                           glm::quat(1, 0, 0, 0), canvas);
  canvas->getComponent<Canvas>()->layout();
  EXPECT_NEAR(copy->position().x, -1.5f, 1e-5f);
  EXPECT_NEAR(copy->position().y, 0.5f, 1e-5f);
  // Instantiated under a parent without a position: laid out by the copied anchored position.
  GameObject* plain = Engine::instance().scene().instantiate(*node("Canvas/Left").find("Icon"), canvas);
  // Anchored positions are compared, not world ones: the two icons have different parents, so
  // equal offsets put them in different places.
  EXPECT_NEAR(plain->getComponent<RectTransform>()->anchoredPosition().x,
              node("Canvas/Left/Icon").getComponent<RectTransform>()->anchoredPosition().x, 1e-3f);
}

TEST_F(UiLayoutTest, LayoutGroupStacksActiveChildrenAndFitsItsContent) {
  struct Case {
    const char* name;
    bool middleActive;
    float contentHeight;
    float lastTop;  // top edge of the last child, from the content's top
  };
  // The sums follow the stack from the top: padding 20, then the heights with 10 between
  // neighbours, then padding 5 at the bottom. A hidden child takes its spacing with it, so the
  // height falls from 245 to 175, not to 185.
  const Case cases[] = {
      {"all three", true, 20 + 100 + 10 + 60 + 10 + 40 + 5, -(20 + 100 + 10 + 60 + 10)},
      {"middle hidden", false, 20 + 100 + 10 + 40 + 5, -(20 + 100 + 10)},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh tree, so the size fitted by the case before cannot carry over.
    Engine::instance().scene().clear();
    load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
          "sizeDelta": [400, 0]}, {"type": "LayoutGroup", "spacing": 10, "padding": [0, 0, 20, 5],
          "fitContent": true}],
         "children": [
          {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}]},
          {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [400, 60]}]},
          {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [400, 40], "pivot": [0.5, 0]}]}]}]})");
    node("Canvas/Content/B").setActive(c.middleActive);
    EventSystem::layoutCanvases();
    auto* content = node("Canvas/Content").getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(content->rect().size.y, c.contentHeight) << c.name;
    const GameObject& last = node("Canvas/Content/C");
    // C has its pivot on its bottom edge, so its position is 40 below its top; adding the
    // rectangle's max y makes up for that. The content's pivot is at its top, so y counts down
    // from there.
    const float lastTop = last.localPosition().y + last.getComponent<RectTransform>()->rect().max().y;
    EXPECT_FLOAT_EQ(lastTop, c.lastTop) << c.name;
    const GameObject& first = node("Canvas/Content/A");
    // A is 100 high with a centred pivot, so its top is 50 above its position.
    EXPECT_FLOAT_EQ(first.localPosition().y + 50.0f, -20.0f) << c.name;
  }
}
// A canvas that has settled lays out again for every change its layout reads, and gives what a full pass
// gives: each case changes one thing after a settled layout, then lays out once.
TEST_F(UiLayoutTest, ASettledCanvasFollowsEveryLaterChange) {
  // Both steps get the fixture as an argument, since they look up nodes in a tree that is loaded
  // only when the case runs.
  struct Case {
    const char* name;
    std::function<void(UiLayoutTest&)> change;
    std::function<void(UiLayoutTest&)> check;
  };
  // The stack's expected y values are item centres. With A hidden, B moves up to 20 + 30 = 50
  // below the top; with A shown it belongs at 20 + 100 + 10 + 30 = 160, whatever was set by hand.
  // Tag stays at 96 / 192 = 0.5 although its parent moved, because Plain has no rectangle of its
  // own. Minus zero equals zero in a comparison, so only its sign bit can show that the layout
  // wrote the position again.
  const Case cases[] = {
      {"the window", [](UiLayoutTest&) { Screen::setSize(960, 960); },
       [](UiLayoutTest& t) {
         // A square window makes the reference width 1920 instead of 1080.
         EXPECT_FLOAT_EQ(t.node("Canvas/Panel").getComponent<RectTransform>()->rect().size.x, 1920.0f - 100.0f);
       }},
      {"a parent's size",
       [](UiLayoutTest& t) { t.node("Canvas/Panel").getComponent<RectTransform>()->setSizeDelta({-300, -100}); },
       [](UiLayoutTest& t) {
         EXPECT_FLOAT_EQ(t.node("Canvas/Panel/Fill").getComponent<RectTransform>()->rect().size.x, 1080.0f - 300.0f);
       }},
      {"a stack item hidden", [](UiLayoutTest& t) { t.node("Canvas/Panel/Stack/A").setActive(false); },
       [](UiLayoutTest& t) { EXPECT_FLOAT_EQ(t.node("Canvas/Panel/Stack/B").localPosition().y, -50.0f); }},
      {"a stack item moved by hand", [](UiLayoutTest& t) { t.node("Canvas/Panel/Stack/B").setLocalPosition({0, 7, 0}); },
       [](UiLayoutTest& t) { EXPECT_FLOAT_EQ(t.node("Canvas/Panel/Stack/B").localPosition().y, -160.0f); }},
      {"a stack item added",
       [](UiLayoutTest& t) {
         // C goes in after B: 20 + 100 + 10 + 60 + 10 puts its top at 200, and half its height
         // makes 210.
         GameObject* added = Engine::instance().scene().createObject("C", &t.node("Canvas/Panel/Stack"));
         added->addComponent<RectTransform>()->setSizeDelta({400, 20});
       },
       [](UiLayoutTest& t) { EXPECT_FLOAT_EQ(t.node("Canvas/Panel/Stack/C").localPosition().y, -210.0f); }},
      {"a plain node moved",
       [](UiLayoutTest& t) { t.node("Canvas/Plain").setLocalPosition({2, 0, 0}); },
       [](UiLayoutTest& t) { EXPECT_NEAR(t.node("Canvas/Plain/Tag").position().x, 0.5f, 1e-5f); }},
      {"a rectangle moved to minus zero",
       [](UiLayoutTest& t) { t.node("Canvas/Panel/Fill").setLocalPosition({-0.0f, 0, 0}); },
       [](UiLayoutTest& t) { EXPECT_FALSE(std::signbit(t.node("Canvas/Panel/Fill").localPosition().x)); }},
  };
  for (const auto& c : cases) {
    Engine::instance().scene().clear();
    Screen::setSize(540, 960);
    load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "stretch": true, "sizeDelta": [-100, -100]}],
         "children": [
          {"name": "Fill", "components": [{"type": "RectTransform", "stretch": true}]},
          {"name": "Stack", "components": [{"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
            "sizeDelta": [400, 0]}, {"type": "LayoutGroup", "spacing": 10, "padding": [0, 0, 20, 0]}],
           "children": [
            {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}]},
            {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [400, 60]}]}]}]},
        {"name": "Plain", "children": [
          {"name": "Tag", "components": [{"type": "RectTransform", "anchoredPosition": [96, 0],
            "sizeDelta": [10, 10]}]}]}]})");
    // Looked up anew for each case, as clearing the scene removed the previous canvas.
    auto* canvas = node("Canvas").getComponent<Canvas>();
    // Settled: a second pass has nothing left to change.
    canvas->layout();
    canvas->layout();
    canvas->layout();
    c.change(*this);
    // Exactly one pass: a change that took two to show would pass unnoticed if this ran more
    // often.
    canvas->layout();
    c.check(*this);
    // The checks inside the lambdas do not print the case. HasFailure stays true for the rest of
    // the test, so after a failure later cases are named too; the first name printed is the one
    // that broke.
    if (HasFailure()) ADD_FAILURE() << c.name;
  }
}
}  // namespace
