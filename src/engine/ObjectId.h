#pragma once
#include <cstdint>
#include <vector>

// Names one scene object or component for as long as it lives: a slot index and the slot's generation.
// Freeing the object bumps the generation, so every id of it reads null from then on, even when the slot is
// reused; index 0 is never handed out, so a default id is null.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// The slots of one kind of thing (objects or components). Main thread only, like the scene.
template <class Base>
class ObjectSlots {
 public:
  static ObjectId add(Base* object) {
    if (mSlots.empty()) mSlots.push_back({});  // slot 0 stays null
    std::uint32_t index;
    if (!mFree.empty()) {
      index = mFree.back();
      mFree.pop_back();
    } else {
      index = static_cast<std::uint32_t>(mSlots.size());
      mSlots.push_back({});
    }
    mSlots[index].object = object;
    return {index, mSlots[index].generation};
  }
  static void remove(ObjectId id) {
    Slot& slot = mSlots[id.index];
    slot.object = nullptr;
    ++slot.generation;
    mFree.push_back(id.index);
  }
  static Base* get(ObjectId id) {
    if (id.index >= mSlots.size()) return nullptr;
    const Slot& slot = mSlots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Base* object = nullptr;
    std::uint32_t generation = 1;
  };
  // Constant-initialised, so they outlive every object with static storage (template caches among them).
  static constinit inline std::vector<Slot> mSlots;
  static constinit inline std::vector<std::uint32_t> mFree;
};
