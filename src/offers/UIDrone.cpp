#include "offers/UIDrone.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Formula.h"
#include "core/Game.h"
#include "core/Player.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "offers/GiftMenu.h"

namespace {
enum Status { kEntering = 0, kHovering = 1, kLeaving = 2, kGoneOut = 3 };
// The picture is drawn for the gift offer; in flight it shows a little smaller.
constexpr float kFlyingScale = 0.375f;
// Two places are the same when the squared length of their difference is below this.
constexpr float kSamePlace = 1e-10f;

// A non-negative random integer, as the corner choice reads it.
int nextInt(std::mt19937& random) { return static_cast<int>(random() >> 1); }
int uniform(std::mt19937& random, int minInclusive, int maxExclusive) {
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(random);
}
}  // namespace

void UIDrone::init() {
  mPositionZ = 150.0f;
  mRandom.seed(static_cast<std::uint32_t>(LocalClock::now()));
  GameObject* self = gameObject();
  mModelTransform = self->find("Model");
  mAnimation = mModelTransform ? mModelTransform->getComponent<Animation>() : nullptr;
  self->setLocalScale(glm::vec3(kFlyingScale));
  for (GameObject* node = self->parent(); node && !mUICamera; node = node->parent())
    mUICamera = node->getComponent<Canvas>();
  mTargetPosition = glm::vec3(0.0f);
  mStatus = kEntering;
  setPosition(getOutPosition());
  self->setActive(false);
  mInit = true;
}

glm::vec3 UIDrone::position() const {
  const RectTransform* rect = gameObject()->getComponent<RectTransform>();
  const glm::vec2 at = rect ? rect->anchoredPosition() : glm::vec2(0.0f);
  return {at.x / kUnit, at.y / kUnit, mPositionZ};
}

void UIDrone::setPosition(const glm::vec3& position) {
  if (RectTransform* rect = gameObject()->getComponent<RectTransform>())
    rect->setAnchoredPosition({position.x * kUnit, position.y * kUnit});
}

glm::vec2 UIDrone::screenToDrone(const glm::vec2& pointer) const {
  const float scale = mUICamera ? mUICamera->scaleFactor() : 1.0f;
  const glm::vec2 centre(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f);
  return (pointer - centre) / (scale * kUnit);
}

glm::vec2 UIDrone::droneToScreen(const glm::vec2& position) const {
  const float scale = mUICamera ? mUICamera->scaleFactor() : 1.0f;
  const glm::vec2 centre(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f);
  return centre + position * scale * kUnit;
}

bool UIDrone::inScreen(const glm::vec3& position) {
  return position.x >= -4.0f && position.x <= 4.0f && position.y >= -5.0f && position.y <= 5.0f;
}

glm::vec3 UIDrone::getOutPosition() {
  const float x = nextInt(mRandom) % 2 == 1 ? 10.0f : -10.0f;
  const float y = nextInt(mRandom) % 2 == 1 ? 10.0f : -10.0f;
  return {x, y, mPositionZ};
}

bool UIDrone::isActive() const { return gameObject()->activeSelf(); }

void UIDrone::moveInScreen() {
  if (isActive()) return;
  mStatus = kEntering;
  setPosition(getOutPosition());
  gameObject()->setActive(true);
  if (Animation* animation = mAnimation.get()) animation->playQueued("move");
}

void UIDrone::moveOutScreen() {
  if (!isActive()) return;
  mStatus = kLeaving;
  mTargetPosition = getOutPosition();
}

void UIDrone::tapTest() {
  if (Game::isOpenMenu() || !Input::getMouseButtonDown(0) || Util::isPointerOverWidget()) return;
  if (isHit(screenToDrone(Input::mousePosition()), position())) moveOutScreen();
}

bool UIDrone::isHit(const glm::vec2& tap, const glm::vec3& drone) {
  return std::max(std::abs(tap.x - drone.x), std::abs(tap.y - drone.y)) < kHitDistance;
}

void UIDrone::moveTowards(const glm::vec3& target) {
  // In the plane: the depth is fixed, so a target at another depth only gives the direction.
  const glm::vec2 from(position());
  const glm::vec2 d = glm::vec2(target) - from;
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  const float speed = m < 1.0f ? 1.0f : m * 0.5f;
  const float step = speed * Time::deltaTime();
  const float distance = glm::length(d);
  const glm::vec2 reached = distance <= step ? glm::vec2(target) : from + d / distance * step;
  setPosition({reached.x, reached.y, mPositionZ});
}

void UIDrone::update() {
  if (!mInit) return;
  // The drone's layer lies over the dialogs: while one is up the drone flies on unseen.
  if (GameObject* model = mModelTransform.get()) model->setActive(!Game::isOpenMenu());
  const glm::vec3 target = mTargetPosition;
  const glm::vec3 at = position();
  // Arrival compares the plane (the depth is fixed), within a hair: the place is kept in interface pixels, so
  // a point such as 0.37 units reads back a rounding step off and would never be reached exactly.
  const glm::vec2 gap = glm::vec2(at) - glm::vec2(target);
  const bool arrived = glm::dot(gap, gap) < kSamePlace;
  switch (mStatus) {
    case kEntering:
      if (inScreen(at))
        mStatus = kHovering;
      else
        mTargetPosition = {0.0f, 0.0f, mPositionZ};
      break;
    case kHovering:
      if (arrived || target == glm::vec3(0.0f))
        mTargetPosition = {uniform(mRandom, -200, 200) / 100.0f, uniform(mRandom, -300, 300) / 100.0f, mPositionZ};
      tapTest();
      break;
    case kLeaving:
      if (!inScreen(at)) {
        GiftMenu::getInstance()->open("GiftDrone", Formula::droneGift(Player::getInstance().mBuildCount), false);
        mStatus = kGoneOut;
      }
      break;
    case kGoneOut:
      if (arrived) {
        gameObject()->setActive(false);
        return;
      }
      break;
    default:
      break;
  }
  moveTowards(target);
}

nlohmann::json UIDrone::dumpState() const {
  const glm::vec3 at = position();
  const GameObject* model = mModelTransform.get();
  return {{"active", isActive()},
          {"modelShown", model != nullptr && model->activeSelf()},
          {"mStatus", mStatus},
          {"position", {at.x, at.y, mPositionZ}},
          {"mTargetPosition", {mTargetPosition.x, mTargetPosition.y, mTargetPosition.z}},
          {"mInit", mInit}};
}
