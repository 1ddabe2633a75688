/*
 * Keeps a tree in which each parent owns its children through unique_ptr and each child points
 * back through mParent. World transforms are derived from local ones on demand; the matrix is
 * cached, while rotation and scale are multiplied up the chain at each call. Moving an object to
 * another parent has to keep the back pointer, the cached matrices, the tree and layout versions
 * and the inherited active flag in step. The scene root is a real parent in the tree, but parent()
 * hides it, so its own transform has no effect.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Scene.h"

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Reads the angles back from the matrix of Ry * Rx * Rz, where glm's m[column][row] makes m[2][1]
// equal to -sin x. As asin yields -90 to 90, other values of x return as an equal turn: (100, 0,
// 0) reads as about (80, 180, 180).
glm::vec3 eulerFromQuat(const glm::quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  float y, z;
  // Near x = 90 or -90 the cosine of x, a factor of every atan2 argument in this branch, vanishes
  // and the quotients turn to noise.
  if (std::abs(m[2][1]) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put the whole turn into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Brings the angle into 0..360: -10 becomes 350, and a value within 1e-4 of 360 reads as 0.
    degrees[i] = std::fmod(degrees[i], 360.0f);
    if (degrees[i] < 0) degrees[i] += 360.0f;
    if (std::abs(degrees[i] - 360.0f) < 1e-4f) degrees[i] = 0.0f;
  }
  return degrees;
}

GameObject::GameObject(std::string name) : mId(ObjectSlots<GameObject>::add(this)), mName(std::move(name)) {}

// The id reads null before the components and children go, so none of them finds this object half gone.
GameObject::~GameObject() { ObjectSlots<GameObject>::remove(mId); }

GameObject* GameObject::parent() const {
  return (mParent && !mParent->mIsSceneRoot) ? mParent : nullptr;
}

// Takes the first child of each name and does not backtrack: with two children called "a", the
// path "a/b" is searched only under the first. An empty path gives null, and "a/" gives the same
// as "a".
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->mChildren)
      if (child->mName == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

GameObject* GameObject::findDeep(std::string_view name) const {
  for (const auto& child : mChildren) {
    if (child->mName == name) return child.get();
    if (auto* match = child->findDeep(name)) return match;
  }
  return nullptr;
}

// Needs a non-null mParent. Ownership passes to the caller, and dropping the result frees the
// whole subtree. mParent is cleared only after the versions above it have moved.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
  if (mParent->mLayoutRead != LayoutRead::None) noteLayoutChange();
  auto& siblings = mParent->mChildren;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  mParent->noteTreeChange();
  mParent = nullptr;
  invalidateWorld();
  return self;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  if (!newParent && mScene) newParent = &mScene->root();
  // An object without a parent is owned from outside the tree, so there is no unique_ptr here to
  // move; addChild takes such objects.
  if (newParent == mParent || !mParent || !newParent) return;
  // Read while the old ancestors are still linked, since all three values depend on them.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  std::unique_ptr<GameObject> self = detachFromParent();
  newParent->mChildren.push_back(std::move(self));
  mParent = newParent;
  newParent->noteTreeChange();
  invalidateWorld();
  // Out of an interface, its moves are no layout's business any more.
  if (newParent->mLayoutRead != LayoutRead::None) noteLayoutChange();
  else if (mLayoutRead != LayoutRead::None) unwatchLayout();
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const glm::vec3 parentScale = newParent->lossyScale();
    setLocalScale(worldScale / parentScale);
  }
  updateActiveInHierarchy();
}

void GameObject::unwatchLayout() {
  mLayoutRead = LayoutRead::None;
  for (const auto& child : mChildren) child->unwatchLayout();
}

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
  if (mLayoutRead != LayoutRead::None) noteLayoutChange();
  child->mParent = this;
  child->invalidateWorld();
  mChildren.push_back(std::move(child));
  noteTreeChange();
  GameObject* added = mChildren.back().get();
  added->updateActiveInHierarchy();
  return added;
}

int GameObject::siblingIndex() const {
  if (!mParent) return 0;
  const auto& siblings = mParent->mChildren;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index counts places after the object is taken out, so it is also the final place: moving A
// to 2 in A B C D gives B C A D. Out-of-range values go to the nearest end.
void GameObject::setSiblingIndex(int index) {
  if (!mParent) return;
  auto& siblings = mParent->mChildren;
  const int from = siblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from != to && mParent->mLayoutRead != LayoutRead::None) noteLayoutChange();
  std::unique_ptr<GameObject> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
  if (from != to) mParent->noteTreeChange();
}

void GameObject::noteTreeChange() {
  for (GameObject* node = this; node; node = node->mParent) ++node->mTreeVersion;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = mParent; p; p = p->mParent)
    if (p == &ancestor) return true;
  return false;
}

void GameObject::setActive(bool active) {
  if (mActiveSelf == active) return;
  if (mLayoutRead != LayoutRead::None) noteLayoutChange();
  mActiveSelf = active;
  updateActiveInHierarchy();
}

// A child's flag depends only on its own mActiveSelf and the flag here, so when this one is
// unchanged the subtree needs no visit. The new value is stored before the children are updated,
// because they read it.
void GameObject::updateActiveInHierarchy() {
  const bool parentActive = !mParent || mParent->mActiveInHierarchy;
  const bool now = mActiveSelf && parentActive;
  if (now == mActiveInHierarchy) return;
  mActiveInHierarchy = now;
  if (mScene)
    for (const auto& component : mComponents) mScene->refreshActivation(*component);
  for (const auto& child : mChildren) child->updateActiveInHierarchy();
}

glm::vec3 GameObject::localEulerAngles() const { return eulerFromQuat(mLocalRotation); }

void GameObject::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

glm::mat4 GameObject::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), mLocalPosition);
  m *= glm::mat4_cast(mLocalRotation);
  return glm::scale(m, mLocalScale);
}

// Asking the parent first fills the cache of the whole chain up to the top-level object.
// invalidateWorldTree relies on this: it skips a child without a kept matrix, as nothing below
// that child can have one.
glm::mat4 GameObject::localToWorldMatrix() const {
  if (!mWorldValid) {
    const GameObject* p = parent();
    mWorld = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
    mWorldValid = true;
  }
  return mWorld;
}

void GameObject::invalidateWorldTree() {
  mWorldValid = false;
  for (const auto& child : mChildren)
    if (child->mWorldValid) child->invalidateWorldTree();
}

glm::vec3 GameObject::position() const {
  const GameObject* p = parent();
  return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(mLocalPosition, 1.0f)) : mLocalPosition;
}

// Undoes the parent's matrix: under an unrotated parent at x = 10 with scale 2, world x = 14
// becomes local x = 2.
void GameObject::setPosition(const glm::vec3& position) {
  const GameObject* p = parent();
  setLocalPosition(p ? glm::vec3(glm::inverse(p->localToWorldMatrix()) * glm::vec4(position, 1.0f)) : position);
}

glm::quat GameObject::rotation() const {
  const GameObject* p = parent();
  return p ? p->rotation() * mLocalRotation : mLocalRotation;
}

void GameObject::setRotation(const glm::quat& rotation) {
  const GameObject* p = parent();
  setLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

glm::vec3 GameObject::eulerAngles() const { return eulerFromQuat(rotation()); }

void GameObject::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 GameObject::lossyScale() const {
  const GameObject* p = parent();
  return p ? p->lossyScale() * mLocalScale : mLocalScale;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
  if (mLayoutRead != LayoutRead::None) noteLayoutChange();
  component->mGameObject = this;
  mComponents.push_back(std::move(component));
  noteTreeChange();
  Component* added = mComponents.back().get();
  if (mScene) mScene->registerComponent(*added);
  return added;
}

std::unique_ptr<GameObject> GameObject::clone() const {
  auto copy = std::make_unique<GameObject>(mName);
  copy->mTag = mTag;
  copy->mLocalPosition = mLocalPosition;
  copy->mLocalRotation = mLocalRotation;
  copy->mLocalScale = mLocalScale;
  copy->mActiveSelf = mActiveSelf;
  // The copy has no parent, so its own flag decides. It must be set before the children are added,
  // as addChild derives theirs from it.
  copy->mActiveInHierarchy = mActiveSelf;
  for (const auto& component : mComponents) {
    auto c = component->clone();
    c->mGameObject = copy.get();
    copy->mComponents.push_back(std::move(c));
  }
  for (const auto& child : mChildren) copy->addChild(child->clone());
  return copy;
}
