/*
 * Registers each component in ObjectSlots for its whole lifetime, and passes changes of its
 * enabled and update state on to the scene.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

Component::Component() : mId(ObjectSlots<Component>::add(this)) {}

// Only the enabled flag is carried over: the copy has no object yet and counts as neither awoken
// nor started.
Component::Component(const Component& other) : mId(ObjectSlots<Component>::add(this)), mEnabled(other.mEnabled) {}

Component::~Component() { ObjectSlots<Component>::remove(mId); }

void Component::setEnabled(bool enabled) {
  if (mEnabled == enabled) return;
  mEnabled = enabled;
  if (mGameObject && mGameObject->scene()) mGameObject->scene()->refreshActivation(*this);
}

void Component::stopUpdates() {
  if (mUpdatesStopped) return;
  mUpdatesStopped = true;
  if (mGameObject && mGameObject->scene()) mGameObject->scene()->stopUpdates(*this);
}

bool Component::isActiveAndEnabled() const {
  return mEnabled && mGameObject && mGameObject->activeInHierarchy();
}

void Component::configure(const nlohmann::json&) {}
