#pragma once

#include "world/BlockQueue.h"

// The track and trackside blocks in laying order: cell by cell in the serpentine order of the footprint,
// a holder with "Base" and "Track" giving its base first.
class OtherBuildQueue : public BlockQueue {
 public:
  // Hides every block it hands out later.
  void init(const GameObject* tracksTransform, const GameObject* otherTransform);
};
