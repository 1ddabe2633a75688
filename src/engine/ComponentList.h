#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class Component;

// Components in the order they joined the scene (by their serial), with holes where some left. The scene
// walks a list by index, so one that leaves during a walk only leaves a hole; holes are squeezed out
// between frames. Finding a component is a binary search on its serial, never a scan.
class ComponentList {
 public:
  // Puts the component at its serial's place and answers that index (the end, for the newest).
  size_t insert(Component& component);
  // Leaves a hole where the component was; false when it was not in the list.
  bool remove(const Component& component);
  size_t size() const { return mEntries.size(); }
  bool empty() const { return mEntries.empty(); }
  // Null where a component left.
  Component* operator[](size_t index) const { return mEntries[index].component; }
  // Drops the holes once they are a quarter of the list; never during a walk.
  void squeeze();
  void clear();

 private:
  struct Entry {
    std::uint64_t serial;
    Component* component;
  };
  size_t place(std::uint64_t serial) const;

  std::vector<Entry> mEntries;
  size_t mHoles = 0;
};
