/*
 * Places the camera on an orbit around its target. Each frame lateUpdate() picks the goal of the
 * current view mode, eases yaw, pitch and distance towards it, lets drag() turn the view in modes
 * 0 and 2, and hands the result to setCameraPosition(). start() has to come first, as it finds the
 * target and takes yaw and pitch from the object's rotation. The view mode and station distance
 * are static, so a change reaches every camera.
 */
#include "world/CameraFlow.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "world/WorldEvents.h"

namespace {
constexpr float kDragThresholdPixels = 10.0f;

float sign(float value) { return static_cast<float>((value > 0.0f) - (value < 0.0f)); }
}  // namespace

void CameraFlow::configure(const nlohmann::json& settings) {
  mTargetPath = settings.value("mTarget", mTargetPath);
  mDistance = settings.value("mDistance", mDistance);
  mEulerAnglesX = settings.value("mEulerAnglesX", mEulerAnglesX);
  mEulerAnglesY = settings.value("mEulerAnglesY", mEulerAnglesY);
  mDistanceMax = settings.value("mDistanceMax", mDistanceMax);
  mDistanceMin = settings.value("mDistanceMin", mDistanceMin);
  mSpeedX = settings.value("mSpeedX", mSpeedX);
  mMaxLimitY = settings.value("mMaxLimitY", mMaxLimitY);
  mMinLimitY = settings.value("mMinLimitY", mMinLimitY);
  mSpeedY = settings.value("mSpeedY", mSpeedY);
  mOrthographicScale = settings.value("mOrthographicScale", mOrthographicScale);
  // The negated comparison also catches NaN, which "<= 0" would let through.
  if (!(mOrthographicScale > 0.0f)) {
    Log::warning("CameraFlow: mOrthographicScale must be above 0; 1 is used");
    mOrthographicScale = 1.0f;
  }
  mOrthographicKnee = settings.value("mOrthographicKnee", mOrthographicKnee);
  mOrthographicFarGrowth = settings.value("mOrthographicFarGrowth", mOrthographicFarGrowth);
  if (!(mOrthographicKnee >= 0.0f) || !(mOrthographicFarGrowth >= 0.0f)) {
    Log::warning("CameraFlow: mOrthographicKnee and mOrthographicFarGrowth must be 0 or above; no knee is used");
    // With an infinite knee the part beyond it is 0 at any finite distance, so the size is plainly
    // distance x scale.
    mOrthographicKnee = std::numeric_limits<float>::infinity();
    mOrthographicFarGrowth = 1.0f;
  }
}

float CameraFlow::orthographicSizeAt(float distance) const {
  // With knee 10, growth 0.5 and scale 1, a distance of 30 lies 20 beyond the knee and gives 10 +
  // 20 x 0.5 = 20.
  const float beyond = std::max(distance - mOrthographicKnee, 0.0f);
  return (distance - beyond + beyond * mOrthographicFarGrowth) * mOrthographicScale;
}

void CameraFlow::switchStatus() {
  if (mStatus <= 0) return;
  mStatus = mStatus + 1 == 6 ? 1 : mStatus + 1;
}

float CameraFlow::clampAngle(float angle, float min, float max) {
  while (angle < -360.0f) angle += 360.0f;
  while (angle > 360.0f) angle -= 360.0f;
  // The loops leave -360 to 360, not 0 to 360: with limits 0 and 80, an angle of -300 becomes 0,
  // not 60. min must not exceed max, or std::clamp is undefined.
  return std::clamp(angle, min, max);
}

void CameraFlow::start() {
  if (!mTarget) {
    Scene& scene = *gameObject()->scene();
    mTarget = mTargetPath.empty() ? scene.root().findDeep("CameraTarget") : scene.find(mTargetPath);
  }
  const glm::vec3 angles = gameObject()->eulerAngles();
  // The names follow the mouse axes, not the rotation axes: X is the turn about the world's y
  // axis, Y the tilt about x.
  mEulerAnglesX = angles.y;
  mEulerAnglesY = angles.x;
  mStatus = kNoStatus;
  // A near plane behind the eye only makes sense for an orthographic view.
  if (Camera* camera = Camera::main(); camera && camera->orthographic) camera->nearClipPlane = -5.0f;
  // Brings the pitch and distance inside their limits before the first placement.
  flush();
  if (mTarget) setCameraPosition(mTarget->position());
}

