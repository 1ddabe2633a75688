#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Handle.h"
#include "engine/Scene.h"

namespace {
// Records every hook call into a shared journal.
class Probe : public ComponentOf<Probe> {
 public:
  static constexpr const char* kTypeName = "Probe";
  explicit Probe(std::vector<std::string>* journal = nullptr, std::string label = "p")
      : mJournal(journal), mLabel(std::move(label)) {}
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  std::vector<std::string>* mJournal;
  std::string mLabel;

 private:
  void note(const char* hook) {
    if (mJournal) mJournal->push_back(mLabel + ":" + hook);
  }
};

// Destroys its parent in its first update.
struct SelfDestroyer : ComponentOf<SelfDestroyer> {
  static constexpr const char* kTypeName = "SelfDestroyer";
  void update() override { gameObject()->scene()->destroy(gameObject()->parent()); }
};

// Checks, after the destroy request, that the doomed parent is still there.
struct Witness : ComponentOf<Witness> {
  static constexpr const char* kTypeName = "Witness";
  void lateUpdate() override { *sawParentAlive = gameObject()->scene()->find("A") != nullptr; }
  bool* sawParentAlive = nullptr;
};

// Creates one object with a Probe in its first update.
struct Spawner : ComponentOf<Spawner> {
  static constexpr const char* kTypeName = "Spawner";
  std::vector<std::string>* journal = nullptr;
  void update() override {
    if (spawned) return;
    spawned = true;
    gameObject()->scene()->createObject("Spawned")->addComponent<Probe>(journal, "s");
  }
  bool spawned = false;
};

// In its start(), shows the objects it was given.
struct Shower : ComponentOf<Shower> {
  static constexpr const char* kTypeName = "Shower";
  std::vector<GameObject*> shows;
  void start() override {
    for (GameObject* object : shows) object->setActive(true);
  }
};

// Counts its updates and late updates; stops its updates after `updatesLeft`.
struct Countdown : ComponentOf<Countdown> {
  static constexpr const char* kTypeName = "Countdown";
  int updatesLeft = 2;
  int updates = 0;
  int lateUpdates = 0;
  void update() override {
    ++updates;
    if (--updatesLeft == 0) stopUpdates();
  }
  void lateUpdate() override { ++lateUpdates; }
};

// In its first late update, shows its target and destroys it.
struct ShowAndDestroy : ComponentOf<ShowAndDestroy> {
  static constexpr const char* kTypeName = "ShowAndDestroy";
  GameObject* target = nullptr;
  void lateUpdate() override {
    if (!target) return;
    target->setActive(true);
    gameObject()->scene()->destroy(target);
    target = nullptr;
  }
};

// In its onDestroy, destroys the object and the component it was given.
struct Undertaker : ComponentOf<Undertaker> {
  static constexpr const char* kTypeName = "Undertaker";
  GameObject* object = nullptr;
  Component* component = nullptr;
  void onDestroy() override {
    if (object) gameObject()->scene()->destroy(object);
    if (component) gameObject()->scene()->destroy(component);
  }
};

// Overrides nothing itself; what its base overrides still counts.
struct Quiet : ComponentOf<Quiet> {
  static constexpr const char* kTypeName = "Quiet";
};
struct CountdownBase : Component {
  void update() override {}
};
struct Heir : ComponentOf<Heir, CountdownBase> {
  static constexpr const char* kTypeName = "Heir";
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { TestSupport::resetEngine(); }
  std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
  Scene scene;
};

TEST_F(SceneTest, LifecycleOrderWithinFrames) {
  GameObject* object = scene.createObject("A");
  object->addComponent<Probe>(&journal, "a");
  // Components added to an object already in the scene are registered at once.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable"}));
  scene.frame();
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late", "a:update",
                                               "a:late"}));
}

TEST_F(SceneTest, HiddenObjectStartsOnlyWhenFirstShown) {
  GameObject* parent = scene.createObject("Parent");
  GameObject* block = scene.createObject("Block", parent);
  parent->setActive(false);
  block->addComponent<Probe>(&journal, "b");
  scene.frame();
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"b:awake"}));
  parent->setActive(true);
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"b:awake", "b:enable", "b:start", "b:update", "b:late"}));
  parent->setActive(false);
  parent->setActive(true);
  scene.frame();
  // start never runs twice.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:disable"), 1);
}

