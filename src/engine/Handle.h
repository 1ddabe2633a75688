#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectId.h"

// A reference to a scene object or component that reads null once the thing is freed (destroyed at the end
// of a frame, or with its scene), where a raw pointer would dangle. Long-lived holders (singletons, screens,
// components that outlive what they point at) keep these; a lookup is an index and a compare.
template <class T>
class Handle {
  static_assert(std::is_same_v<std::remove_const_t<T>, GameObject> || std::is_base_of_v<Component, T>,
                "a handle names a GameObject or a component");
  using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, GameObject>;

 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : mId(object ? object->id() : ObjectId{}) {}

  T* get() const { return static_cast<T*>(ObjectSlots<std::remove_const_t<Base>>::get(mId)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return mId; }
  // Same thing named; two handles of one freed object still compare equal.
  bool operator==(const Handle& other) const { return mId == other.mId; }
  bool operator==(const T* object) const { return get() == object; }

 private:
  ObjectId mId;
};
