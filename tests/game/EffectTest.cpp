/*
 * Runs the effect layer frame by frame and checks the animations on it: resource bursts that open
 * and then fly to a counter, and building icons that fly into a queue slot. EffectTest uses a
 * small canvas written as JSON, while QueueIconTest loads the canvas scene and orders buildings
 * through Player. Both step the engine by hand and turn frame counts into seconds, so timings are
 * compared with a tolerance of about two frames. The engine, the menus and the flags are shared
 * state, which is why the fixtures reset the engine before and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameDataTest.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"
#include "screens/BuildButtonAnimtion.h"
#include "screens/BuildMenu.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"
#include "screens/ResourcesAnimtion.h"

namespace {
// Seconds per engine step as the tests count them. Expected distances and durations are derived
// from it, so it has to agree with the step the engine really takes.
constexpr float kFrame = 1.0f / 30.0f;

// A canvas with the effect layer and the counters the bursts fly to.
const char* const kCanvas = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
  "children": [
    {"name": "Main", "components": [{"type": "RectTransform", "stretch": true}],
     "children": [
       {"name": "Top", "components": [{"type": "RectTransform", "stretch": true}],
        "children": [
          {"name": "Gold", "components": [{"type": "RectTransform", "anchor": [0, 1], "anchoredPosition": [200, -80]}],
           "children": [{"name": "Gold", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}]}]},
          {"name": "Resources", "components": [{"type": "RectTransform", "stretch": true}],
           "children": [{"name": "List", "components": [{"type": "RectTransform", "stretch": true}],
             "children": [
               {"name": "Res3", "components": [{"type": "RectTransform", "anchor": [1, 1], "anchoredPosition": [-150, -260]}],
                "children": [{"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}]}]}
             ]}]}
        ]}
     ]},
    {"prefab": "Prefabs/UI/Effect"}
  ]
})";

// Holds the small canvas with the effect layer wired up. The previous resource root is remembered
// in SetUp and put back in TearDown, so suites that run later find their own assets.
class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    previousRoot = Resources::root();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ResourcesTools::clearCache();
    Screen::setSize(540, 960);
    UiModule::install();
    // The asset root must be set by now, because the JSON refers to the Effect prefab by its path.
    auto prototype = Resources::parseTemplate(kCanvas, "test canvas");
    ASSERT_TRUE(prototype);
    canvas = Engine::instance().scene().instantiate(*prototype);
    // The canvas is laid out before a test reads positions, since burst targets are compared with
    // the places of the counter icons.
    EventSystem::layoutCanvases();
    effect().setTransform(canvas->find("Effect"), canvas);
  }
  void TearDown() override {
    TestSupport::resetEngine();
    EventSystem::instance().reset();
    ResourcesTools::clearCache();
    Resources::setRoot(previousRoot);
  }
  static Effect& effect() { return *Effect::getInstance(); }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().step();
  }
  GameObject* layer() const { return canvas->find("Effect"); }
  // The bursts on the effect layer that are still there.
  std::vector<GameObject*> bursts() const {
    // A destroyed object can still be listed among the layer's children, so it is skipped here;
    // otherwise a finished burst would be counted as live.
    std::vector<GameObject*> found;
    for (const auto& child : layer()->children())
      if (child->getComponent<ResourcesAnimtion>() && !child->isDestroyed()) found.push_back(child.get());
    return found;
  }
  static std::vector<std::string> activeChildren(const GameObject& burst) {
    std::vector<std::string> names;
    for (const auto& child : burst.children())
      if (child->activeSelf()) names.push_back(child->name());
    return names;
  }

  GameObject* canvas = nullptr;
  std::string previousRoot;
};

TEST_F(EffectTest, TheOverlayFollowsTheSpeedUp) {
  EXPECT_TRUE(layer()->activeSelf());
  GameObject* overlay = effect().widgets().node("SpeedUp");
  ASSERT_EQ(overlay, layer()->find("SpeedUp"));
  EXPECT_FALSE(overlay->activeSelf());
  effect().showSpeedUp(true);
  EXPECT_TRUE(overlay->activeSelf());
  effect().showSpeedUp(false);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(EffectTest, BurstTargetsAreTheCounterIcons) {
  EXPECT_EQ(effect().getResourcesAnimtionPosition(0), canvas->find("Main/Top/Gold/Gold")->position());
  EXPECT_EQ(effect().getResourcesAnimtionPosition(3), canvas->find("Main/Top/Resources/List/Res3/Icon")->position());
  // Guards the check above: two icons both sitting at the origin would also compare equal, and the
  // origin is what ids without a target return.
  EXPECT_NE(effect().getResourcesAnimtionPosition(3), glm::vec3(0.0f));
  for (int id : {-1, 11, 12}) EXPECT_EQ(effect().getResourcesAnimtionPosition(id), glm::vec3(0.0f)) << id;
}

TEST_F(EffectTest, EveryIdOpensWithItsOwnState) {
  // The index in this table is the resource id, so the order matters: 0 is "jinbi", 1 to 10 are
  // the numbered resources and 11 is "zuanshi".
  const char* const expected[] = {"jinbi",       "resources_1", "resources_2", "resources_3",
                                  "resources_4", "resources_5", "resources_6", "resources_7",
                                  "resources_8", "resources_9", "resources_10", "zuanshi"};
  Template burst = ResourcesTools::getPrefab("UIResourcesAnimtion");
  ASSERT_TRUE(burst);
  // The name returned for an id must also exist as a state in the prefab's animator, so renaming a
  // state in the asset fails here even if the code is unchanged.
  const Animator* animator = burst->getComponent<Animator>();
  ASSERT_TRUE(animator);
  for (int id = 0; id < 12; ++id) {
    EXPECT_EQ(ResourcesAnimtion::openingState(id), expected[id]);
    EXPECT_TRUE(animator->hasState(expected[id])) << expected[id];
  }
  EXPECT_EQ(ResourcesAnimtion::openingState(12), "");
  EXPECT_EQ(ResourcesAnimtion::openingState(-1), "");
}

TEST_F(EffectTest, ABurstOpensThenItsIconsFlyToTheCounterAndVanish) {
  effect().addResourcesAnimtion(3);
  ASSERT_EQ(bursts().size(), 1u);
  GameObject* burst = bursts().front();
  const ResourcesAnimtion* animation = burst->getComponent<ResourcesAnimtion>();
  EXPECT_LT(glm::length(burst->position() - layer()->position()), 1e-4f);
  const glm::vec3 target = effect().getResourcesAnimtionPosition(3);
  // The target is stored in the burst when it is created, and the flight check further down
  // measures against the same point.
  EXPECT_EQ(animation->mEndPosition, target);
  // One frame lets the opening state switch its icons on before the active children are read.
  frames(1);
  // Only the icons of resource 3 take part.
  const std::vector<std::string> shown = activeChildren(*burst);
  ASSERT_FALSE(shown.empty());
  for (const std::string& name : shown) EXPECT_EQ(name.rfind("resources_3_", 0), 0u) << name;

  // The opening lasts until 0.8 of the state; the icons then hold their spread-out places and fly.
  int openingFrames = 0;
  // The cap of 100 frames keeps a burst that stays in its opening from hanging the test; the
  // assertion after the loop then reports it.
  while (!animation->mAnimtionFinish && openingFrames < 100) {
    frames(1);
    ++openingFrames;
  }
  ASSERT_TRUE(animation->mAnimtionFinish);
  EXPECT_FALSE(animation->mAnimator->enabled());
  // The state lasts 0.6 s, so 0.8 of it is 0.48 s, or about 14 frames at 30 per second. The frame
  // already run before the loop falls within the tolerance.
  EXPECT_NEAR(openingFrames * kFrame, 0.8f * 0.6f, 2 * kFrame);

  // Each icon moves at most 5 canvas units per second and is gone once it arrives.
  std::vector<glm::vec3> before;
  for (const auto& child : burst->children())
    if (child->activeSelf()) before.push_back(child->position());
  frames(1);
  // Counts active children only, to match how the start positions were collected. The pairing
  // relies on the same icons being active before and after this one frame.
  size_t index = 0;
  for (const auto& child : burst->children()) {
    if (!child->activeSelf()) continue;
    const float moved = glm::length(child->position() - before[index]);
    const float left = glm::length(target - before[index]);
    // At 5 units per second a frame covers about 0.167 units. An icon with less than that left
    // moves just the rest, so it stops on the target instead of passing it.
    EXPECT_NEAR(moved, std::min(left, ResourcesAnimtion::kSpeed * kFrame), 1e-3f);
    ++index;
  }
  float farthest = 0.0f;
  for (const glm::vec3& start : before) farthest = std::max(farthest, glm::length(target - start));
  // The cast rounds down and the 2 adds slack. With 4.1 units to go, 4.1 / 0.167 is about 24.6,
  // which gives 24 + 2 = 26 frames.
  const int flightFrames = static_cast<int>(farthest / (ResourcesAnimtion::kSpeed * kFrame)) + 2;
  frames(flightFrames);
  EXPECT_TRUE(bursts().empty());
}

TEST_F(EffectTest, ABurstWithNothingToFlyGoesOnTheFirstFlightFrame) {
  // The state is named "jinbi" because the burst is started with id 0, which opens that state. The
  // one child is inactive, so no icon is left to fly when the opening ends.
  auto prototype = Resources::parseTemplate(
      R"({"name": "Empty", "components": [{"type": "RectTransform"}, {"type": "Animator", "states": [{"name": "jinbi"}]}],
          "children": [{"name": "Hidden", "active": false}]})",
      "empty burst");
  // Made under the effect layer so that bursts() can find it, although it does not come from
  // addResourcesAnimtion.
  GameObject* burst = Engine::instance().scene().instantiate(*prototype, layer());
  ResourcesAnimtion* animation = burst->addComponent<ResourcesAnimtion>();
  animation->init(0, glm::vec3(1.0f, 2.0f, 0.0f));
  // A state without a clip lasts one second; 0.8 of it opens the flight.
  int framesUntilGone = 0;
  while (!bursts().empty() && framesUntilGone < 100) {
    frames(1);
    ++framesUntilGone;
  }
  // 0.8 s is 24 frames, so the burst must go between roughly frame 22 and frame 26.
  EXPECT_NEAR(framesUntilGone * kFrame, 0.8f, 2 * kFrame);
  EXPECT_TRUE(bursts().empty());
}

TEST_F(EffectTest, NoBurstBehindTheLoadingScreen) {
  GameFlags::Loading = true;
  effect().addResourcesAnimtion(2);
  // The flag is global, so it is cleared before the expectations. The count of one at the end also
  // shows that the refused burst was not kept and started later.
  GameFlags::Loading = false;
  EXPECT_TRUE(bursts().empty());
  effect().addResourcesAnimtion(2);
  EXPECT_EQ(bursts().size(), 1u);
}

TEST_F(EffectTest, SeveralBurstsFlyIndependently) {
  effect().addResourcesAnimtion(0);
  frames(5);
  effect().addResourcesAnimtion(3);
  ASSERT_EQ(bursts().size(), 2u);
  // 200 frames are about 6.7 s, room for both openings and flights even though the second burst
  // started 5 frames late.
  frames(200);
  EXPECT_TRUE(bursts().empty());
}

// The whole canvas of the game, and the player's state behind the main screen.
class QueueIconTest : public GameDataTest {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    Screen::setSize(540, 960);
    UiModule::install();
    // A fatal assertion inside a helper returns from that helper only; this wrapper makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(loadGameData());
    Template scene = Resources::loadTemplate("Scenes/Canvas");
    ASSERT_TRUE(scene);
    canvas = Engine::instance().scene().instantiate(*scene);
    MainMenu::getInstance()->setTransform(canvas->find("Main"));
    BuildMenu::getInstance()->setTransform(canvas->find("Build"));
    Effect::getInstance()->setTransform(canvas->find("Effect"), canvas);
    // One frame runs after the screens are attached, so tests begin with screens that have been
    // through a step.
    frames(1);
  }
  void TearDown() override {
    TestSupport::resetEngine();
    EventSystem::instance().reset();
    GameDataTest::TearDown();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().step();
  }
  static bool slotShown(int slot) {
    return MainMenu::getInstance()->widgets().node("BuildingQueueIcon" + std::to_string(slot))->activeSelf();
  }
  std::vector<GameObject*> icons() const {
    std::vector<GameObject*> found;
    for (const auto& child : canvas->find("Effect")->children())
      if (child->getComponent<BuildButtonAnimtion>() && !child->isDestroyed()) found.push_back(child.get());
    return found;
  }
  glm::vec3 at(const std::string& path) const { return canvas->find(path)->position(); }
  // Orders building 1 as the game does and launches its icon from quick-build slot `slot`.
  void orderFromSlot(int slot) {
    ASSERT_TRUE(Player::getInstance().build(1));
    Effect::getInstance()->addBuildButtonAnimtion(1, slot, static_cast<int32_t>(Player::getInstance().getBuildQueue().size()));
  }
  // Frames until the icon is gone; -1 when it is still flying after `limit`.
  int framesUntilLanded(const GameObject* icon, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      const auto live = icons();
      if (std::find(live.begin(), live.end(), icon) == live.end()) return frame;
    }
    return -1;
  }

  GameObject* canvas = nullptr;
};

TEST_F(QueueIconTest, TheIconFliesFromItsSlotAndFillsTheQueueOnlyWhenItLands) {
  ASSERT_FALSE(slotShown(1));
  orderFromSlot(2);
  ASSERT_EQ(icons().size(), 1u);
  GameObject* icon = icons().front();
  EXPECT_LT(glm::length(icon->position() - at("Main/Bottom/BuildList/Item2")), 1e-4f);
  EXPECT_EQ(icon->getComponent<Image>()->sprite(), ResourcesTools::getBuildIconSprite(1, 1));
  const BuildButtonAnimtion* flight = icon->getComponent<BuildButtonAnimtion>();
  EXPECT_EQ(flight->end, 1);
  EXPECT_EQ(flight->mEndPosition, at("Main/Top/BuildingQueue/Queue1"));
  const float distance = glm::length(flight->mEndPosition - icon->position());
  ASSERT_GT(distance, 1.0f);

  const glm::vec3 before = icon->position();
  frames(1);
  EXPECT_NEAR(glm::length(icon->position() - before), BuildButtonAnimtion::kSpeed * kFrame, 1e-4f);
  EXPECT_FALSE(slotShown(1));
  const int landed = framesUntilLanded(icon);
  // One frame was flown before the counting began, hence landed + 1. The expected time is the full
  // distance divided by the speed.
  EXPECT_NEAR((landed + 1) * kFrame, distance / BuildButtonAnimtion::kSpeed, 2 * kFrame);
  EXPECT_TRUE(slotShown(1));
}

TEST_F(QueueIconTest, TwoOrdersInARowEachFillTheirOwnSlotOnArrival) {
  orderFromSlot(1);
  // The newest icon is taken from the end of the list, so this must be read before the second
  // order is launched.
  GameObject* first = icons().back();
  frames(3);
  orderFromSlot(1);
  GameObject* second = icons().back();
  EXPECT_EQ(second->getComponent<BuildButtonAnimtion>()->end, 2);
  EXPECT_GT(framesUntilLanded(first), 0);
  EXPECT_TRUE(slotShown(1));
  // The second icon left 3 frames later, so its slot must still be empty when the first one lands;
  // filling slots by queue length would show both here.
  EXPECT_FALSE(slotShown(2));
  EXPECT_GT(framesUntilLanded(second), 0);
  EXPECT_TRUE(slotShown(2));
}

TEST_F(QueueIconTest, ABuildMenuOrderStartsAtThatBuildingsRow) {
  BuildMenu::getInstance()->open();
  // Opening the menu changes what is on the canvas, so it is laid out again before row positions
  // are read.
  EventSystem::layoutCanvases();
  const GameObject* content = canvas->find("Build/Menu/Scroll View/Viewport/Content");
  for (int id = 1; id <= Config::getInstance().getBuildCount(); ++id) {
    const glm::vec3 rowIcon = content->find("Build" + std::to_string(id) + "(Clone)/Icon/Icon")->position();
    Effect::getInstance()->addBuildButtonAnimtionByBuildMenu(id, id, 1);
    const GameObject* icon = icons().back();
    EXPECT_LT(glm::length(icon->position() - rowIcon), 1e-4f) << id;
    EXPECT_EQ(icon->getComponent<Image>()->sprite(), ResourcesTools::getBuildIconSprite(id, 1)) << id;
  }
  // No frame runs inside the loop, so no icon has landed and there is one for each building.
  EXPECT_EQ(icons().size(), static_cast<size_t>(Config::getInstance().getBuildCount()));
}
}  // namespace
