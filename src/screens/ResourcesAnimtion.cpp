/*
 * Plays an opening animation on a group of icons, then flies them to one end point and destroys
 * each on arrival. init() must come first, as update() does nothing before it; the group's own
 * object is destroyed once no active icon is left.
 */
#include "screens/ResourcesAnimtion.h"

#include <array>

#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"

// Id 0 is "jinbi", 1 to 10 are the numbered resources and 11 is "zuanshi"; any other id gives an
// empty name, and init() then plays nothing.
std::string ResourcesAnimtion::openingState(int32_t id) {
  static const std::array<std::string, 12> kStates = {
      "jinbi",       "resources_1", "resources_2", "resources_3", "resources_4",  "resources_5",
      "resources_6", "resources_7", "resources_8", "resources_9", "resources_10", "zuanshi"};
  return id >= 0 && static_cast<size_t>(id) < kStates.size() ? kStates[static_cast<size_t>(id)] : std::string();
}

void ResourcesAnimtion::init(int32_t id, const glm::vec3& position) {
  mId = id;
  mEndPosition = position;
  mAnimator = gameObject()->getComponent<Animator>();
  const std::string state = openingState(id);
  if (mAnimator && !state.empty())
    mAnimator->play(state);
  else if (!mAnimator)
    Log::write("ResourcesAnimtion: ", gameObject()->name(), " has no animator; the icons fly at once");
  mAnimtionFinish = false;
  mMoveFinish = false;
  mInit = true;
}

void ResourcesAnimtion::update() {
  if (!mInit) return;
  if (!mAnimtionFinish) {
    // Without a running state machine there is no opening to wait for.
    if (!mAnimator || !mAnimator->hasController()) {
      mAnimtionFinish = true;
    } else if (mAnimator->isActiveAndEnabled() && mAnimator->normalizedTime() >= kOpeningEnd) {
      // The animator is switched off before the flight, so it cannot overwrite the positions set
      // below.
      mAnimator->setEnabled(false);
      mAnimtionFinish = true;
    }
    if (!mAnimtionFinish) return;
  }
  // Assumed done until an icon still on its way clears it; inactive icons do not hold it back.
  mMoveFinish = true;
  const float step = kSpeed * Time::deltaTime();
  Scene* scene = gameObject()->scene();
  for (const auto& child : gameObject()->children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    child->setPosition(Util::moveTowards(child->position(), mEndPosition, step));
    if (Util::positionsEqual(child->position(), mEndPosition))
      scene->destroy(child.get());
    else
      mMoveFinish = false;
  }
  if (mMoveFinish) scene->destroy(gameObject());
}
