/*
 * Looks up "Ground" anew on each call and lets ChildExtent measure it; init stores the left extent
 * in mLeft, while getLeft and getRight return theirs without storing it.
 */
#include "world/Region.h"

#include "engine/GameObject.h"
#include "world/ChildExtent.h"

void Region::init() {
  mTransformGround = gameObject()->find("Ground");
  mLeft = ChildExtent::smallestX(mTransformGround);
}

float Region::getLeft() {
  mTransformGround = gameObject()->find("Ground");
  return ChildExtent::smallestX(mTransformGround);
}

float Region::getRight() {
  mTransformGround = gameObject()->find("Ground");
  return ChildExtent::largestX(mTransformGround);
}
