#pragma once

#include "engine/Component.h"

class GameObject;

// One stretch of terrain in the chain of regions along +x. Measures its ground ("Ground": one child per
// block) so that the next region can be put right after it and a site at its left edge.
class Region : public ComponentOf<Region> {
 public:
  static constexpr const char* kTypeName = "Region";

  // Run while the region stands at the origin: mLeft is the template's own left extent.
  void init();
  float getLeftOffset() const { return mLeft; }
  // Current smallest and largest world x of the ground blocks, hidden ones and added fill blocks included.
  float getLeft();
  float getRight();

  GameObject* mTransformGround = nullptr;
  float mLeft = 0.0f;
};
