// Game's answers to the presses of the offline-earnings dialog and the gift offers.
#include "core/Game.h"
#include "core/GameButtons.h"
#include "core/Util.h"
#include "core/GameFlags.h"
#include "engine/PrefStore.h"
#include "offers/AdManager.h"
#include "offers/GiftMenu.h"

namespace GameButtons {
void onOfflineButtonClickEvent(Game& game, const std::string& name, int32_t index) {
  if (name == "Show") {
    AdManager::getInstance()->adShow("OFFLINE", "SIGN", {index}, false, false);
    PrefStore::instance().set("OFFLINE_IMAGE", "true");
  } else if (name == "Close") {
    game.grantOfflineIncome(1);
    // The first answer to the dialog never brings an interstitial; every later "Close" does.
    if (Util::getPref("OFFLINE_IMAGE")) AdManager::getInstance()->adShow("OFFLINE_IMAGE", "ADPLAY2", {}, true, false);
    PrefStore::instance().set("OFFLINE_IMAGE", "true");
  }
}

void onGiftButtonClickEvent(Game& /*game*/, const std::string& name, int32_t index) {
  struct Offer {
    const char* press;
    const char* type;
    const char* displayId;
  };
  static constexpr Offer kOffers[] = {{"ShowSpeedUp", "SPEED_UP", "ADDSPEED"},
                                      {"ShowGiftDrone", "GIFT_DRONE", "ADDGOLD2"},
                                      {"ShowFreeBuild", "FREE_BUILD", "ADDGOLD1"}};
  GiftMenu& gifts = *GiftMenu::getInstance();
  for (const Offer& offer : kOffers)
    if (name == offer.press) AdManager::getInstance()->adShow(offer.type, offer.displayId, {index}, false, gifts.isFree(index));
  if (name == "Close") {
    gifts.close(index);
    GameFlags::BUILD_PAUSE = false;
  }
}
}  // namespace GameButtons
