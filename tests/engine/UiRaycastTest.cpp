/*
 * Checks which widget a pointer hits and what presses, clicks and drags do with that hit. Trees
 * are loaded from JSON, points are given in reference units from the canvas centre and turned into
 * pixels by screenOf, and raycasts are asked of the EventSystem directly. The gesture tests
 * instead feed Input and then run frames, because the event system acts on pointer changes as
 * frames pass. A frame therefore has to follow each press, move and release, or two steps would
 * merge into one.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestScene.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
// Overlapping widgets: later siblings and children lie on top.
const char* kLayers = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Back", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image"}]},
  {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}],
   "children": [{"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]},
  {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [50, 0], "sizeDelta": [100, 100]},
                               {"type": "Image"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0],
    "sizeDelta": [200, 200]}, {"type": "Image"}]},
  {"name": "Ghost", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [200, 200]},
                                   {"type": "Image", "raycastTarget": false}]},
  {"name": "Group", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]},
                                   {"type": "CanvasGroup", "blocksRaycasts": false}],
   "children": [{"name": "Inside", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image"}]}]},
  {"name": "Viewport", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [100, 100]},
                                      {"type": "RectMask"}],
   "children": [{"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [500, 100]}, {"type": "Image"}]}]},
  {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [300, 80]},
                                   {"type": "Text", "text": "Hello"}]}
]})";

class UiRaycastTest : public UiSceneTest {};

TEST_F(UiRaycastTest, TopmostWidgetTakesTheHit) {
  load(kLayers);
  struct Case {
    glm::vec2 at;  // reference units from the centre
    const char* expected;
  };
  // B spans x from 0 to 100, so -10 reaches Inner while 10 hits B, which comes after Inner's
  // parent. Back is the answer wherever something is passed over: Hidden is inactive, Ghost is no
  // raycast target, Inside belongs to a group that blocks nothing, and Label is a Text that does
  // not ask for hits. At (120, -400) Wide does reach that far, but the mask of its viewport ends
  // at x 50.
  const Case cases[] = {
      {{-60, 0}, "A"},       {{-10, 0}, "Inner"},   {{10, 0}, "B"},        {{60, 0}, "B"},
      {{400, 800}, "Back"},  {{-300, 0}, "Back"},   {{0, 300}, "Back"},    {{300, 0}, "Back"},
      {{0, -400}, "Wide"},   {{120, -400}, "Back"}, {{0, 600}, "Back"},    {{-99, 99}, "A"},
  };
  for (const auto& c : cases) {
    const auto hit = EventSystem::instance().raycast(screenOf(c.at));
    // Fatal, because the next line reads through the result.
    ASSERT_TRUE(hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(hit->node->name(), c.expected) << c.at.x << "," << c.at.y;
  }
  // The full list runs from front to back, and a child comes before its parent. B is absent
  // because its left edge is at 0.
  const auto all = EventSystem::instance().raycastAll(screenOf({-10, 0}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].node->name(), "Inner");
  EXPECT_EQ(all[1].node->name(), "A");
  EXPECT_EQ(all[2].node->name(), "Back");
}

TEST_F(UiRaycastTest, NothingUnderAnEmptySpot) {
  load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]}]})");
  EXPECT_FALSE(EventSystem::instance().raycast(screenOf({300, 300})));
  // The second point lies on A, so only the inactive canvas can explain the miss. No frame runs in
  // between: the raycast has to see the change at once.
  node("Canvas").setActive(false);
  EXPECT_FALSE(EventSystem::instance().raycast(screenOf({0, 0})));
}

// Label takes hits itself and lies over Ok, so a tap on it must find its way up to the parent's
// Button. Cover comes after Ok and hides it once activated. List spans y from -650 to -350, and
// Row fills the top 150 of it.
const char* kButtons = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform", "stretch": true},
                                               {"type": "Text", "text": "OK", "raycastTarget": true}]}]},
  {"name": "Cover", "active": false, "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image"}]},
  {"name": "List", "components": [{"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [400, 300]},
      {"type": "ScrollRect"}],
   "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "stretch": true}, {"type": "RectMask"},
                                                    {"type": "Image"}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
         "pivot": [0.5, 1], "sizeDelta": [0, 900]}],
       "children": [{"name": "Row", "components": [{"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
           "sizeDelta": [400, 150]}, {"type": "Image"}, {"type": "Button"}]}]}]}]}
]})";

struct Gesture {
  const char* name;
  glm::vec2 down, up;  // reference units
  bool interactable;
  bool covered;
  int clicks;
};

TEST_F(UiRaycastTest, ClicksNeedPressAndReleaseOnAUsableUncoveredButton) {
  // Ok reaches 150 to either side of the centre, so x 400 is well off it. Press and release must
  // both land on the button for the click to count.
  const Gesture gestures[] = {
      {"tap", {0, 0}, {0, 0}, true, false, 1},
      {"tap on the label", {100, 30}, {100, 30}, true, false, 1},
      {"slide off before release", {0, 0}, {400, 0}, true, false, 0},
      {"slide on from outside", {400, 0}, {0, 0}, true, false, 0},
      {"not interactable", {0, 0}, {0, 0}, false, false, 0},
      {"covered", {0, 0}, {0, 0}, true, true, 0},
  };
  for (const auto& g : gestures) {
    // A new tree for each gesture gives a button with no listeners or pressed state from the one
    // before.
    Engine::instance().scene().clear();
    load(kButtons);
    auto* button = node("Canvas/Ok").getComponent<Button>();
    int clicks = 0;
    button->addListener([&clicks] { ++clicks; });
    button->setInteractable(g.interactable);
    node("Canvas/Cover").setActive(g.covered);
    Input::setPointer(true, screenOf(g.down));
    frames(1);
    Input::movePointer(screenOf(g.up));
    frames(1);
    Input::setPointer(false, screenOf(g.up));
    // The first frame handles the release; the second lets the press end fully, so that nothing of
    // it reaches the next gesture.
    frames(2);
    EXPECT_EQ(clicks, g.clicks) << g.name;
    EXPECT_FALSE(button->isPressed()) << g.name;
  }
}

TEST_F(UiRaycastTest, PressOnWidgetBelongsToTheInterfaceUntilReleased) {
  load(kButtons);
  EventSystem& events = EventSystem::instance();
  Input::setPointer(true, screenOf({0, 0}));
  frames(1);
  EXPECT_TRUE(events.isPointerOverWidget());
  EXPECT_TRUE(node("Canvas/Ok").getComponent<Button>()->isPressed());
  // Dragged off onto the bare world: still the interface's press.
  Input::movePointer(screenOf({0, 700}));
  frames(1);
  // Ownership and pressed state part here: the press still belongs to the interface, but the
  // button shows as pressed only while the pointer is on it.
  EXPECT_TRUE(events.isPointerOverWidget());
  EXPECT_FALSE(node("Canvas/Ok").getComponent<Button>()->isPressed());
  Input::setPointer(false, screenOf({0, 700}));
  frames(1);
  // Code that reacts to the release in this frame must still see it as the interface's, or letting
  // go of a button would also act on the world.
  EXPECT_TRUE(events.isPointerOverWidget());  // the release frame
  frames(1);
  EXPECT_FALSE(events.isPointerOverWidget());

  // A press on the world stays the world's, even when it slides over a widget and back.
  Input::setPointer(true, screenOf({0, 700}));
  frames(1);
  EXPECT_FALSE(events.isPointerOverWidget());
  Input::movePointer(screenOf({0, 0}));
  frames(1);
  // For a press that began on the world the answer follows what is under the pointer now, so it
  // turns true over Ok and false again after it.
  EXPECT_TRUE(events.isPointerOverWidget());
  Input::movePointer(screenOf({0, 700}));
  frames(1);
  EXPECT_FALSE(events.isPointerOverWidget());
  Input::setPointer(false, screenOf({0, 700}));
  frames(2);

  // A widget that goes away under the finger (a loading screen closing) hands the press to the world.
  Input::setPointer(true, screenOf({0, 0}));
  frames(1);
  Input::movePointer(screenOf({0, 700}));
  frames(1);
  EXPECT_TRUE(events.isPointerOverWidget());
  node("Canvas/Ok").setActive(false);
  // Asked without a frame in between, so the answer must come from the widget's present state, not
  // from one stored in the last frame. The pointer is over bare world, so only the press's owner
  // could have kept it true.
  EXPECT_FALSE(events.isPointerOverWidget());
  Input::setPointer(false, screenOf({0, 700}));
  frames(2);
}

TEST_F(UiRaycastTest, DraggingAScrollViewScrollsAndCancelsTheRowClick) {
  load(kButtons);
  int clicks = 0;
  node("Canvas/List/Viewport/Content/Row").getComponent<Button>()->addListener([&clicks] { ++clicks; });
  auto* content = node("Canvas/List/Viewport/Content").getComponent<RectTransform>();
  const float start = content->anchoredPosition().y;
  // The list's top edge is at -350, so this press lands on Row and its Button.
  Input::setPointer(true, screenOf({0, -400}));
  frames(1);
  for (int step = 1; step <= 10; ++step) {
    Input::movePointer(screenOf({0, -400.0f + 20.0f * step}));
    frames(1);
  }
  // Ten steps of 20 move the content by the full 200. Whatever distance it takes to tell a drag
  // from a click must not be lost from the scroll.
  EXPECT_NEAR(content->anchoredPosition().y - start, 200.0f, 1.0f);
  Input::setPointer(false, screenOf({0, -200}));
  frames(1);
  EXPECT_EQ(clicks, 0);
  // It glides on, then stops within its bounds (900 tall in a 300 tall viewport: at most 600 down).
  frames(300);
  // The pointer was moving right up to the release, so the content has to travel beyond the 200 it
  // was dragged.
  EXPECT_GT(content->anchoredPosition().y - start, 200.0f);
  EXPECT_LE(content->anchoredPosition().y - start, 600.0f + 0.5f);
  EXPECT_EQ(node("Canvas/List").getComponent<ScrollRect>()->outOfBounds(), glm::vec2(0.0f));

  // Pulled past the top it springs back.
  Input::setPointer(true, screenOf({0, -400}));
  // Row is 150 high and has scrolled up by more than 200, so this press meets the Viewport's own
  // Image instead.
  frames(1);
  // Twenty steps of 40 pull down by 800. The content can be at most 600 from the top, so this
  // overshoots it wherever the glide stopped.
  for (int step = 1; step <= 20; ++step) {
    Input::movePointer(screenOf({0, -400.0f - 40.0f * step}));
    frames(1);
  }
  Input::setPointer(false, screenOf({0, -1200}));
  // Enough frames for the spring to finish; the check below allows half a unit of remainder.
  frames(120);
  EXPECT_NEAR(content->anchoredPosition().y, start, 0.5f);
  EXPECT_EQ(clicks, 0);
}
}  // namespace
