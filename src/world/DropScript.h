#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"

// A block that a site puts in place: it shows up at the drop height, falls onto its place, bounces once and,
// unless its callback is closed, reports one gold event when it touches down.
class DropScript : public ComponentOf<DropScript> {
 public:
  static constexpr const char* kTypeName = "DropScript";

  // Set by the creator before the block's first frame.
  void setDistance(float distance) { mDropDistance = distance; }
  void setTag(std::string tag) { mTag = std::move(tag); }
  void closeCallback(bool close) { mCloseCallback = close; }

  void start() override;
  void update() override;

  bool isFinish() const { return mFinish; }
  bool isReboundFinish() const { return mReboundFinish; }

  float mReboundHeight = 0.25f;
  int mReboundCount = 0;
  float mDropDistance = 0.0f;
  bool mFinish = false;
  bool mReboundFinish = false;
  glm::vec3 mFinishPosition{0.0f};
  glm::vec3 mTargetPosition{0.0f};
  std::string mTag;
  bool mCloseCallback = false;

 private:
  void landWhileLoading();
  void land();
  // The landing's sound and effect: "SmashWater" and "DropWater" over water, else the block's tag, else its
  // parent's; nothing for an untagged block under an untagged parent.
  struct Landing {
    std::string sound;
    std::string effect;
  };
  Landing landingFeedback() const;
  void report();
};
