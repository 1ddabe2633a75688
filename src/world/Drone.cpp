/*
 * Drifts an object between random offsets around its target. start() resolves the target, seeds
 * the generator and notes the starting height; update() then either moves towards the current
 * offset or, on arrival, draws the next one. The goal is worked out from the target's position
 * each frame, so a moving target is followed.
 */
#include "world/Drone.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/Scene.h"
#include "engine/Time.h"

void Drone::configure(const nlohmann::json& settings) {
  mTargetPath = RenderSettings::text(settings, "mTarget", mTargetPath, kTypeName);
}

void Drone::start() {
  // The game's clock, not the system's: a run with a fixed --clock flies the same path every time.
  mRandom.seed(static_cast<std::uint32_t>(LocalClock::now()));
  mInitPosition = gameObject()->position();
  mTargetPosition = glm::vec3(0.0f);
  if (!mTarget && !mTargetPath.empty()) mTarget = gameObject()->scene()->find(mTargetPath);
  if (!mTarget) Log::write("Drone: no target \"", mTargetPath, "\" for ", gameObject()->name(), "; it stays put");
}

void Drone::update() {
  if (!mTarget || GameFlags::Loading) return;
  const glm::vec3 position = gameObject()->position();
  const glm::vec3 goal = mTarget->position() + mTargetPosition;
  // A zero offset means that none has been drawn yet, so the first update draws one instead of
  // flying to the target itself.
  if (!Util::positionsEqual(position, goal) && mTargetPosition != glm::vec3(0.0f)) {
    const glm::vec3 d = goal - position;
    // The speed equals the larger x or z gap, which slows the approach; the floor of 1 keeps it
    // from creeping forever near the goal.
    const float speed = std::max({std::abs(d.x), std::abs(d.z), 1.0f});
    gameObject()->setPosition(Util::moveTowards(position, goal, speed * Time::deltaTime()));
    return;
  }
  std::uniform_int_distribution<int> offset(-500, 499);
  // Whole hundredths: -500 to 499 become -5.00 to 4.99.
  const int a = offset(mRandom), b = offset(mRandom);
  mTargetPosition = glm::vec3(static_cast<float>(a) / 100.0f, mInitPosition.y, static_cast<float>(b) / 100.0f);
}
