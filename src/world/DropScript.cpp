#include "world/DropScript.h"

#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "world/WorldEffects.h"
#include "world/BuildUtil.h"
#include "world/WorldEvents.h"

namespace {
constexpr float kReboundSpeed = 3.0f;
}

void DropScript::start() {
  const glm::vec3 p = gameObject()->position();
  mTargetPosition = glm::vec3(p.x, p.y - mDropDistance, p.z);
  mFinish = false;
  mReboundFinish = false;
  mReboundHeight = 0.25f;
  mReboundCount = 0;
  gameObject()->setPosition(glm::vec3(p.x, GameFlags::ADD_POSITION_Y, p.z));
  // While loading the block lands before any frame step of this frame: a catch-up site may finish in the
  // frame that placed its last blocks, and their gold belongs to that site.
  landWhileLoading();
}

void DropScript::landWhileLoading() {
  if (!GameFlags::Loading || mFinish) return;
  gameObject()->setPosition(mTargetPosition);
  mFinish = true;
  mReboundFinish = true;
  report();
}

void DropScript::update() {
  GameObject& block = *gameObject();
  landWhileLoading();
  // Down and settled: nothing moves this block again.
  if (mFinish && mReboundFinish) {
    stopUpdates();
    return;
  }
  if (GameFlags::BUILD_PAUSE) return;
  if (!mFinish) {
    const float speed = BuildUtil::getInstance().getDropSpeed("", GameFlags::PLAYER_TOUCH, GameFlags::SPEED_UP);
    block.setPosition(Util::moveTowards(block.position(), mTargetPosition, speed * Time::deltaTime()));
    if (Util::positionsEqual(block.position(), mTargetPosition)) land();
  } else if (!mReboundFinish) {
    block.setPosition(Util::moveTowards(block.position(), mTargetPosition, kReboundSpeed * Time::deltaTime()));
    if (Util::positionsEqual(block.position(), mTargetPosition)) {
      if (!Util::positionsEqual(mTargetPosition, mFinishPosition)) {
        mTargetPosition = mFinishPosition;
      } else {
        mReboundFinish = true;
        mReboundCount = 1;
      }
    }
  }
}

void DropScript::land() {
  mFinish = true;
  mFinishPosition = mTargetPosition;
  mTargetPosition = mFinishPosition + glm::vec3(0.0f, mReboundHeight, 0.0f);
  report();
  const Landing landing = landingFeedback();
  // A block without a tag under a parent without one lands silently, but still buzzes.
  if (!landing.sound.empty()) {
    AudioSourceManager::getInstance()->playSound(landing.sound);
    spawnTaggedEffect(landing.effect, gameObject()->position());
  }
  BuildUtil::vibrate();
}

DropScript::Landing DropScript::landingFeedback() const {
  if (mTag == "water") return {"SmashWater", "DropWater"};
  const GameObject& block = *gameObject();
  if (block.tag() != "Untagged") return {block.tag(), block.tag()};
  const GameObject* parent = block.parent();
  if (parent && parent->tag() != "Untagged") return {parent->tag(), parent->tag()};
  return {};
}

void DropScript::report() {
  if (!mCloseCallback) WorldEvents::listener().blockBuildFinish("DropScript", gameObject()->position());
}
