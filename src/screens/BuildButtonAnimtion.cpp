/*
 * Moves an icon at constant speed to a fixed point, then flushes the building queue up to its slot
 * and destroys the icon.
 */
#include "screens/BuildButtonAnimtion.h"

#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "screens/MainMenu.h"

void BuildButtonAnimtion::init(int32_t index, const glm::vec3& position) {
  end = index;
  mEndPosition = position;
  mInit = true;
}

void BuildButtonAnimtion::update() {
  if (!mInit) return;
  GameObject* icon = gameObject();
  icon->setPosition(Util::moveTowards(icon->position(), mEndPosition, kSpeed * Time::deltaTime()));
  if (!Util::positionsEqual(icon->position(), mEndPosition)) return;
  // Queued buildings show in their slots only once their icons land.
  MainMenu::getInstance()->flushBuildingQueue(end);
  icon->scene()->destroy(icon);
  // With mInit cleared, a further update cannot flush the queue again.
  mInit = false;
}
