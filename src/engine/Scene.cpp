#include "engine/Scene.h"

#include <algorithm>

namespace {
Scene* gCurrentScene = nullptr;
}

Scene::Scene() : mRoot(std::make_unique<GameObject>("SceneRoot")) {
  mRoot->mIsSceneRoot = true;
  mRoot->mScene = this;
}

Scene::~Scene() {
  for (const auto& child : mRoot->mChildren) releaseTree(*child);
  mRoutines.clear();
  if (gCurrentScene == this) gCurrentScene = nullptr;
}

Scene& Scene::current() {
  if (!gCurrentScene) {
    static Scene fallback;
    gCurrentScene = &fallback;
  }
  return *gCurrentScene;
}

void Scene::setCurrent(Scene* scene) { gCurrentScene = scene; }

GameObject* Scene::createObject(std::string name, GameObject* parent) {
  return attach(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Scene::instantiate(const GameObject& prototype, GameObject* parent) {
  return attach(prototype.clone(), parent);
}

GameObject* Scene::instantiate(const GameObject& prototype, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
  std::unique_ptr<GameObject> copy = prototype.clone();
  GameObject* placed = copy.get();
  (parent ? *parent : *mRoot).addChild(std::move(copy));
  placed->setPosition(position);
  placed->setRotation(rotation);
  adoptTree(*placed);
  return placed;
}

GameObject* Scene::attach(std::unique_ptr<GameObject> object, GameObject* parent) {
  GameObject* placed = (parent ? *parent : *mRoot).addChild(std::move(object));
  adoptTree(*placed);
  return placed;
}

// Registers a freshly attached tree: every component is created (awake), then enabled where active.
void Scene::adoptTree(GameObject& object) {
  std::vector<Component*> added;
  std::function<void(GameObject&)> visit = [&](GameObject& node) {
    node.mScene = this;
    ++mLiveObjects;
    for (const auto& component : node.mComponents) added.push_back(component.get());
    for (const auto& child : node.mChildren) visit(*child);
  };
  visit(object);
  for (Component* component : added) registerComponent(*component);
}

void Scene::registerComponent(Component& component) {
  component.mSerial = mNextSerial++;
  mComponents.insert(component);
  const unsigned hooks = component.frameHooks();
  if ((hooks & Component::kUpdateHook) && !component.mUpdatesStopped) mUpdaters.insert(component);
  if (hooks & Component::kLateUpdateHook) mLateUpdaters.insert(component);
  if (!component.mAwoken) {
    component.mAwoken = true;
    component.awake();
  }
  refreshActivation(component);
}

void Scene::refreshActivation(Component& component) {
  // Whatever made it active (even on an object about to go), start() is due.
  if (component.mSerial && !component.mStarted && !component.mStartQueued && !component.mReleased &&
      component.isActiveAndEnabled())
    queueStart(component);
  if (component.mGameObject->mDestroyRequested && !component.mActiveNotified) return;
  const bool active = component.isActiveAndEnabled();
  if (active && !component.mActiveNotified) {
    component.mActiveNotified = true;
    component.onEnable();
  } else if (!active && component.mActiveNotified) {
    component.mActiveNotified = false;
    if (!component.mGameObject->activeInHierarchy()) stopRoutines(component);
    component.onDisable();
  }
}

void Scene::stopUpdates(Component& component) {
  if (component.mSerial) mUpdaters.remove(component);
}

void Scene::queueStart(Component& component) {
  component.mStartQueued = true;
  // A pass visits in joining order; one it has gone by waits for the next pass.
  if (mStarting && component.mSerial < mStartingSerial)
    mStartLater.push_back(&component);
  else
    mStartQueue.insert(component);
}

void Scene::unqueueStart(Component& component) {
  if (!component.mStartQueued) return;
  component.mStartQueued = false;
  if (!mStartQueue.remove(component)) std::erase(mStartLater, &component);
}

void Scene::destroy(GameObject* object) {
  if (!object || object->mDestroyRequested || object->mIsSceneRoot) return;
  object->mDestroyRequested = true;
  mDestroyObjects.push_back(object);
}

void Scene::destroy(Component* component) {
  if (component) mDestroyComponents.push_back(component);
}

RoutineId Scene::startRoutine(Component& owner, RoutineStep step) {
  const RoutineId id = mNextRoutineId++;
  // The first step runs at once, like the engines this mirrors.
  if (!step()) return id;
  mRoutines.push_back({id, &owner, std::move(step)});
  return id;
}

void Scene::stopRoutine(RoutineId id) {
  for (auto& routine : mRoutines)
    if (routine.id == id) routine.owner = nullptr;
}

void Scene::stopRoutines(const Component& owner) {
  for (auto& routine : mRoutines)
    if (routine.owner == &owner) routine.owner = nullptr;
}

bool Scene::isRoutineRunning(RoutineId id) const {
  return std::any_of(mRoutines.begin(), mRoutines.end(),
                     [id](const Routine& r) { return r.id == id && r.owner; });
}

void Scene::frame() {
  runStarts();
  // Components that join during the updates get their first calls next frame.
  const size_t updaters = mUpdaters.size();
  const size_t lateUpdaters = mLateUpdaters.size();
  for (size_t i = 0; i < updaters; ++i) {
    Component* c = mUpdaters[i];
    if (c && c->mStarted && c->isActiveAndEnabled()) c->update();
  }
  runRoutines();
  for (size_t i = 0; i < lateUpdaters; ++i) {
    Component* c = mLateUpdaters[i];
    if (c && c->mStarted && c->isActiveAndEnabled()) c->lateUpdate();
  }
  flushDestroyed();
}

void Scene::deliver(AppEvent event) {
  // Components made by a hook hear of the next change, not of this one.
  const size_t count = mComponents.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = mComponents[i];
    if (!c || !c->isActiveAndEnabled() || c->mGameObject->mDestroyRequested) continue;
    switch (event) {
      case AppEvent::Paused: c->onApplicationPause(true); break;
      case AppEvent::Resumed: c->onApplicationPause(false); break;
      case AppEvent::FocusGained: c->onApplicationFocus(true); break;
      case AppEvent::FocusLost: c->onApplicationFocus(false); break;
    }
  }
}

void Scene::clear() {
  for (const auto& child : mRoot->mChildren) destroy(child.get());
  mRoutines.clear();
  flushDestroyed();
}

void Scene::runStarts() {
  if (mStartQueue.empty() && mStartLater.empty()) return;
  // Index loop: a start() may create objects whose own start() then runs in this pass. One that went
  // inactive again since it was queued leaves the queue; it comes back when it is active once more.
  mStarting = true;
  for (size_t i = 0; i < mStartQueue.size(); ++i) {
    Component* c = mStartQueue[i];
    if (!c) continue;
    mStartingSerial = c->mSerial;
    c->mStartQueued = false;
    if (c->mStarted || !c->isActiveAndEnabled()) continue;
    c->mStarted = true;
    c->start();
  }
  mStarting = false;
  mStartQueue.clear();
  std::vector<Component*> later;
  later.swap(mStartLater);
  for (Component* c : later) {
    c->mStartQueued = false;
    queueStart(*c);
  }
}

void Scene::runRoutines() {
  const size_t count = mRoutines.size();
  for (size_t i = 0; i < count; ++i) {
    if (!mRoutines[i].owner) continue;
    RoutineStep step = mRoutines[i].step;  // the vector may grow while the step runs
    if (!step()) mRoutines[i].owner = nullptr;
  }
  std::erase_if(mRoutines, [](const Routine& r) { return !r.owner; });
}

void Scene::flushDestroyed() {
  if (mDestroyObjects.empty() && mDestroyComponents.empty()) return;
  // What an onDestroy asks to destroy goes in the same pass: kept for a later one, its pointer could lead
  // into a tree freed in this one. Everything released stays allocated until the pass is over.
  std::vector<std::unique_ptr<Component>> doomedComponents;
  std::vector<std::unique_ptr<GameObject>> doomedTrees;
  while (!mDestroyObjects.empty() || !mDestroyComponents.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(mDestroyObjects);
    std::vector<Component*> components;
    components.swap(mDestroyComponents);
    for (Component* component : components) {
      GameObject* owner = component->mGameObject;
      if (owner->mDestroyRequested || component->mReleased) continue;  // goes, or went, with its object
      auto& list = owner->mComponents;
      auto it = std::find_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; });
      if (it == list.end()) continue;
      doomedComponents.push_back(std::move(*it));
      list.erase(it);
      owner->noteTreeChange();
      if (owner->mLayoutRead != GameObject::LayoutRead::None) GameObject::noteLayoutChange();
      releaseComponent(*component);
    }

    // Only the topmost requested object of a subtree is released; its descendants go with it.
    for (GameObject* object : objects) {
      bool underAnother = false;
      for (GameObject* p = object->mParent; p && !underAnother; p = p->mParent) underAnother = p->mDestroyRequested;
      if (underAnother) continue;
      releaseTree(*object);
      doomedTrees.push_back(object->detachFromParent());
    }
  }
  mComponents.squeeze();
  mUpdaters.squeeze();
  mLateUpdaters.squeeze();
}

void Scene::releaseComponent(Component& component) {
  if (component.mActiveNotified) {
    component.mActiveNotified = false;
    component.onDisable();
  }
  component.onDestroy();
  stopRoutines(component);
  // Out of every list before it is freed: no walk meets it again.
  component.mReleased = true;
  mComponents.remove(component);
  mUpdaters.remove(component);
  mLateUpdaters.remove(component);
  unqueueStart(component);
}

void Scene::releaseTree(GameObject& object) {
  for (const auto& component : object.mComponents) releaseComponent(*component);
  for (const auto& child : object.mChildren) releaseTree(*child);
  object.mScene = nullptr;
  --mLiveObjects;
}
