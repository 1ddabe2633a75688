// Game's two advert-result handlers: the finish step closes the offer that asked for the advert, the reward
// step grants what the offer promised (AdManager polls them every frame).
#include "core/Config.h"
#include "core/Game.h"
#include "core/Player.h"
#include "engine/Log.h"
#include "core/AudioSourceManager.h"
#include "offers/GiftDrone.h"
#include "offers/GiftMenu.h"
#include "offers/OfflineMenu.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"

void Game::onAdFinishEvent(const std::string& type, const std::vector<int32_t>& args, bool isInterstitial) {
  Log::write("onFinish type:", type, " args:", args.size(), " isInterstitial:", Log::boolText(isInterstitial));
  // The same fallback is used in the reward step, so both steps address the same gift: the first
  // argument, or 0 when the advert carried none.
  const int32_t index = args.empty() ? 0 : args[0];
  if (type == "OFFLINE") {
    OfflineMenu::getInstance()->close();
  } else if (type == "SPEED_UP" || type == "FREE_BUILD") {
    GiftMenu::getInstance()->close(index);
  } else if (type == "GIFT_DRONE") {
    GiftMenu::getInstance()->close(index);
    GiftDrone::getInstance()->close();
  }
}

void Game::onAdRewardEvent(const std::string& type, const std::vector<int32_t>& args, bool isInterstitial) {
  Log::write("onRewarded type:", type, " args:", args.size(), " isInterstitial:", Log::boolText(isInterstitial));
  if (type == "OFFLINE") {
    grantOfflineIncome(3);
  } else if (type == "SPEED_UP") {
    SPEED_UP = true;
    // Assigned, not added: a second reward during a running speed-up restarts the full time
    // instead of extending it.
    mSpeedUpTimer = static_cast<float>(Config::GLOBAL_SPEED_UP_TIME);
    Effect::getInstance()->showSpeedUp(true);
  } else if (type == "GIFT_DRONE" || type == "FREE_BUILD") {
    AudioSourceManager::getInstance()->playSound("ui_gacha");
    Player& player = Player::getInstance();
    GiftMenu& gifts = *GiftMenu::getInstance();
    const int32_t index = args.empty() ? 0 : args[0];
    // The finish step has already closed this gift, so its gold must stay readable by index until
    // here; it is read before goldGranted.
    player.incGold(gifts.getGold(index));
    gifts.goldGranted(index);
    MainMenu::getInstance()->setGold(player.mGold);
    Effect::getInstance()->addResourcesAnimtion(0);
    save();
  }
}

void Game::grantOfflineIncome(int32_t factor) {
  Player& player = Player::getInstance();
  MainMenu& mainMenu = *MainMenu::getInstance();
  Effect& effect = *Effect::getInstance();
  AudioSourceManager::getInstance()->playSound("ui_gacha");
  // With an income of 100 and a factor of 3 the player gets 300 gold, and a resource entry of 2
  // units gives 6.
  player.incGold(mOfflineIncome * factor);
  mainMenu.setGold(player.mGold);
  for (const auto& [id, units] : mOfflineResources) {
    player.incResources(id, units * factor);
    mainMenu.setResources(id, player.getResources(id));
    effect.addResourcesAnimtion(id);
  }
  // Emptying the offer keeps a repeated call from paying the same income and resources again.
  mOfflineResources.clear();
  mOfflineIncome = 0.0;
  // finishSite lowers both indices as the queue loses its head, so the copied position still
  // matches the queue.
  mOfflineIncomeIndex = mTempOfflineIncomeIndex;
  effect.addResourcesAnimtion(0);
  mainMenu.flushMainMenu();
  // Saved last, so the payment and the emptied offer are stored together.
  save();
}
