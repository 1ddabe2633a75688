#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <random>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"

// The gift drone in flight over the main screen: it comes in from a corner, wanders between random points,
// and when tapped flies out to a corner and opens its gift offer as it leaves the visible rectangle.
// Positions are in drone units from the screen's centre (kUnit reference pixels each); the visible rectangle
// is -4..4 by -5..5, the corners it comes from and leaves to (±10, ±10).
class UIDrone : public ComponentOf<UIDrone> {
 public:
  static constexpr const char* kTypeName = "UIDrone";
  static constexpr float kUnit = 192.0f;
  static constexpr float kHitDistance = 0.8f;

  void init();
  void moveInScreen();
  void moveOutScreen();
  bool isActive() const;
  void update() override;

  glm::vec3 position() const;
  void setPosition(const glm::vec3& position);
  // The pointer's screen position (pixels from the bottom-left) in drone units.
  glm::vec2 screenToDrone(const glm::vec2& pointer) const;
  glm::vec2 droneToScreen(const glm::vec2& position) const;
  int32_t status() const { return mStatus; }
  // A tap at `tap` (drone units) hits the drone at `drone` when it lies within kHitDistance on both axes.
  static bool isHit(const glm::vec2& tap, const glm::vec3& drone);
  nlohmann::json dumpState() const;

 private:
  static bool inScreen(const glm::vec3& position);
  glm::vec3 getOutPosition();
  void tapTest();
  void moveTowards(const glm::vec3& target);

  Handle<Canvas> mUICamera;
  Handle<GameObject> mModelTransform;
  Handle<Animation> mAnimation;
  std::mt19937 mRandom;
  glm::vec3 mTargetPosition{0.0f};
  float mPositionZ = 150.0f;
  int32_t mStatus = 0;
  bool mInit = false;
};
