#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectId.h"

class Scene;

// A scene object: name, tag, place in the hierarchy, transform and components.
// Conventions follow the usual game-engine ones: y is up, a rotation's forward is +z,
// Euler angles are degrees applied z, then x, then y; the view is left-handed.
class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return mName; }
  void setName(std::string name) { mName = std::move(name); }
  const std::string& tag() const { return mTag; }
  void setTag(std::string tag) { mTag = tag.empty() ? "Untagged" : std::move(tag); }

  // Hierarchy. parent() is null for a scene's top-level objects and for detached trees.
  GameObject* parent() const;
  size_t childCount() const { return mChildren.size(); }
  GameObject* child(size_t index) const { return mChildren[index].get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return mChildren; }
  // A direct child by name, or a path of child names "a/b/c"; null when absent.
  GameObject* find(std::string_view path) const;
  // Depth-first search of all descendants by name.
  GameObject* findDeep(std::string_view name) const;
  // Moves this object under another one (null: the scene's top level).
  void setParent(GameObject* newParent, bool worldPositionStays = true);
  // Adds a detached tree as the last child; used when building trees outside a scene.
  GameObject* addChild(std::unique_ptr<GameObject> child);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const GameObject& ancestor) const;

  bool activeSelf() const { return mActiveSelf; }
  bool activeInHierarchy() const { return mActiveInHierarchy; }
  void setActive(bool active);

  // Transform, local to the parent.
  glm::vec3 localPosition() const { return mLocalPosition; }
  void setLocalPosition(const glm::vec3& position) {
    if (std::memcmp(&position, &mLocalPosition, sizeof position) == 0) return;
    if (mLayoutRead == LayoutRead::Position || (mLayoutRead == LayoutRead::ZeroSigns && hasNegativeZero(position)))
      noteLayoutChange();
    mLocalPosition = position;
    invalidateWorld();
  }
  glm::quat localRotation() const { return mLocalRotation; }
  void setLocalRotation(const glm::quat& rotation) {
    if (std::memcmp(&rotation, &mLocalRotation, sizeof rotation) == 0) return;
    mLocalRotation = rotation;
    invalidateWorld();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localScale() const { return mLocalScale; }
  void setLocalScale(const glm::vec3& scale) {
    if (std::memcmp(&scale, &mLocalScale, sizeof scale) == 0) return;
    mLocalScale = scale;
    invalidateWorld();
  }
  glm::mat4 localMatrix() const;

  // Transform in world space. The matrix is kept until this object or an ancestor moves.
  glm::mat4 localToWorldMatrix() const;
  glm::vec3 position() const;
  void setPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void setRotation(const glm::quat& rotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }

  // Components.
  Component* addComponent(std::unique_ptr<Component> component);
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* getComponent() const {
    for (const auto& component : mComponents)
      if (auto* match = componentAs<T>(component.get())) return match;
    return nullptr;
  }
  // The component as a T, or null: a virtual type check for ComponentOf classes, dynamic_cast for the others.
  template <class T>
  static T* componentAs(Component* component) {
    if constexpr (TypedComponentClass<T>)
      return component->isType(componentTypeKey<std::remove_const_t<T>>()) ? static_cast<T*>(component) : nullptr;
    else
      return dynamic_cast<T*>(component);
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (auto* own = getComponent<T>()) return own;
    for (const auto& child : mChildren)
      if (auto* match = child->getComponentInChildren<T>(includeInactive)) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    collectComponents<T>(found, includeInactive);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

  // Deep copy with components, detached from any scene.
  std::unique_ptr<GameObject> clone() const;

  Scene* scene() const { return mScene; }
  // What a Handle<GameObject> keeps; reads null once this object is freed.
  ObjectId id() const { return mId; }
  // Destroy was requested; the object goes away at the end of the frame.
  bool isDestroyed() const { return mDestroyRequested; }

  // An interface's layout reads these objects (Canvas marks them as it lays them out): a change to what
  // layout reads of one (shown or hidden, children, components, and as `read` says its local position)
  // moves layoutVersion(), so a canvas lays out again only when something it reads moved.
  enum class LayoutRead : std::uint8_t {
    None,
    Position,   // its every move (a plain node, whose children measure from it; an item of a stack)
    ZeroSigns,  // only a move to a negative zero (a placed rectangle keeps its place, but a pass turns -0 to 0)
  };
  void watchLayout(LayoutRead read) { mLayoutRead = read; }
  static std::uint64_t layoutVersion() { return sLayoutVersion; }
  static void noteLayoutChange() { ++sLayoutVersion; }

  // Moves whenever a child or a component is added, removed or reordered here or anywhere below, so what is
  // gathered from a subtree can be kept until then.
  std::uint64_t treeVersion() const { return mTreeVersion; }

 private:
  friend class Scene;
  template <class T>
  void collectComponents(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    for (const auto& component : mComponents)
      if (auto* match = componentAs<T>(component.get())) found.push_back(match);
    for (const auto& child : mChildren) child->template collectComponents<T>(found, includeInactive);
  }
  void updateActiveInHierarchy();
  // Drops the kept world matrix here and below; a child keeps one only while its parent does, so the walk
  // stops where none is kept.
  void invalidateWorld() {
    if (mWorldValid) invalidateWorldTree();
  }
  void invalidateWorldTree();
  std::unique_ptr<GameObject> detachFromParent();
  // This object's and every ancestor's treeVersion moves.
  void noteTreeChange();
  void unwatchLayout();
  static bool hasNegativeZero(const glm::vec3& v) {
    return (v.x == 0.0f && std::signbit(v.x)) || (v.y == 0.0f && std::signbit(v.y)) ||
           (v.z == 0.0f && std::signbit(v.z));
  }

  static constinit inline std::uint64_t sLayoutVersion = 0;

  ObjectId mId;
  std::string mName;
  std::string mTag = "Untagged";
  GameObject* mParent = nullptr;
  std::vector<std::unique_ptr<GameObject>> mChildren;
  std::vector<std::unique_ptr<Component>> mComponents;
  glm::vec3 mLocalPosition{0.0f};
  glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 mLocalScale{1.0f};
  mutable glm::mat4 mWorld{1.0f};
  mutable bool mWorldValid = false;
  bool mActiveSelf = true;
  bool mActiveInHierarchy = true;
  bool mIsSceneRoot = false;
  bool mDestroyRequested = false;
  LayoutRead mLayoutRead = LayoutRead::None;
  std::uint64_t mTreeVersion = 0;
  Scene* mScene = nullptr;
};

// Degrees, applied z, then x, then y.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);
