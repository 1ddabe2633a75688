// Game's dispatch of button presses: every screen reports its presses through Game::onButtonClick, and the
// game decides what they do.
#include "core/GameButtons.h"

#include "core/Game.h"
#include "core/Player.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "offers/AdManager.h"
#include "offers/GiftMenu.h"
#include "screens/BuildMenu.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/ScreenTable.h"
#include "screens/UpgradeMenu.h"
#include "world/CameraFlow.h"

void Game::onButtonClickEvent(const std::string& menu, const std::string& name, int32_t index) {
  if (Loading) return;
  Log::write("onButtonClickEvent:", menu, " name:", name, " index:", index);
  if (ScreenTable::current().dispatch(*this, menu, name, index)) return;
  Log::write("onButtonClickEvent: no handler for the menu ", menu, "; the press is refused");
  ScreenController::refuse();
}

namespace {
// An upgrade from the main screen's quick-upgrade panel or from the upgrade menu; false when refused.
bool upgrade(Game& game, int32_t buildId, bool fromMainScreen) {
  if (!Player::getInstance().upgradeBuild(buildId)) return false;
  if (fromMainScreen)
    MainMenu::getInstance()->flushUpgrade();
  else
    MainMenu::getInstance()->flushMainMenu();
  if (Player::getInstance().mBuildCount > 5 && game.mMainUpgradeTimer <= 0.0f) {
    game.mMainUpgradeTimer = 120.0f;
    AdManager::getInstance()->adShow("MAIN_UPGRADE", "ADPLAY1", {}, true, false);
  }
  return true;
}
}  // namespace

namespace GameButtons {
void onMainButtonClickEvent(Game& game, const std::string& name, int32_t index) {
  if (name == "BuildMenu") {
    BuildMenu::getInstance()->open();
  } else if (name == "OptionsMenu") {
    OptionsMenu::getInstance()->open();
  } else if (name == "UpgradeMenu") {
    UpgradeMenu::getInstance()->open();
  } else if (name == "UpgradeButton") {
    if (upgrade(game, index, true)) game.save();
  } else if (name == "BuildListItem") {
    const std::vector<int32_t> list = Player::getInstance().quickBuildList();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const int32_t id = list[static_cast<size_t>(index)];
    if (!Player::getInstance().build(id)) return;
    MainMenu::getInstance()->flushMainMenu();
    game.save();
    Effect::getInstance()->addBuildButtonAnimtion(
        id, index + 1, static_cast<int32_t>(Player::getInstance().getBuildQueue().size()));
  } else if (name == "SpeedUp") {
    if (game.mSpeedUpTimer <= 0.0f) GiftMenu::getInstance()->open("SpeedUp", 0.0, false);
  } else if (name == "Camera") {
    if (Game::IsBuilding) CameraFlow::switchStatus();
  }
}

void onUpgradeButtonClickEvent(Game& game, const std::string& name, int32_t index) {
  if (name == "Upgrade")
    upgrade(game, index, false);
  else if (name == "Close")
    game.save();
}

void onBuildButtonClickEvent(Game& /*game*/, const std::string& name, int32_t index) {
  if (name != "Build" || !Player::getInstance().build(index)) return;
  MainMenu::getInstance()->flushMainMenu();
  Effect::getInstance()->addBuildButtonAnimtionByBuildMenu(
      index, index, static_cast<int32_t>(Player::getInstance().getBuildQueue().size()));
}

void onOptionsButtonClickEvent(Game& /*game*/, const std::string& name, int32_t /*index*/) {
  if (name != "Delete") return;
  // No confirmation: all progress and settings go, and the app ends. The store is closed at once, so no
  // save later in this frame (a site finishing) writes the old progress back.
  PrefStore::instance().deleteAll();
  PrefStore::instance().close();
  Log::write("onOptionsButtonClickEvent: every saved key deleted; quitting");
  Engine::instance().platform().quit(0);
}
}  // namespace GameButtons
