#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/ObjectId.h"

class GameObject;

// Behaviour attached to a scene object. The scene calls the hooks:
// awake() once when created; onEnable()/onDisable() when it becomes (in)active;
// start() once, before its first update() and only while active; update() every frame;
// lateUpdate() after every update(); onDestroy() when its object is destroyed.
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

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}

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
  ObjectId mId;
  GameObject* mGameObject = nullptr;
  bool mEnabled = true;
  bool mStarted = false;
  bool mAwoken = false;
  bool mActiveNotified = false;  // onEnable delivered and onDisable not yet
};

// Gives a component its clone() and type name: class Foo : public ComponentOf<Foo> { static constexpr const char* kTypeName = "Foo"; };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  const char* typeName() const override { return Derived::kTypeName; }
};
