/*
 * Releases a prepared queue of track blocks in small steps. After init has built the queue and
 * active has shown the group, each build call asks BuildUtil how many drops to make, and
 * updateItem shows the next block and gives it a DropScript.
 */
#include "world/OtherScript.h"

#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "world/BuildUtil.h"
#include "world/DropScript.h"
#include "world/WorldEvents.h"

void OtherScript::init() {
  mFinish = false;
  mQueue.init(gameObject()->find("Tracks"), gameObject()->find("Other"));
  gameObject()->setActive(false);
}

void OtherScript::active() { gameObject()->setActive(true); }

bool OtherScript::updateItem() {
  const glm::vec3 p = mQueue.nextPosition();
  // With a limit of 5, a block at x 4 is laid and one at x 5 waits. A next position of (0, 0, 0)
  // is not held back.
  if (mPositionX != -1.0f && !Util::positionsEqual(p, glm::vec3(0.0f)) && p.x >= mPositionX) return false;
  GameObject* block = mQueue.next();
  if (!block) return true;
  WorldEvents::listener().countBlock();
  const glm::vec3 at = block->position();
  mBuildPosition = glm::vec3(at.x, 0.0f, at.z);
  block->setActive(true);
  auto* drop = block->addComponent<DropScript>();
  drop->closeCallback(true);
  drop->setDistance(gameObject()->position().y);
  return false;
}

void OtherScript::build() {
  if (mFinish) return;
  const int count = BuildUtil::getInstance().getDropCount("Tracks", GameFlags::PLAYER_TOUCH, GameFlags::SPEED_UP);
  for (int i = 0; i < count; ++i) {
    // A waiting block also answers false, so only an exhausted queue sets mFinish.
    mFinish = updateItem();
    if (mFinish) return;
  }
}
