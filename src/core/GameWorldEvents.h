#pragma once
#include "world/WorldEvents.h"

// The game's side of the world's reports: blocks and gold go to Game's static delegates, a finished site starts
// the gold burst of the screen effects, and the menus and the main screen answer the world's two questions.
// Game installs it while it is alive.
class GameWorldEvents final : public WorldEvents {
 public:
  static GameWorldEvents& instance();

  void countBlock() override;
  void blockBuildFinish(const std::string& tag, const glm::vec3& position) override;
  void siteFinished() override;
  bool isOpenMenu() override;
  glm::vec3 goldCounterScreenPosition() override;
};
