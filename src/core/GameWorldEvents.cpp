/*
 * Passes the world's reports and questions on without keeping any state of its own, so one shared
 * instance is enough. The screens are looked up at the moment of each call.
 */
#include "core/GameWorldEvents.h"

#include "core/Game.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"

GameWorldEvents& GameWorldEvents::instance() {
  static GameWorldEvents events;
  return events;
}

void GameWorldEvents::countBlock() { Game::countBlock(); }

void GameWorldEvents::blockBuildFinish(const std::string& tag, const glm::vec3& position) {
  Game::blockBuildFinish(tag, position);
}

void GameWorldEvents::siteFinished() { Effect::getInstance()->addResourcesAnimtion(0); }

bool GameWorldEvents::isOpenMenu() { return Game::isOpenMenu(); }

glm::vec3 GameWorldEvents::goldCounterScreenPosition() { return MainMenu::getInstance()->getTopGoldPosition(); }
