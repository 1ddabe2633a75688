/*
 * Moves a coin through two phases: a hop along the height curve to the landing point, then a
 * straight flight to the gold counter, where it destroys itself. init supplies the end points and
 * sets mStart, without which update only refreshes the layer. start resets the phase and timer but
 * leaves init's values alone, so init may run before it.
 */
#include "world/BlockGoldUpScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "world/GoldPopupLayer.h"
#include "world/WorldEvents.h"

namespace {
// Applied once per update without dt, so the spin follows the frame rate, unlike the movement.
constexpr float kSpinDegreesPerFrame = 20.0f;
constexpr float kFlySpeed = 10.0f;
}  // namespace

void BlockGoldUpScript::configure(const nlohmann::json& settings) {
  if (const auto curve = settings.find("mAnimationCurve"); curve != settings.end()) {
    std::string error;
    if (!AnimationCurve::fromJson(*curve, mAnimationCurve, &error))
      Log::write("BlockGoldUpScript: bad \"mAnimationCurve\" (", error, "); the coin does not hop");
  }
  mAnimationCurveTime = RenderSettings::number(settings, "mAnimationCurveTime", mAnimationCurveTime, kTypeName);
}

void BlockGoldUpScript::init(const glm::vec3& position, const glm::vec3& endPosition) {
  gameObject()->setPosition(position);
  mInitPosition = position;
  mPosition = endPosition;
  const glm::vec3 d = position - endPosition;
  // Twice the larger horizontal distance per second: 4 units along x give speed 8 and a hop of 0.5
  // s, the default mAnimationCurveTime. The floor of 1 keeps the speed at 2 or more for short
  // throws.
  mSpeed = 2.0f * std::max({std::abs(d.x), std::abs(d.z), 1.0f});
  mStart = true;
}

void BlockGoldUpScript::start() {
  mStatus = 0;
  mTimer = 0.0f;
  mLayer.gather(*gameObject());
}

void BlockGoldUpScript::update() {
  mLayer.update();
  if (!mStart || GameFlags::BUILD_PAUSE) return;
  GameObject& coin = *gameObject();
  const float dt = Time::deltaTime();
  coin.setLocalRotation(coin.localRotation() * glm::angleAxis(glm::radians(kSpinDegreesPerFrame), glm::vec3(0, 1, 0)));
  if (mStatus == 0) {
    mTimer += dt;
    const float height = std::max(0.0f, mInitPosition.y + mAnimationCurve.evaluate(mTimer));
    glm::vec3 at = coin.position();
    at.y = height;
    // The target shares the current height, so moveTowards changes only x and z while the curve
    // alone sets y.
    coin.setPosition(Util::moveTowards(at, glm::vec3(mPosition.x, height, mPosition.z), mSpeed * dt));
    if (mTimer > mAnimationCurveTime) mStatus = 1;
  } else {
    // Worked out anew each frame, as the camera, the counter and the coin's own depth can all
    // change during the flight.
    const glm::vec3 goal = screen2World(WorldEvents::listener().goldCounterScreenPosition(), coin);
    coin.setPosition(Util::moveTowards(coin.position(), goal, kFlySpeed * dt));
    if (Util::positionsEqual(coin.position(), goal)) {
      coin.scene()->destroy(&coin);
      // Leaves at once so that the view check below cannot destroy the coin a second time.
      return;
    }
  }
  if (!Util::isInView(coin.position())) coin.scene()->destroy(&coin);
}

glm::vec3 BlockGoldUpScript::screen2World(const glm::vec3& mousepos, const GameObject& targetTransform) {
  const Camera* camera = Camera::main();
  if (!camera) return targetTransform.position();
  const GameObject& eye = *camera->gameObject();
  const float depth = glm::dot(targetTransform.position() - eye.position(), eye.forward());
  return camera->screenToWorldPoint(glm::vec3(mousepos.x, mousepos.y, depth));
}
