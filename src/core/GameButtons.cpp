// Game's dispatch of button presses: every screen reports its presses through Game::onButtonClick, and the
// game decides what they do.
#include "core/Game.h"
#include "core/Player.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "screens/BuildMenu.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"
#include "world/CameraFlow.h"

void Game::onButtonClickEvent(const std::string& menu, const std::string& name, int32_t index) {
  if (Loading) return;
  Log::write("onButtonClickEvent:", menu, " name:", name, " index:", index);
  if (menu == "Main")
    onMainButtonClickEvent(name, index);
  else if (menu == "Upgrade")
    onUpgradeButtonClickEvent(name, index);
  else if (menu == "Build")
    onBuildButtonClickEvent(name, index);
  else if (menu == "Options")
    onOptionsButtonClickEvent(name, index);
}

void Game::onMainButtonClickEvent(const std::string& name, int32_t index) {
  if (name == "BuildMenu") {
    BuildMenu::getInstance()->open();
  } else if (name == "UpgradeButton") {
    if (upgrade(index, true)) save();
  } else if (name == "BuildListItem") {
    const std::vector<int32_t> list = Player::getInstance().quickBuildList();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const int32_t id = list[static_cast<size_t>(index)];
    if (!Player::getInstance().build(id)) return;
    MainMenu::getInstance()->flushMainMenu();
    save();
    Effect::getInstance()->addBuildButtonAnimtion(
        id, index + 1, static_cast<int32_t>(Player::getInstance().getBuildQueue().size()));
  } else if (name == "Camera") {
    if (IsBuilding) CameraFlow::switchStatus();
  }
}

void Game::onUpgradeButtonClickEvent(const std::string& name, int32_t index) {
  if (name == "Upgrade")
    upgrade(index, false);
  else if (name == "Close")
    save();
}

void Game::onBuildButtonClickEvent(const std::string& name, int32_t index) {
  if (name != "Build" || !Player::getInstance().build(index)) return;
  MainMenu::getInstance()->flushMainMenu();
  Effect::getInstance()->addBuildButtonAnimtionByBuildMenu(
      index, index, static_cast<int32_t>(Player::getInstance().getBuildQueue().size()));
}

void Game::onOptionsButtonClickEvent(const std::string& name, int32_t /*index*/) {
  if (name != "Delete") return;
  // No confirmation: all progress and settings go, and the app ends.
  PrefStore::instance().deleteAll();
  Engine::instance().requestQuit(0);
}

bool Game::upgrade(int32_t buildId, bool fromMainScreen) {
  if (!Player::getInstance().upgradeBuild(buildId)) return false;
  if (fromMainScreen)
    MainMenu::getInstance()->flushUpgrade();
  else
    MainMenu::getInstance()->flushMainMenu();
  if (Player::getInstance().mBuildCount > 5 && mMainUpgradeTimer <= 0.0f) {
    mMainUpgradeTimer = 120.0f;
    // The "MAIN_UPGRADE" interstitial ("ADPLAY1") is asked for here once the ad flow exists.
    Log::write("Game: upgrade interstitial due");
  }
  return true;
}
