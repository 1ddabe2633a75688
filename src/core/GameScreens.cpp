// The game's screen table: {menu name, screen, counts as an open menu, the game's handler of its presses}.
// Rows go in the order the game advances its screens every frame; a screen is wired, updated and asked
// whether it is open in that order. A menu whose screen is not built yet has a row only when the game
// already handles its presses.
#include "core/GameButtons.h"
#include "offers/GameHelp.h"
#include "offers/GiftDrone.h"
#include "offers/GiftMenu.h"
#include "offers/OfflineMenu.h"
#include "screens/BuildMenu.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/ScreenTable.h"
#include "screens/UnlockBuildMenu.h"
#include "screens/UpgradeMenu.h"

using namespace GameButtons;

const ScreenTable& ScreenTable::game() {
  static const ScreenTable table({
      {"GameHelp", screenOf<GameHelp>, true, nullptr},
      {"Main", screenOf<MainMenu>, false, onMainButtonClickEvent},
      {"Options", screenOf<OptionsMenu>, true, onOptionsButtonClickEvent},
      {"Build", screenOf<BuildMenu>, true, onBuildButtonClickEvent},
      {"Effect", screenOf<Effect>, false, nullptr},
      {"Offline", screenOf<OfflineMenu>, true, onOfflineButtonClickEvent},
      {"Gift", screenOf<GiftMenu>, true, onGiftButtonClickEvent},
      {"UnlockBuild", screenOf<UnlockBuildMenu>, true, nullptr},
      {"Upgrade", screenOf<UpgradeMenu>, true, onUpgradeButtonClickEvent},
      {"Drone", screenOf<GiftDrone>, false, nullptr},
  });
  return table;
}
