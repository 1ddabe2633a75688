#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"

// A routine advanced once per frame until its step answers false or it is stopped.
using RoutineStep = std::function<bool()>;
using RoutineId = std::uint64_t;

// The live scene: owns every object, runs the component lifecycle once per frame and
// applies destroy requests at the end of the frame, so a traversal never sees an object vanish.
// A frame costs what its components do: update() and lateUpdate() go only to the classes that override them,
// start() only to components waiting for it while active, and a destroy touches only what it destroys.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the game runs; tests may install their own.
  static Scene& current();
  static void setCurrent(Scene* scene);

  // The hidden root whose children are the top-level objects.
  GameObject& root() { return *mRoot; }
  GameObject* find(std::string_view path) const { return mRoot->find(path); }

  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // A deep copy of a template under parent (null: top level), keeping the template's local layout.
  GameObject* instantiate(const GameObject& prototype, GameObject* parent = nullptr);
  // A deep copy placed at a world position and rotation.
  GameObject* instantiate(const GameObject& prototype, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);

  // Takes effect at the end of the frame.
  void destroy(GameObject* object);
  void destroy(Component* component);

  RoutineId startRoutine(Component& owner, RoutineStep step);
  void stopRoutine(RoutineId id);
  void stopRoutines(const Component& owner);
  bool isRoutineRunning(RoutineId id) const;

  // One frame: pending start() calls, update(), routines, lateUpdate(), then deferred destroys.
  void frame();
  // Hands a pause, resume or focus change to every active and enabled component, oldest first.
  void deliver(AppEvent event);
  size_t liveObjectCount() const { return mLiveObjects; }
  // Destroys every object now, outside the frame (tests, shutdown).
  void clear();

  // Called by objects and components when something changes.
  void registerComponent(Component& component);
  void refreshActivation(Component& component);
  void stopUpdates(Component& component);

 private:
  struct Routine {
    RoutineId id;
    Component* owner;
    RoutineStep step;
  };
  GameObject* attach(std::unique_ptr<GameObject> object, GameObject* parent);
  void adoptTree(GameObject& object);
  void queueStart(Component& component);
  void unqueueStart(Component& component);
  void runStarts();
  void runRoutines();
  void flushDestroyed();
  void releaseTree(GameObject& object);
  void releaseComponent(Component& component);

  std::unique_ptr<GameObject> mRoot;
  std::uint64_t mNextSerial = 1;
  ComponentList mComponents;    // every live component
  ComponentList mUpdaters;      // classes overriding update(), until they stop
  ComponentList mLateUpdaters;  // classes overriding lateUpdate()
  // Unstarted components that were active when they joined or since; the others join once they are.
  ComponentList mStartQueue;
  // Queued during a start pass behind the one starting, so the pass has gone by them: the next pass's.
  std::vector<Component*> mStartLater;
  bool mStarting = false;
  std::uint64_t mStartingSerial = 0;  // the serial of the one the pass is at
  std::vector<GameObject*> mDestroyObjects;
  std::vector<Component*> mDestroyComponents;
  std::vector<Routine> mRoutines;
  RoutineId mNextRoutineId = 1;
  size_t mLiveObjects = 0;
};