TEST_F(SceneTest, DestroyTakesEffectAtFrameEnd) {
  GameObject* a = scene.createObject("A");
  GameObject* child = scene.createObject("Child", a);
  child->addComponent<Probe>(&journal, "c");
  scene.frame();
  journal.clear();

  // A component that destroys its object mid-frame still sees the rest of the frame.
  child->addComponent<SelfDestroyer>();
  bool sawParentAlive = false;
  child->addComponent<Witness>()->sawParentAlive = &sawParentAlive;
  scene.frame();  // the new components start and update in this frame
  EXPECT_TRUE(sawParentAlive);
  EXPECT_EQ(scene.find("A"), nullptr);
  EXPECT_EQ(scene.liveObjectCount(), 0u);
  EXPECT_EQ(journal.back(), "c:destroy");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:disable"), 1);
}

TEST_F(SceneTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  auto* spawner = scene.createObject("Spawner")->addComponent<Spawner>();
  spawner->journal = &journal;
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"s:awake", "s:enable"}));
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"s:awake", "s:enable", "s:start", "s:update", "s:late"}));
}

TEST_F(SceneTest, RoutinesStepOncePerFrameUntilDoneOrStopped) {
  auto* owner = scene.createObject("Owner")->addComponent<Probe>();
  int steps = 0;
  const RoutineId finite = scene.startRoutine(*owner, [&] { return ++steps < 3; });
  EXPECT_EQ(steps, 1);  // first step runs at once
  int endless = 0;
  const RoutineId other = scene.startRoutine(*owner, [&] { ++endless; return true; });
  scene.frame();
  scene.frame();
  scene.frame();
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(scene.isRoutineRunning(finite));
  EXPECT_TRUE(scene.isRoutineRunning(other));
  scene.stopRoutine(other);
  const int before = endless;
  scene.frame();
  EXPECT_EQ(endless, before);

  // Deactivating the owner's object stops its routines.
  scene.startRoutine(*owner, [&] { ++endless; return true; });
  owner->gameObject()->setActive(false);
  const int frozen = endless;
  scene.frame();
  EXPECT_EQ(endless, frozen);
}

TEST_F(SceneTest, InstantiateCopiesTreeAndComponents) {
  GameObject prototype("Proto");
  prototype.setTag("SmashHard");
  auto* child = prototype.addChild(std::make_unique<GameObject>("Layer1"));
  child->setLocalPosition({1, 2, 3});
  child->addComponent<Probe>(&journal, "copy");
  GameObject* parent = scene.createObject("Region");
  parent->setPosition({10, 0, 0});

  GameObject* kept = scene.instantiate(prototype, parent);
  EXPECT_EQ(kept->tag(), "SmashHard");
  EXPECT_EQ(kept->find("Layer1")->position(), glm::vec3(11, 2, 3));
  GameObject* placed = scene.instantiate(prototype, {5, 5, 5}, glm::quat(1, 0, 0, 0), parent);
  EXPECT_EQ(placed->position(), glm::vec3(5, 5, 5));
  EXPECT_EQ(placed->localPosition(), glm::vec3(-5, 5, 5));
  // Two live copies woke; the prototype's own component is not part of the scene.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "copy:awake"), 2);
  EXPECT_EQ(scene.liveObjectCount(), 5u);
}
TEST_F(SceneTest, FrameHooksAreTheOverriddenOnes) {
  EXPECT_EQ(Probe().frameHooks(), Component::kUpdateHook | Component::kLateUpdateHook);
  EXPECT_EQ(SelfDestroyer().frameHooks(), Component::kUpdateHook);
  EXPECT_EQ(Witness().frameHooks(), Component::kLateUpdateHook);
  EXPECT_EQ(Quiet().frameHooks(), 0u);
  EXPECT_EQ(Heir().frameHooks(), Component::kUpdateHook);
}

TEST_F(SceneTest, StoppedUpdatesStayStoppedWhileLateUpdatesGoOn) {
  auto* countdown = scene.createObject("C")->addComponent<Countdown>();
  for (int i = 0; i < 5; ++i) scene.frame();
  EXPECT_EQ(countdown->updates, 2);
  EXPECT_EQ(countdown->lateUpdates, 5);
  // Hiding and showing again does not bring update() back.
  countdown->gameObject()->setActive(false);
  countdown->gameObject()->setActive(true);
  scene.frame();
  EXPECT_EQ(countdown->updates, 2);
  EXPECT_EQ(countdown->lateUpdates, 6);
}

