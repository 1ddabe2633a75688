#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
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
}  // namespace
