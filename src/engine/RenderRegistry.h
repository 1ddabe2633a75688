#pragma once
#include <vector>

// The live, enabled instances of one drawable component type, so the renderer need not walk the scene.
// A component joins in onEnable() and leaves in onDisable(); its slot remembers where it sits.
class RenderRegistrySlot {
 public:
  RenderRegistrySlot() = default;
  // A copy (a cloned component) is not registered yet.
  RenderRegistrySlot(const RenderRegistrySlot&) {}
  RenderRegistrySlot& operator=(const RenderRegistrySlot&) { return *this; }

 private:
  template <class T>
  friend class RenderRegistry;
  int mIndex = -1;
};

template <class T>
class RenderRegistry {
 public:
  static const std::vector<T*>& items() { return list(); }
  static void add(T& item) {
    if (item.mRegistrySlot.mIndex >= 0) return;
    item.mRegistrySlot.mIndex = static_cast<int>(list().size());
    list().push_back(&item);
  }
  static void remove(T& item) {
    const int index = item.mRegistrySlot.mIndex;
    if (index < 0) return;
    auto& all = list();
    all[index] = all.back();
    all[index]->mRegistrySlot.mIndex = index;
    all.pop_back();
    item.mRegistrySlot.mIndex = -1;
  }

 private:
  // Never destroyed: scenes that outlive static destruction still unregister their components.
  static std::vector<T*>& list() {
    static auto* table = new std::vector<T*>();
    return *table;
  }
};
