#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

class GameObject;

// Keeps the camera at a yaw, pitch and distance from the camera target. Each view mode (mStatus) has its
// goal for the three values, which the camera eases towards; two modes let the player turn the view by
// dragging. Runs after all other per-frame steps.
class CameraFlow : public ComponentOf<CameraFlow> {
 public:
  static constexpr const char* kTypeName = "CameraFlow";

  // Template settings: the field names below; "mTarget" is the path of the target object from the scene's
  // top level (default: the first object named "CameraTarget").
  void configure(const nlohmann::json& settings) override;
  void start() override;
  void lateUpdate() override;

  static void setStationDistance(int distance) { mStationDistance = distance; }
  static void setStatus(int status) { mStatus = status; }
  static int getStatus() { return mStatus; }
  // The main screen's camera button: 1 → 2 → … → 5 → 1; nothing while at -1 or 0.
  static void switchStatus();
  // The view mode and station distance that all cameras share, back to their start values.
  static void resetShared();

  void setCameraPosition(const glm::vec3& targetPosition);
  // One frame of drag.
  void flush();
  static float clampAngle(float angle, float min, float max);

  Handle<GameObject> mTarget;
  float mDistance = 20.0f;
  float mEulerAnglesX = 0.0f;  // yaw
  float mEulerAnglesY = 0.0f;  // pitch
  int mDistanceMax = 20;
  int mDistanceMin = 0;
  float mSpeedX = 0.05f;
  int mMaxLimitY = 40;
  int mMinLimitY = 40;
  float mSpeedY = 10.0f;
  static constexpr int kNoStatus = -1;
  static inline int mStatus = kNoStatus;
  glm::vec3 mMousePosition{0.0f};
  static inline int mStationDistance = 0;
  // World units of half the view's height per unit of distance, for an orthographic camera: the scene's
  // choice of how much of the world each view's distance shows.
  float mOrthographicScale = 1.0f;
  // Beyond this distance the view widens by only mOrthographicFarGrowth of that per unit, so the far views
  // still show the island, not a strip of it in the sea. The defaults keep size = distance x scale.
  float mOrthographicKnee = std::numeric_limits<float>::infinity();
  float mOrthographicFarGrowth = 1.0f;
  // Half the orthographic view's height at a distance.
  float orthographicSizeAt(float distance) const;

 private:
  void drag();
  std::string mTargetPath;
};
