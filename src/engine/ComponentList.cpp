/*
 * Keeps entries sorted by serial so that a binary search finds them. Removal clears the pointer
 * but leaves the serial, so the order and the indices hold until squeeze().
 */
#include "engine/ComponentList.h"

#include <algorithm>

#include "engine/Component.h"

size_t ComponentList::place(std::uint64_t serial) const {
  const auto at = std::lower_bound(mEntries.begin(), mEntries.end(), serial,
                                   [](const Entry& entry, std::uint64_t s) { return entry.serial < s; });
  return static_cast<size_t>(at - mEntries.begin());
}

size_t ComponentList::insert(Component& component) {
  const std::uint64_t serial = component.mSerial;
  // The newest joins at the end: the common case, without a search.
  if (mEntries.empty() || mEntries.back().serial < serial) {
    mEntries.push_back({serial, &component});
    return mEntries.size() - 1;
  }
  // If a hole has this same serial, the new entry lands before it, so remove() later finds the
  // live one.
  const size_t index = place(serial);
  mEntries.insert(mEntries.begin() + static_cast<std::ptrdiff_t>(index), Entry{serial, &component});
  return index;
}

bool ComponentList::remove(const Component& component) {
  const size_t index = place(component.mSerial);
  if (index == mEntries.size() || mEntries[index].component != &component) return false;
  mEntries[index].component = nullptr;
  ++mHoles;
  return true;
}

void ComponentList::squeeze() {
  // With 12 entries, 2 holes stay (8 < 12) and 3 are squeezed out.
  if (mHoles == 0 || mHoles * 4 < mEntries.size()) return;
  std::erase_if(mEntries, [](const Entry& entry) { return entry.component == nullptr; });
  mHoles = 0;
}

void ComponentList::clear() {
  mEntries.clear();
  mHoles = 0;
}
