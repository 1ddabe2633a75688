#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "world/OtherBuildQueue.h"

// Lays a site's tracks and trackside blocks, one per tick, behind the obstacle clearing. Attached to the
// site's "Other", whose children are "Tracks" and "Other".
class OtherScript : public ComponentOf<OtherScript> {
 public:
  static constexpr const char* kTypeName = "OtherScript";

  // Works out the laying order and hides the whole track group.
  void init();
  int count() const { return mQueue.count(); }
  void active();
  // Blocks at this x or beyond wait; -1: no limit.
  void setPositionX(float x) { mPositionX = x; }
  glm::vec3 nextPosition() const { return mQueue.nextPosition(); }
  // Lays the next block unless it has to wait; true once the queue is exhausted.
  bool updateItem();
  void build();
  bool isFinish() const { return mFinish; }
  glm::vec3 buildPosition() const { return mBuildPosition; }

  OtherBuildQueue mQueue;
  bool mFinish = false;
  float mPositionX = 0.0f;
  glm::vec3 mBuildPosition{0.0f};
};
