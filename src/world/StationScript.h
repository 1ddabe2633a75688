#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "world/StationBuildQueue.h"

// Raises a site's station layer by layer, one block per call of updateItem. Attached to the site's "Station",
// whose children are the layers, "Layer1" at the bottom.
class StationScript : public ComponentOf<StationScript> {
 public:
  static constexpr const char* kTypeName = "StationScript";

  // Hides the station and all its blocks and works out the placing order.
  void init();
  int count() const;
  // Shows the station object (the layers stay as init left them).
  void active();
  // Cells of the bottom layer.
  int area() const;
  // Average world x of the blocks of "Layer1": where the train stops.
  float trainPositionX() const;
  glm::vec3 getCenterPoint() const { return mCenterPoint; }
  void setFinish(bool finish) { mFinish = finish; }
  bool isFinish() const { return mFinish; }
  glm::vec3 buildPosition() const { return mBuildPosition; }

  // Places the next block; moving on to the next layer and finishing each take one call. True once finished.
  bool updateItem();
  void nextLayer();
  // One tick: up to 4 blocks with speed-up, else 1.
  void build();

  std::vector<GameObject*> mLayerList;
  int mLayerIndex = 0;
  std::vector<StationBuildQueue> mQueueList;
  bool mFinish = false;
  glm::vec3 mBuildPosition{0.0f};
  glm::vec3 mCenterPoint{0.0f};
};
