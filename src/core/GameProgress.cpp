/*
 * Saves and restores the game's own progress and builds the row of regions and sites from prefabs.
 * save() puts the game's keys, the pending offers and the player's keys into one transaction;
 * load() reads the game's keys back, and a damaged value leaves its field as it was. The row grows
 * to the right: appendRegion() places each region against mNewRegionScript, the newest one, and
 * the new region then takes that role. clearRegion() measures from the newest region when it
 * removes old objects.
 */
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Game.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "offers/GiftMenu.h"
#include "world/Attach.h"
#include "world/Build.h"
#include "world/Region.h"

namespace {
constexpr size_t kMaxRegionList = 2;
constexpr size_t kMaxBuildList = 1;
constexpr float kClearDistance = 100.0f;
// The gold of a free building's gift held behind the offline dialog (Game::mFreeBuildGiftWaiting).
constexpr const char* kFreeBuildGiftKey = "GameFreeBuildGift";

// Old names leave at the front: with a bound of 2, adding C to A, B leaves B, C.
void append(std::deque<std::string>& list, const std::string& name, size_t bound) {
  list.push_back(name);
  while (list.size() > bound) list.pop_front();
}

// A stored number, or none (with a log line) when the text is damaged.
template <class Parse>
auto readNumber(std::string_view key, const std::string& text, Parse parse) {
  auto value = parse(text);
  if (!value) Log::write("Game load: ", key, " holds \"", text, "\", not a number; it is ignored");
  return value;
}

// A stored number within min..max into `field`; anything else leaves the field as it is, with a log line.
template <class Value, class Parse>
void readInRange(std::string_view key, const std::optional<std::string>& text, Parse parse, Value min, Value max,
                 Value& field) {
  if (!text) return;
  const auto value = readNumber(key, *text, parse);
  if (!value) return;
  if (*value < min || *value > max) {
    Log::write("Game load: ", key, " ", *value, " is outside ", min, " to ", max, "; it is ignored");
    return;
  }
  field = *value;
}
}  // namespace

void Game::save() {
  if (Loading) {
    // Written when the loading screen closes: a site started meanwhile must not be lost to a kill.
    mSaveAfterLoading = true;
    return;
  }
  PrefStore& store = PrefStore::instance();
  const int64_t now = Util::timestamp();
  {
    // All of the game's and the player's keys reach the file together, or none do.
    PrefStore::Transaction transaction(store);
    store.set("GameRegionList", Util::joinList(mRegionList));
    store.set("GameBuildList", Util::joinList(mBuildList));
    store.set("GameSceneIndex", std::to_string(mSceneIndex));
    // Until a building is counted, the start time already held is written back; from then on it is
    // the time of this save.
    store.set("GameBuildStartTime", std::to_string(mBuildCount != 0 ? now : mBuildStartTime));
    store.set("GameBlockGoldTotalPool", Util::doubleText(mBlockGoldTotalPool));
    store.set("GameBuildCount", std::to_string(mBuildCount));
    store.set("GameOfflineIncomeIndex", std::to_string(mOfflineIncomeIndex));
    store.set("GameSaveTime", std::to_string(now));
    saveOfflineOffer(store);
    if (mFreeBuildGiftWaiting)
      store.set(kFreeBuildGiftKey, Util::doubleText(*mFreeBuildGiftWaiting));
    else
      store.remove(kFreeBuildGiftKey);
    GiftMenu::getInstance()->saveOffers();
    // Player::save() opens a transaction of its own inside this one, so the store has to take the
    // nested transactions as one.
    Player::getInstance().save();
  }
  Log::write("Save Game");
}

// Returns whether a key read through the lambda was present, even one whose value is then ignored
// as damaged. The offline offer and the waiting gift are read without the lambda and do not count.
bool Game::load() {
  bool present = false;
  auto read = [&present](const char* key) {
    auto value = Util::getPref(key);
    present = present || value.has_value();
    return value;
  };
  if (const auto text = read("GameRegionList"))
    for (const std::string& name : Util::split(*text, ','))
      if (!name.empty()) append(mRegionList, name, kMaxRegionList);
  if (const auto text = read("GameBuildList"))
    for (const std::string& name : Util::split(*text, ','))
      if (!name.empty()) append(mBuildList, name, kMaxBuildList);
  if (const auto text = read("GameSceneIndex")) {
    const auto index = readNumber("GameSceneIndex", *text, Util::parseInt32);
    if (index && *index >= 0 && *index < Config::getInstance().getSceneCount())
      mSceneIndex = *index;
    else if (index)
      Log::write("Game load: GameSceneIndex ", *index, " is outside the scene sequence; it starts from 0");
  }
  // Read as 64 bits: the stored decimal form outlives the year 2038.
  readInRange<int64_t>("GameBuildStartTime", read("GameBuildStartTime"), Util::parseInt64, 0, Util::kMaxTimestamp,
                       mBuildStartTime);
  readInRange<double>("GameBlockGoldTotalPool", read("GameBlockGoldTotalPool"), Util::parseDouble, 0.0,
                      Util::kMaxAmount, mLastBlockGoldTotalPool);
  readInRange<int64_t>("GameBuildCount", read("GameBuildCount"), Util::parseInt32, 0, INT32_MAX, mBuildCount);
  // -1: nothing paid out yet; the queue has at most five positions.
  readInRange<int32_t>("GameOfflineIncomeIndex", read("GameOfflineIncomeIndex"), Util::parseInt32, -1,
                       Player::kMaxBuildQueue - 1, mOfflineIncomeIndex);
  readInRange<int64_t>("GameSaveTime", read("GameSaveTime"), Util::parseInt64, 0, Util::kMaxTimestamp, mSaveTime);
  // Has to follow the read of mOfflineIncomeIndex, because the offer takes the larger of the two:
  // a stored offer index of 1 with an income index of 3 gives 3.
  loadOfflineOffer();
  // A gift of 0 is valid, so -1 marks that none was read and mFreeBuildGiftWaiting is left alone.
  double gift = -1.0;
  readInRange<double>(kFreeBuildGiftKey, Util::getPref(kFreeBuildGiftKey), Util::parseDouble, 0.0, Util::kMaxAmount, gift);
  if (gift >= 0.0) mFreeBuildGiftWaiting = gift;
  return present;
}

