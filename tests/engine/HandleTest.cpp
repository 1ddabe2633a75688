/*
 * Checks that a Handle gives its object while that object lives and null once it is gone, however
 * it went: by its own request, with its parent, alone as a component, through Scene::clear() or
 * with the whole Scene. The tests make objects in a local Scene, wrap the raw pointers in handles
 * and ask for a destroy. They then run scene.frame(), because a requested destroy is carried out
 * only at the end of a frame; until then the handles must still read the object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Handle.h"
#include "engine/Scene.h"

namespace {
struct Marker : ComponentOf<Marker> {
  static constexpr const char* kTypeName = "Marker";
};

// Destroys its own object in its first update, reading the handles the test gave it before and after.
struct SelfDestroy : ComponentOf<SelfDestroy> {
  static constexpr const char* kTypeName = "SelfDestroy";
  void update() override {
    // The destroy must not free the object here: update() is still running on one of its
    // components, and the next line reads self and writes through a member.
    gameObject()->scene()->destroy(gameObject());
    *stillThereAfterRequest = self.get() == gameObject();
  }
  Handle<GameObject> self;
  bool* stillThereAfterRequest = nullptr;
};

TEST(HandleTest, NullByDefaultAndFromNull) {
  EXPECT_FALSE(Handle<GameObject>());
  EXPECT_FALSE(Handle<GameObject>(nullptr));
  EXPECT_EQ(Handle<Marker>(static_cast<Marker*>(nullptr)).get(), nullptr);
  EXPECT_EQ(Handle<GameObject>(), nullptr);
}

TEST(HandleTest, ReadsTheObjectUntilTheEndOfTheFrameThatDestroysIt) {
  Scene scene;
  GameObject* parent = scene.createObject("Parent");
  GameObject* child = scene.createObject("Child", parent);
  auto* destroyer = parent->addComponent<SelfDestroy>();
  destroyer->self = parent;
  bool readInsideTheFrame = false;
  destroyer->stillThereAfterRequest = &readInsideTheFrame;
  const Handle<GameObject> parentHandle(parent);
  const Handle<GameObject> childHandle(child);
  const Handle<SelfDestroy> destroyerHandle(destroyer);
  EXPECT_EQ(parentHandle.get(), parent);
  EXPECT_EQ(childHandle->name(), "Child");

  scene.frame();
  EXPECT_TRUE(readInsideTheFrame);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);  // children go with their parent
  EXPECT_FALSE(destroyerHandle);
}

TEST(HandleTest, AComponentDestroyedAloneReadsNullWhileItsObjectLives) {
  Scene scene;
  GameObject* object = scene.createObject("Holder");
  Marker* marker = object->addComponent<Marker>();
  const Handle<Marker> markerHandle(marker);
  const Handle<GameObject> objectHandle(object);
  EXPECT_EQ(markerHandle.get(), marker);
  scene.destroy(marker);
  EXPECT_EQ(markerHandle.get(), marker);  // destroys take effect at the end of the frame
  scene.frame();
  EXPECT_FALSE(markerHandle);
  EXPECT_EQ(objectHandle.get(), object);
}

TEST(HandleTest, AReusedSlotIsNotMistakenForTheFreedObject) {
  Scene scene;
  const Handle<GameObject> first(scene.createObject("First"));
  scene.destroy(first.get());
  scene.frame();
  // The freed slot goes to the next object made.
  GameObject* second = scene.createObject("Second");
  const Handle<GameObject> secondHandle(second);
  // The equal index is what gives the checks below their meaning. The old handle now points at a
  // slot with a live object in it, so the index alone cannot tell First from Second.
  EXPECT_EQ(second->id().index, first.id().index);
  EXPECT_FALSE(first);
  EXPECT_EQ(secondHandle.get(), second);
  EXPECT_FALSE(first == secondHandle);
}

TEST(HandleTest, ClonesAndInstancesHaveIdsOfTheirOwn) {
  Scene scene;
  auto prototype = std::make_unique<GameObject>("Prototype");
  Marker* protoMarker = prototype->addComponent<Marker>();
  GameObject* copy = scene.instantiate(*prototype);
  EXPECT_NE(copy->id(), prototype->id());
  EXPECT_NE(copy->getComponent<Marker>()->id(), protoMarker->id());
  const Handle<Marker> protoHandle(protoMarker);
  const Handle<Marker> copyHandle(copy->getComponent<Marker>());
  // The prototype belongs to the unique_ptr and not to the scene, so it is freed right here and
  // its handle must read null without a frame.
  prototype.reset();
  EXPECT_FALSE(protoHandle);
  EXPECT_TRUE(copyHandle);
}

TEST(HandleTest, ClearingOrDestroyingTheSceneNullsEveryHandle) {
  Handle<GameObject> cleared;
  Handle<Marker> gone;
  {
    Scene scene;
    cleared = scene.createObject("Cleared");
    // Unlike destroy(), clear() needs no frame: the handle is checked straight after it.
    scene.clear();
    EXPECT_FALSE(cleared);
    gone = scene.createObject("Kept")->addComponent<Marker>();
    EXPECT_TRUE(gone);
  }
  EXPECT_FALSE(gone);
}
}  // namespace
