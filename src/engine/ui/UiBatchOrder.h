#pragma once
#include <cstddef>
#include <vector>

#include "engine/ui/RectTransform.h"

// The order to draw interface elements in so that elements of one kind (what they are drawn with: texture,
// program, clip) come together in as few draws as possible, yet every pixel ends as drawing them one by one
// would leave it. An element goes one layer above the highest earlier element it overlaps (the same layer
// when that one is of its own kind); layers are drawn in turn, each kind by kind, and elements of one kind
// in one layer keep their order. Elements that do not overlap may change places: blending only ever mixes
// what overlaps.
namespace UiBatchOrder {
// `kinds[i]` and `bounds[i]` describe element i, in drawing order; answers the element indices to draw.
std::vector<size_t> order(const std::vector<int>& kinds, const std::vector<UiRect>& bounds);
// Whether two rectangles share any area (touching edges do not).
bool overlap(const UiRect& a, const UiRect& b);
}  // namespace UiBatchOrder
