#pragma once

#include "engine/GameObject.h"

// The object's component of type T; a template may already bring it, else it is attached now.
template <class T>
T* attachComponent(GameObject& object) {
  if (T* present = object.getComponent<T>()) return present;
  return object.addComponent<T>();
}