// Removes the stored copy only: while mFreeBuildGiftWaiting is set, the next save() writes the key
// again.
void Game::forgetSavedFreeBuildGift() { PrefStore::instance().remove(kFreeBuildGiftKey); }

bool Game::isWholeChain(const std::deque<std::string>& chain) {
  bool whole = chain.size() == kMaxRegionList;
  if (!whole) Log::write("Game: the saved region list holds ", chain.size(), " names, not ", kMaxRegionList);
  for (const std::string& name : chain) {
    if (ResourcesTools::getPrefab(name)) continue;
    Log::write("Game: no region template \"", name, "\" for the saved region list");
    whole = false;
  }
  return whole;
}

std::deque<std::string> Game::sceneChain() const {
  // The next site's region is the current scene step's; the finished site's is the step before it, or
  // the first region when no site has finished yet.
  const Config& config = Config::getInstance();
  auto regionOf = [&config](int32_t step) {
    const Config::SceneData& scene = config.getScene(step);
    return "Region" + std::to_string(scene.regionId) + "-" + std::to_string(scene.regionType);
  };
  // The scene sequence is a ring: with 20 steps, the step before 0 is 19.
  const int32_t previous = mSceneIndex > 0 ? mSceneIndex - 1 : config.getSceneCount() - 1;
  return {mBuildList.empty() ? std::string("Region0-1") : regionOf(previous), regionOf(mSceneIndex)};
}

void Game::setRegionList(const std::string& name) { append(mRegionList, name, kMaxRegionList); }

void Game::setBuildList(const std::string& name) { append(mBuildList, name, kMaxBuildList); }

// Regions and finished sites alike become children of mRegionTransform, whose children
// clearRegion() goes through. The result is null when the prefab is missing, and callers have to
// check for it.
GameObject* Game::createFromTemplate(const std::string& name) {
  Template prototype = ResourcesTools::getPrefab(name);
  if (!prototype) return nullptr;
  GameObject* object = gameObject()->scene()->instantiate(*prototype, mRegionTransform);
  object->setPosition(glm::vec3(0.0f));
  return object;
}

Region* Game::appendRegion(const std::string& name) {
  GameObject* object = createFromTemplate(name);
  if (!object) {
    Log::write("Game: no region template \"", name, "\"; the chain goes on without it");
    return nullptr;
  }
  Region* region = attachComponent<Region>(*object);
  region->init();
  // Leaves a gap of 1 between neighbours: with the newest right edge at 40 and mLeft at -12, the
  // region goes to x = 53. The first region stays at the origin.
  if (mNewRegionScript)
    object->setPosition(glm::vec3(mNewRegionScript->getRight() + std::abs(region->mLeft) + 1.0f, 0.0f, 0.0f));
  mNewRegionTransform = object;
  mNewRegionScript = region;
  return region;
}

void Game::addNewRegion(const std::string& name, bool addToList) {
  Log::write("addNewRegion:", name);
  // A name enters the saved list only once its region exists, so a missing prefab is not added
  // here.
  if (appendRegion(name) && addToList) setRegionList(name);
}

bool Game::addStaticRegion(const std::string& name) {
  Log::write("addStaticRegion:", name);
  // Read before appendRegion(), which makes the new region the newest; the value is only for the
  // log.
  const float right = mNewRegionScript ? mNewRegionScript->getRight() : 0.0f;
  const Region* region = appendRegion(name);
  if (region) Log::write("addStaticRegion right:", right, " left:", region->mLeft);
  return region != nullptr;
}

Build* Game::addStaticBuild(const std::string& name) {
  Log::write("addStaticBuild:", name);
  GameObject* site = createFromTemplate(name);
  if (!site) {
    Log::write("Game: no site template \"", name, "\"; the finished site is not shown");
    return nullptr;
  }
  Build* build = attachComponent<Build>(*site);
  // The site is tied to the newest region, so that region has to be appended first.
  build->initStatic(mNewRegionTransform, mTrainTransform, mCameraTargetTransform);
  return build;
}

void Game::clearRegion() {
  if (!mNewRegionTransform) return;
  const float newestX = mNewRegionTransform->position().x;
  Scene& scene = *gameObject()->scene();
  // Distance counts along x only: with the newest region at 250, a child at 149 goes and one at
  // 150 stays. destroy() runs inside the walk, so it must not take the child out of the list at
  // once.
  for (const auto& child : mRegionTransform->children())
    if (std::abs(newestX - child->position().x) > kClearDistance) scene.destroy(child.get());
}
