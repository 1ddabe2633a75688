/*
 * Connects the game to the engine at start-up and fills the engine's scene. registerComponents()
 * registers the component types, hooks in the gold pop-ups and the pointer test as callbacks, and
 * adds the dump sections and script commands. The callbacks here that need a Game look it up when
 * they run, so they can be registered before one exists. loadMainScene() copies the objects of the
 * main scene template into the running scene.
 */
#include "core/GameSetup.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsQueue.h"
#include "core/Game.h"
#include "core/Player.h"
#include "core/ShowFPS.h"
#include "core/Util.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/RenderComponents.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScriptDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"
#include "offers/AdManager.h"
#include "offers/GiftDrone.h"
#include "offers/GiftMenu.h"
#include "world/Build.h"
#include "world/BuildUtil.h"
#include "world/CameraFlow.h"
#include "world/DropScript.h"
#include "world/OtherScript.h"
#include "world/Region.h"
#include "world/ShowSelected.h"
#include "world/StationScript.h"
#include "world/Train.h"
#include "world/WorldEffects.h"

namespace {
void addDumpSections() {
  // The sections are callbacks, so they report the state at the time of the dump; without a Game
  // this one gives JSON null.
  Dump::addSection("Game", [] {
    const Game* game = Game::instance();
    return game ? game->dumpState() : nlohmann::json();
  });
  Dump::addSection("Build", [] {
    const Game* game = Game::instance();
    // mBuildScript can be null while a Game exists, which also gives JSON null.
    return game && game->mBuildScript ? game->mBuildScript->dumpState() : nlohmann::json();
  });
  Dump::addSection("Train", [] { return Train::getInstance().dumpState(); });
  Dump::addSection("CameraFlow", [] {
    nlohmann::json state{{"mStatus", CameraFlow::getStatus()}, {"mStationDistance", CameraFlow::mStationDistance}};
    const Camera* camera = Camera::main();
    // The static values are there in any case; the angles, the distance and the position need a
    // main camera that carries a CameraFlow.
    if (const CameraFlow* flow = camera ? camera->gameObject()->getComponent<CameraFlow>() : nullptr) {
      // Angles and distance appear under two keys with the same value: a plain word and the
      // field's name.
      state["yaw"] = state["mEulerAnglesX"] = flow->mEulerAnglesX;
      state["pitch"] = state["mEulerAnglesY"] = flow->mEulerAnglesY;
      state["distance"] = state["mDistance"] = flow->mDistance;
      const glm::vec3 at = flow->gameObject()->position();
      state["position"] = {at.x, at.y, at.z};
    }
    return state;
  });
  Dump::addSection("BuildUtil", [] {
    const BuildUtil& util = BuildUtil::getInstance();
    return nlohmann::json{{"mDropSpeed", util.mDropSpeed},
                          {"mObstacleCount", util.mObstacleCount},
                          {"mStationCount", util.mStationCount},
                          {"mGold", util.mGold}};
  });
  Dump::addSection("ShowSelected", [] {
    return nlohmann::json{{"mSelectedList", ShowSelected::getInstance().mSelectedList.size()}};
  });
  Player::registerDump();
  Dump::addSection("AdManager", [] { return AdManager::getInstance()->dumpState(); });
  Dump::addSection("VantorAds", [] {
    VantorAdsSDK::VantorAdsInterface& bridge = VantorAdsSDK::VantorAdsBridge::instance();
    // The bridge reports its own state first; the two keys below are added to it and replace any
    // of the same name.
    nlohmann::json state = bridge.dumpState();
    state["initialized"] = bridge.isInitialized();
    state["queue"] = VantorAdsSDK::VantorAdsQueue::getInstance().size();
    return state;
  });
}

// `order ID`: orders a building as the build menu would; a refused order is logged, not an error.
std::string orderCommand(const std::vector<std::string>& args) {
  int32_t id = 0;
  if (args.size() != 1) return "usage: order ID";
  const std::string& text = args[0];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars() stops at the first character it cannot use, so the end is checked too: "12x"
  // gives 12 but stops at x and is answered with the usage text. "-3" passes here and is refused
  // by Player::build().
  if (error != std::errc() || end != text.data() + text.size()) return "usage: order ID";
  if (!Game::instance()) return "order: the game has not started";
  const bool ordered = Player::getInstance().build(id);
  Log::write("order ", id, ": ", Log::boolText(ordered));
  return {};
}

// `ad TYPE DISPLAY_ID rewarded|interstitial|free [INDEX]`: asks the ad flow for an advert as an offer's button
// would, with INDEX as its one argument.
std::string adCommand(const std::vector<std::string>& args) {
  const char* usage = "usage: ad TYPE DISPLAY_ID rewarded|interstitial|free [INDEX]";
  if (args.size() < 3 || args.size() > 4) return usage;
  const std::string& kind = args[2];
  if (kind != "rewarded" && kind != "interstitial" && kind != "free") return usage;
  AdManager::Args adArgs;
  if (args.size() == 4) {
    // A bad INDEX stops the command before any advert is asked for; when it is left out, adArgs
    // stays empty.
    const auto index = Util::parseInt32(args[3]);
    if (!index) return usage;
    adArgs.push_back(*index);
  }
  if (!Game::instance()) return "ad: the game has not started";
  // The two flags come from the kind: "interstitial" gives true and false, "free" gives false and
  // true, and "rewarded" leaves both false.
  AdManager::getInstance()->adShow(args[0], args[1], adArgs, kind == "interstitial", kind == "free");
  return {};
}
}  // namespace

namespace GameSetup {
void registerComponents() {
  ComponentRegistry::add<Camera>();
  registerRenderComponents();
  registerWorldEffects();
  // The game's gold pop-ups show as the world's labels and coins.
  Game::setGoldPopupView([](const Game::GoldPopup& popup) {
    // A pop-up reported while no Game exists is dropped.
    Game* game = Game::instance();
    if (!game) return;
    // The label is optional, the coin is not: a pop-up without text asks only for the coin.
    if (popup.text) game->addGoldText(*popup.text, popup.position);
    game->addGoldUp(popup.position, popup.endPosition);
  });
  UiModule::install();
  // A press that began on a widget stays the interface's until released, so the world never takes it.
  Util::setPointerOverWidgetTest([] { return EventSystem::instance().isPointerOverWidget(); });
  ComponentRegistry::add<Game>();
  ComponentRegistry::add<ShowFPS>();
  ComponentRegistry::add<Region>();
  ComponentRegistry::add<Build>();
  ComponentRegistry::add<StationScript>();
  ComponentRegistry::add<OtherScript>();
  ComponentRegistry::add<DropScript>();
  ComponentRegistry::add<CameraFlow>();
  addDumpSections();
  ScriptDriver::instance().addCommand("order", orderCommand);
  ScriptDriver::instance().addCommand("ad", adCommand);
  ScriptDriver::instance().addCommand("drone", GiftDrone::tapCommand);
  ScriptDriver::instance().addCommand("gift", GiftMenu::scriptCommand);
}

bool loadMainScene() {
  Template scene = Resources::loadTemplate("Scenes/Main");
  // A template that fails to load leaves the scene as it was, because objects are copied in only
  // after this check.
  if (!scene) {
    Log::write("GameSetup: cannot load the main scene Scenes/Main from ", Resources::root());
    return false;
  }
  // The template's top-level children become the scene's top-level objects.
  for (const auto& child : scene->children()) Engine::instance().scene().instantiate(*child);
  return true;
}
}  // namespace GameSetup