void CameraFlow::flush() {
  // Only the direction of the mouse counts, not its speed. At the default speed and distance 20,
  // one call turns the yaw by 0.05 x 20 = 1 degree.
  const float a = sign(Input::getAxis("Mouse X"));
  const float b = sign(Input::getAxis("Mouse Y"));
  mEulerAnglesX += a * mSpeedX * mDistance;
  mEulerAnglesY = clampAngle(mEulerAnglesY - b * mSpeedY, static_cast<float>(mMinLimitY),
                             static_cast<float>(mMaxLimitY));
  mDistance = std::clamp(mDistance, static_cast<float>(mDistanceMin), static_cast<float>(mDistanceMax));
}

void CameraFlow::drag() {
  const glm::vec2 pointer = Input::mousePosition();
  // The press point stays the anchor for the whole drag, so the view keeps turning while the
  // pointer is more than 10 pixels from it on either axis, and stops when it comes back.
  if (Input::getMouseButtonDown()) mMousePosition = glm::vec3(pointer, 0.0f);
  if (!Input::getMouseButton()) return;
  if (std::abs(pointer.x - mMousePosition.x) > kDragThresholdPixels ||
      std::abs(pointer.y - mMousePosition.y) > kDragThresholdPixels)
    flush();
}

void CameraFlow::lateUpdate() {
  if (!mTarget || GameFlags::Loading) return;
  // A copy from before this frame's easing; both helpers start from it, and the modes that drag do
  // so after easing.
  const glm::vec3 view(mEulerAnglesX, mEulerAnglesY, mDistance);
  glm::vec3 look = mTarget->position();
  const float step = 10.0f * Time::deltaTime();
  auto easeAll = [&](const glm::vec3& goal) {
    const glm::vec3 moved = Util::moveTowards(view, goal, step);
    mEulerAnglesX = moved.x;
    mEulerAnglesY = moved.y;
    mDistance = moved.z;
  };
  // Takes over only the distance, so the yaw and pitch the player has dragged to are kept.
  auto easeDistance = [&](const glm::vec3& goal) { mDistance = Util::moveTowards(view, goal, step).z; };
  switch (mStatus) {
    case -1: {
      const glm::vec3 goal(45.0f, 40.0f, 10.0f);
      // The opening move hands over to mode 0 by itself on arrival; until then dragging is not
      // possible.
      if (Util::positionsEqual(view, goal))
        mStatus = 0;
      else
        easeAll(goal);
      break;
    }
    case 0:
      easeDistance(glm::vec3(45.0f, 40.0f, 10.0f));
      if (!GameFlags::IsBuilding && !WorldEvents::listener().isOpenMenu()) drag();
      break;
    case 1:
      easeAll(glm::vec3(45.0f, 40.0f, 7.0f));
      break;
    case 2:
      easeDistance(glm::vec3(45.0f, 40.0f, static_cast<float>(mStationDistance + 3)));
      if (GameFlags::IsBuilding && !WorldEvents::listener().isOpenMenu()) drag();
      break;
    case 3:
      easeAll(glm::vec3(90.0f, 20.0f, 30.0f));
      // Yaw 90 looks along the x axis, so z runs across the picture; holding it at 0 keeps the
      // target's z from shifting the view.
      look.z = 0.0f;
      break;
    case 4:
      easeAll(glm::vec3(90.0f, 0.0f, 3.0f));
      look.z = 0.0f;
      break;
    case 5:
      easeAll(glm::vec3(0.0f, 90.0f, 30.0f));
      break;
    default:
      break;
  }
  setCameraPosition(look);
}

void CameraFlow::resetShared() {
  mStatus = kNoStatus;
  mStationDistance = 0;
}

void CameraFlow::setCameraPosition(const glm::vec3& targetPosition) {
  const glm::quat rotation = quatFromEuler(glm::vec3(mEulerAnglesY, mEulerAnglesX, 0.0f));
  glm::vec3 position = targetPosition + rotation * glm::vec3(0.0f, 0.0f, -mDistance);
  // Mode 4 eases to pitch 0, which puts the eye at the target's own height, so a low target needs
  // this floor. The rotation is already fixed and does not tilt to make up for the lift.
  if ((mStatus == 2 || mStatus == 4) && position.y < 0.5f) position.y = 0.5f;
  // Moving an orthographic camera back does not shrink the picture, so the distance has to act
  // through the view size.
  if (Camera* camera = Camera::main(); camera && camera->orthographic)
    camera->orthographicSize = orthographicSizeAt(mDistance);
  gameObject()->setRotation(rotation);
  gameObject()->setPosition(position);
}
