#pragma once

class GameObject;

// Smallest and largest world x among the children of a group. The search starts from -100, which also means
// "nothing seen yet": the first child always replaces it, and so does the child after one at exactly -100.
// A missing group or one without children answers -100.
namespace ChildExtent {
inline constexpr float kNone = -100.0f;
float smallestX(const GameObject* group);
float largestX(const GameObject* group);
}  // namespace ChildExtent