// Start order is joining order, however the objects were shown; one shown by a start() that the pass has
// already gone by waits for the next frame, one further on starts in the same pass.
TEST_F(SceneTest, StartsFollowJoiningOrderWhateverTheOrderOfShowing) {
  GameObject* early = scene.createObject("Early");
  early->setActive(false);
  early->addComponent<Probe>(&journal, "early");
  GameObject* shower = scene.createObject("Shower");
  shower->setActive(false);
  auto* show = shower->addComponent<Shower>();
  GameObject* late = scene.createObject("Late");
  late->setActive(false);
  late->addComponent<Probe>(&journal, "late");
  show->shows = {late, early};
  scene.frame();
  journal.clear();

  shower->setActive(true);
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"late:enable", "early:enable", "late:start", "late:update",
                                               "late:late"}));
  journal.clear();
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"early:start", "early:update", "late:update", "early:late",
                                               "late:late"}));

  GameObject* second = scene.createObject("Second");
  second->setActive(false);
  second->addComponent<Probe>(&journal, "second");
  GameObject* first = scene.createObject("First");
  first->setActive(false);
  first->addComponent<Probe>(&journal, "first");
  // Shown in the other order, hidden and shown again: still joining order, each once.
  first->setActive(true);
  second->setActive(true);
  second->setActive(false);
  second->setActive(true);
  journal.clear();
  scene.frame();
  std::vector<std::string> starts;
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(starts),
               [](const std::string& entry) { return entry.ends_with(":start"); });
  EXPECT_EQ(starts, (std::vector<std::string>{"second:start", "first:start"}));
}

// Shown and destroyed in the same frame, after the start pass: it leaves with the frame, unstarted.
TEST_F(SceneTest, ShownAndDestroyedAfterTheStartPassNeverStarts) {
  GameObject* shown = scene.createObject("Shown");
  shown->setActive(false);
  shown->addComponent<Probe>(&journal, "shown");
  auto* remover = scene.createObject("Remover")->addComponent<ShowAndDestroy>();
  remover->target = shown;
  scene.frame();
  scene.frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"shown:awake", "shown:enable", "shown:disable", "shown:destroy"}));
}

// What an onDestroy destroys goes in the same pass: a sibling component and a child of the dying object,
// which are freed with it, and a component and an object elsewhere, which no longer update.
TEST_F(SceneTest, WhatAnOnDestroyDestroysGoesInTheSamePass) {
  GameObject* dying = scene.createObject("Dying");
  GameObject* child = scene.createObject("Child", dying);
  auto* undertaker = dying->addComponent<Undertaker>();
  undertaker->component = dying->addComponent<Probe>(&journal, "sibling");
  undertaker->object = child;
  GameObject* other = scene.createObject("Other");
  GameObject* elsewhere = scene.createObject("Elsewhere");
  elsewhere->addComponent<Probe>(&journal, "elsewhere");
  auto* childUndertaker = child->addComponent<Undertaker>();
  childUndertaker->component = other->addComponent<Probe>(&journal, "neighbour");
  childUndertaker->object = elsewhere;
  const Handle<Component> neighbour(childUndertaker->component);
  const Handle<GameObject> elsewhereHandle(elsewhere);
  scene.frame();
  scene.destroy(dying);
  scene.frame();
  EXPECT_EQ(neighbour.get(), nullptr);
  EXPECT_EQ(elsewhereHandle.get(), nullptr);
  EXPECT_EQ(scene.liveObjectCount(), 1u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "sibling:destroy"), 1);
  journal.clear();
  // Nothing destroyed is met again, here nor in a later pass.
  scene.frame();
  scene.destroy(other);
  scene.frame();
  EXPECT_EQ(journal, std::vector<std::string>{});
  EXPECT_EQ(scene.liveObjectCount(), 0u);
}

// Many destroyed at once: their handles read null, the others keep their order and their updates.
TEST_F(SceneTest, SurvivorsOfAMassDestroyKeepTheirOrder) {
  constexpr int kCount = 200;
  std::vector<Handle<GameObject>> objects;
  for (int i = 0; i < kCount; ++i) {
    GameObject* object = scene.createObject("P");
    object->addComponent<Probe>(&journal, std::to_string(i));
    objects.emplace_back(object);
  }
  scene.frame();
  for (int i = 0; i < kCount; ++i)
    if (i % 4 != 3) scene.destroy(objects[i].get());
  scene.frame();
  journal.clear();
  scene.frame();
  std::vector<std::string> expected;
  for (int i = 3; i < kCount; i += 4) expected.push_back(std::to_string(i) + ":update");
  for (int i = 3; i < kCount; i += 4) expected.push_back(std::to_string(i) + ":late");
  EXPECT_EQ(journal, expected);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(objects[i].get() != nullptr, i % 4 == 3) << i;
  EXPECT_EQ(scene.liveObjectCount(), static_cast<size_t>(kCount / 4));
}
}  // namespace
