/*
 * Returns the process to its starting condition in one pass: the scene is torn down, then
 * callbacks are emptied, singletons reset and caches dropped. Control runs straight down and gives
 * no result, so whatever a caller needs, such as listeners, the ads bridge or a screen table, has
 * to be set up after the call and not before it.
 */
#include "core/ProcessState.h"

#include "bridges/ads/VantorAds.h"
#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsQueue.h"
#include "bridges/tools/VNTToolsBridge.h"
#include "core/AudioSourceManager.h"
#include "core/Config.h"
#include "core/Game.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/EngineState.h"
#include "offers/AdManager.h"
#include "offers/AdjustManager.h"
#include "screens/ScreenController.h"
#include "screens/ScreenTable.h"
#include "world/WorldEvents.h"
#include "world/BuildUtil.h"
#include "offers/GameHelp.h"
#include "world/CameraFlow.h"
#include "world/ShowSelected.h"
#include "world/Train.h"

namespace ProcessState {
void reset() {
  // The scene goes first: its objects' onDestroy may still call the singletons below.
  EngineState::reset();
  GameFlags::reset();
  Game::onButtonClick = nullptr;
  Game::increaseBuildCount = nullptr;
  Game::decreaseSkipBuildCount = nullptr;
  Game::onBlockBuildFinish = nullptr;
  Game::setGoldPopupView(nullptr);
  Config::getInstance().reset();
  Language::getInstance().reset();
  // The hooks go with the player, so setHooks() must run again before unlock notices or produced
  // resources can reach the interface.
  Player::getInstance().reset();
  // Also marks the catalogue unread, so the next lookup reads its document again.
  ResourcesTools::clearCache();
  AudioSourceManager::resetInstance();
  ScreenController::resetAll();
  GameHelp::Skip = false;
  ScreenTable::use(nullptr);
  WorldEvents::setListener(nullptr);
  AdManager::getInstance()->reset();
  VantorAds::onRewarded = nullptr;
  VantorAds::onClosed = nullptr;
  VantorAds::onSdkInitialized = nullptr;
  VantorAdsSDK::VantorAdsQueue::getInstance().clear();
  VantorAdsSDK::VantorAdsBridge::setInstance(nullptr);
  AdjustManager::getInstance()->reset();
  VantorTools::VNTToolsBridge::SetInstance(nullptr);
  Train::getInstance().reset();
  BuildUtil::getInstance().reset();
  ShowSelected::getInstance().reset();
  CameraFlow::resetShared();
}
}  // namespace ProcessState
