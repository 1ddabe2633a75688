/*
 * Puts the gold effects of the world into the scene. Each call makes a copy of a prefab and hands
 * the positions to the script on that copy; when the prefab is missing, the call returns and
 * nothing is shown.
 */
#include "core/Game.h"
#include "core/ResourcesTools.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "world/BlockGoldTextScript.h"
#include "world/BlockGoldUpScript.h"

void Game::addGoldText(const std::string& number, const glm::vec3& position) {
  Template prototype = ResourcesTools::getPrefab("GoldText");
  if (!prototype) return;
  GameObject* label = gameObject()->scene()->instantiate(*prototype);
  label->setPosition(position);
  if (auto* script = label->getComponent<BlockGoldTextScript>()) script->init(number, position);
}

void Game::addGoldUp(const glm::vec3& position, const glm::vec3& endPosition) {
  Template prototype = ResourcesTools::getPrefab("GoldUp");
  if (!prototype) return;
  GameObject* coin = gameObject()->scene()->instantiate(*prototype);
  if (auto* script = coin->getComponent<BlockGoldUpScript>()) script->init(position, endPosition);
}
