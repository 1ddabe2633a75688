#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <nlohmann/json_fwd.hpp>

#include "engine/ObjectId.h"

class GameObject;
class Component;

// T answers isType() for itself (it is the Derived of its own ComponentOf).
template <class T>
concept TypedComponentClass = requires { typename T::TypedComponent; } &&
                              std::is_same_v<typename T::TypedComponent, std::remove_const_t<T>>;

// Behaviour attached to a scene object. The scene calls the hooks:
// awake() once when created; onEnable()/onDisable() when it becomes (in)active;
// start() once, before its first update() and only while active; update() every frame;
// lateUpdate() after every update(); onDestroy() when its object is destroyed. The scene calls update() and
// lateUpdate() only on classes that override them (frameHooks()), and update() no more after stopUpdates().
// onApplicationPause()/onApplicationFocus() when the app is paused or resumed, loses or gains focus; the engine
// hands each change, in the order they came, to every active and enabled component before the frame's updates.
class Component {
 public:
  virtual ~Component();

  GameObject* gameObject() const { return mGameObject; }
  bool enabled() const { return mEnabled; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return mStarted; }
  // What a Handle keeps; reads null once this component is freed.
  ObjectId id() const { return mId; }

  // Which of update() and lateUpdate() the class overrides; ComponentOf answers for its class.
  enum FrameHook : unsigned { kUpdateHook = 1, kLateUpdateHook = 2 };
  virtual unsigned frameHooks() const { return kUpdateHook | kLateUpdateHook; }
  // update() has nothing left to do, for good: the scene stops calling it (lateUpdate() goes on).
  void stopUpdates();

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}

  // Whether this is a T, for the T that ComponentOf<T> made; GameObject's lookups ask this instead of dynamic_cast.
  virtual bool isType(const void* typeKey) const {
    (void)typeKey;
    return false;
  }

  // Reads template settings; unknown keys are ignored.
  virtual void configure(const nlohmann::json& settings);
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const char* typeName() const = 0;

 protected:
  Component();
  // A copy is a new component with an id of its own.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentList;
  ObjectId mId;
  GameObject* mGameObject = nullptr;
  std::uint64_t mSerial = 0;  // the scene's count of components when this one joined it; 0 before
  bool mEnabled = true;
  bool mStarted = false;
  bool mAwoken = false;
  bool mActiveNotified = false;  // onEnable delivered and onDisable not yet
  bool mStartQueued = false;     // in the scene's list of components to start
  bool mUpdatesStopped = false;
  bool mReleased = false;  // onDestroy delivered; freed at the end of the scene's destroy pass
};

// One address per component class, naming it in isType().
template <class T>
const void* componentTypeKey() {
  static constexpr char key = 0;
  return &key;
}

// Gives a component its clone() and type name: class Foo : public ComponentOf<Foo> { static constexpr const char* kTypeName = "Foo"; };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  // The class whose type this ComponentOf answers for (a class derived from Derived without its own
  // ComponentOf is looked up the slow way).
  using TypedComponent = Derived;
  bool isType(const void* typeKey) const override {
    return typeKey == componentTypeKey<Derived>() || Base::isType(typeKey);
  }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  const char* typeName() const override { return Derived::kTypeName; }
  // A hook that resolves to Component's own empty one is not overridden anywhere on the way to Derived.
  unsigned frameHooks() const override {
    constexpr bool updates = !std::is_same_v<decltype(&Derived::update), void (Component::*)()>;
    constexpr bool lateUpdates = !std::is_same_v<decltype(&Derived::lateUpdate), void (Component::*)()>;
    return (updates ? Component::kUpdateHook : 0u) | (lateUpdates ? Component::kLateUpdateHook : 0u);
  }
};
