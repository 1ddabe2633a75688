/*
 * Checks the object tree: lookup by path, active flags, placement under parents, Euler angles and
 * cloning. The placement tests build small hierarchies in a Scene and compare world positions with
 * values worked out by hand, within a small tolerance because rotations leave rounding errors.
 * Several of them read a position before changing it, so that an outdated result would be noticed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {
bool near(const glm::vec3& a, const glm::vec3& b, float epsilon = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, epsilon));
}

TEST(GameObjectTest, FindsByNameAndPath) {
  Scene scene;
  GameObject* main = scene.createObject("Main");
  GameObject* top = scene.createObject("Top", main);
  GameObject* gold = scene.createObject("Gold", top);
  EXPECT_EQ(scene.find("Main/Top/Gold"), gold);
  EXPECT_EQ(main->find("Top/Gold"), gold);
  // find follows the path from the direct children, so "Gold" alone is not found from Main;
  // findDeep searches further down.
  EXPECT_EQ(main->find("Gold"), nullptr);
  EXPECT_EQ(main->findDeep("Gold"), gold);
  EXPECT_EQ(main->find("Top/Missing"), nullptr);
  EXPECT_EQ(main->parent(), nullptr);
  EXPECT_EQ(gold->parent(), top);
  EXPECT_EQ(gold->tag(), "Untagged");
}

TEST(GameObjectTest, ActiveInHierarchyFollowsAncestors) {
  Scene scene;
  GameObject* a = scene.createObject("A");
  GameObject* b = scene.createObject("B", a);
  b->setActive(false);
  a->setActive(false);
  // Switching the ancestor off and on again must not wake b, whose own flag is still off.
  a->setActive(true);
  EXPECT_FALSE(b->activeInHierarchy());
  b->setActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  a->setActive(false);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
}

TEST(GameObjectTest, WorldTransformComposesAndSetParentKeepsWorldPlacement) {
  Scene scene;
  GameObject* parent = scene.createObject("Parent");
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  GameObject* child = scene.createObject("Child", parent);
  child->setLocalPosition({0, 0, 1});
  // Forward (+z) of a parent turned 90 degrees about y points to +x.
  EXPECT_TRUE(near(child->position(), {11, 0, 0}));
  EXPECT_TRUE(near(parent->forward(), {1, 0, 0}));

  GameObject* other = scene.createObject("Other");
  other->setPosition({0, 5, 0});
  child->setParent(other, true);
  EXPECT_TRUE(near(child->position(), {11, 0, 0}));
  // Keeping the world place under a parent at (0, 5, 0) turns (11, 0, 0) into the local (11, -5,
  // 0).
  EXPECT_TRUE(near(child->localPosition(), {11, -5, 0}));
  child->setParent(parent, false);
  // The local (11, -5, 0) is kept this time. The parent's 90 degree turn about y sends x to -z,
  // giving (0, -5, -11), and its position adds 10 to x.
  EXPECT_TRUE(near(child->position(), {10 + 0, -5, -11}));
}

// World placements are kept between reads; every later move of the object or of an ancestor, and every
// change of parent, must show in the next read. Each case reads first, so a kept matrix exists to go stale.
TEST(GameObjectTest, WorldPlacementFollowsEveryMoveAfterARead) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing; the objects are made anew for each
    // case and passed in.
    void (*change)(GameObject& grandparent, GameObject& parent, GameObject& child, GameObject& other);
    glm::vec3 childWorld;
  };
  const Case cases[] = {
      {"grandparent moved", [](GameObject& g, GameObject&, GameObject&, GameObject&) { g.setLocalPosition({10, 0, 0}); },
       {11, 2, 3}},
      {"parent turned", [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.setLocalEulerAngles({0, 90, 0}); },
       {3, 2, -1}},
      {"grandparent scaled", [](GameObject& g, GameObject&, GameObject&, GameObject&) { g.setLocalScale({2, 2, 2}); },
       {2, 4, 6}},
      {"parent turned by world rotation",
       [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.setRotation(quatFromEuler({0, 180, 0})); },
       {-1, 2, -3}},
      {"child moved to another parent, keeping its place",
       [](GameObject&, GameObject&, GameObject& c, GameObject& o) {
         // Keeping the world place (1, 2, 3) under other at (5, 0, 0) makes the local place (-4,
         // 2, 3); raising other by 100 must then carry the child along to (-4, 102, 3).
         c.setParent(&o, true);
         o.setLocalPosition({0, 100, 0});
       },
       {-4, 102, 3}},
      {"child moved to another parent, keeping its local placement",
       [](GameObject&, GameObject&, GameObject& c, GameObject& o) { c.setParent(&o, false); }, {6, 2, 3}},
  };
  for (const auto& c : cases) {
    Scene scene;
    GameObject* grandparent = scene.createObject("G");
    GameObject* parent = scene.createObject("P", grandparent);
    GameObject* child = scene.createObject("C", parent);
    GameObject* other = scene.createObject("O");
    child->setLocalPosition({1, 2, 3});
    other->setLocalPosition({5, 0, 0});
    // These reads make the kept placements that the change has to outdate.
    EXPECT_TRUE(near(child->position(), {1, 2, 3})) << c.name;
    EXPECT_TRUE(near(other->position(), {5, 0, 0})) << c.name;
    c.change(*grandparent, *parent, *child, *other);
    EXPECT_TRUE(near(child->position(), c.childWorld)) << c.name << ": " << child->position().x << " "
                                                         << child->position().y << " " << child->position().z;
  }
}

TEST(GameObjectTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{30, 45, 0}, {0, 0, 90}, {10, 200, 30}, {-20, 0, 0}};
  for (const auto& degrees : cases) {
    const glm::quat q = quatFromEuler(degrees);
    const glm::quat back = quatFromEuler(eulerFromQuat(q));
    // Compares the rotations and not the angles, since different angles can describe one rotation.
    // q and -q are the same rotation too, hence the absolute value: 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << degrees.x << "," << degrees.y << "," << degrees.z;
  }
  // Unity-style order: z, then x, then y. Pitching down 90 turns forward to -y.
  EXPECT_TRUE(near(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
}

TEST(GameObjectTest, CloneIsDeepAndDetached) {
  GameObject original("Build1-1");
  original.setTag("Build");
  // addChild returns the child it added, so Cube ends up under Layer1 and the copy has two levels
  // to reproduce.
  original.addChild(std::make_unique<GameObject>("Layer1"))->addChild(std::make_unique<GameObject>("Cube"));
  auto copy = original.clone();
  EXPECT_EQ(copy->name(), "Build1-1");
  EXPECT_EQ(copy->tag(), "Build");
  ASSERT_NE(copy->find("Layer1/Cube"), nullptr);
  // A different address shows that the child was copied and is not shared with the original.
  EXPECT_NE(copy->find("Layer1"), original.find("Layer1"));
  EXPECT_EQ(copy->parent(), nullptr);
}
}  // namespace
