/*
 * Gives each element a layer by comparing it with every earlier one, then sorts stably by layer
 * and kind.
 */
#include "engine/ui/UiBatchOrder.h"

#include <algorithm>
#include <numeric>

namespace UiBatchOrder {
bool overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

std::vector<size_t> order(const std::vector<int>& kinds, const std::vector<UiRect>& bounds) {
  const size_t count = std::min(kinds.size(), bounds.size());
  std::vector<int> layer(count, 0);
  // layer[j] is final before i reads it. Kinds 1, 2, 1 all overlapping get layers 0, 1, 2; if the
  // third overlaps neither, it joins layer 0 and the order is 0, 2, 1.
  for (size_t i = 0; i < count; ++i)
    for (size_t j = 0; j < i; ++j)
      if (overlap(bounds[i], bounds[j])) layer[i] = std::max(layer[i], layer[j] + (kinds[j] == kinds[i] ? 0 : 1));
  std::vector<size_t> drawn(count);
  std::iota(drawn.begin(), drawn.end(), size_t{0});
  std::stable_sort(drawn.begin(), drawn.end(), [&](size_t a, size_t b) {
    return layer[a] != layer[b] ? layer[a] < layer[b] : kinds[a] < kinds[b];
  });
  return drawn;
}
}  // namespace UiBatchOrder
