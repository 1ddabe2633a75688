#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/ObjectId.h"

class Component;
class GameObject;

// A reference to a scene object or component that reads null once the thing is freed (destroyed at the end
// of a frame, or with its scene), where a raw pointer would dangle. Long-lived holders (singletons, screens,
// components that outlive what they point at) keep these; a lookup is an index and a compare. A header may
// hold a Handle<T> of a T it only declares; reading it needs T's definition.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : mId(object ? object->id() : ObjectId{}) {}

  T* get() const {
    static_assert(std::is_same_v<std::remove_const_t<T>, GameObject> || std::is_base_of_v<Component, T>,
                  "a handle names a GameObject or a component");
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(ObjectSlots<Component>::get(mId));
    else
      return ObjectSlots<GameObject>::get(mId);
  }
  // Reads like the pointer it replaces: null once the thing is gone.
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  ObjectId id() const { return mId; }
  // Same thing named; two handles of one freed object still compare equal.
  bool operator==(const Handle& other) const { return mId == other.mId; }
  bool operator==(const T* object) const { return get() == object; }

 private:
  ObjectId mId;
};
