/*
 * Runs the game from start-up to the end of each frame. awake() loads the design data and sets the
 * callbacks; start() then reads the save, rebuilds the regions or begins a new world, works out
 * how much construction to replay and what the queued sites earned, and raises the loading screen.
 * update() moves the train and the construction on every frame, but while Loading is set it stops
 * there, so menus, rewards, touch and speed-up begin only once the replay is done and the bar is
 * full.
 */
#include "core/Game.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/AudioSourceManager.h"
#include "core/Formula.h"
#include "core/GameWorldEvents.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/ShowFPS.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "offers/AdManager.h"
#include "offers/AdjustManager.h"
#include "offers/GiftMenu.h"
#include "offers/OfflineMenu.h"
#include "screens/Effect.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/ScreenTable.h"
#include "screens/UnlockBuildMenu.h"
#include "world/Build.h"
#include "world/Region.h"
#include "world/ShowSelected.h"
#include "world/Train.h"

namespace {
// Set by awake() and cleared in onDestroy() by the object that still holds it.
Game* gInstance = nullptr;

// Seconds the pointer must stay down before it counts as a touch.
constexpr float kTouchDelay = 0.1f;
constexpr int64_t kMaxCatchUp = 86400;  // seconds of construction replayed at most after a restart

nlohmann::json vectorJson(const glm::vec3& v) { return {v.x, v.y, v.z}; }
}  // namespace

// onDestroy() clears these callbacks, so each is tested before the call; blockBuildFinish() does
// the same.
void Game::countBlock() {
  if (increaseBuildCount) increaseBuildCount();
  if (decreaseSkipBuildCount) decreaseSkipBuildCount();
}

void Game::blockBuildFinish(const std::string& tag, const glm::vec3& position) {
  if (onBlockBuildFinish) onBlockBuildFinish(tag, position);
}

void Game::setGoldPopupView(GoldPopupView view) { mGoldPopupView = std::move(view); }

Game* Game::instance() { return gInstance; }

void Game::awake() {
  // Set before the checks below, so instance() also returns this object when start-up fails.
  gInstance = this;
  Time::setVSyncCount(2);
  Time::setTargetFrameRate(30);
  // Without its asset catalogue, or its design data (whose templates the catalogue must name), the game cannot
  // build a world: it stops before touching the save.
  const bool catalogueLoaded = ResourcesTools::catalogueLoaded();
  if (!catalogueLoaded || !Config::getInstance().load()) {
    Log::write("Game: cannot start: ",
               catalogueLoaded ? Config::getInstance().loadError() : ResourcesTools::catalogueError());
    Engine::instance().requestQuit(1);
    // Returning here leaves the callbacks, the world listener and the advert handlers unset.
    setEnabled(false);
    return;
  }
  if (!Language::getInstance().load("en"))
    Log::write("Game: ", Language::getInstance().loadError(), "; missing texts show their id");
  // This callback and the ones below capture this object, so onDestroy() has to clear them before
  // it goes.
  onButtonClick = [this](const std::string& menu, const std::string& name, int32_t index) {
    onButtonClickEvent(menu, name, index);
  };
  increaseBuildCount = [this] { onIncreaseBuildCount(); };
  decreaseSkipBuildCount = [this] { onDecreaseSkipBuildCount(); };
  onBlockBuildFinish = [this](const std::string& tag, const glm::vec3& position) {
    onBlockBuildFinishEvent(tag, position);
  };
  WorldEvents::setListener(&GameWorldEvents::instance());
  // Both advert callbacks are kept as members because update() hands them to AdManager again and
  // again: the finish one every frame, the reward one only after loading and with no menu open.
  mAdFinishCallback = [this](const std::string& type, const std::vector<int32_t>& args, bool isInterstitial) {
    onAdFinishEvent(type, args, isInterstitial);
  };
  mAdRewardCallback = [this](const std::string& type, const std::vector<int32_t>& args, bool isInterstitial) {
    onAdRewardEvent(type, args, isInterstitial);
  };
}

void Game::onDestroy() {
  // If another Game has run awake() since, the callbacks and the listener belong to it, and the
  // end of this older one must not clear them.
  if (gInstance != this) return;
  gInstance = nullptr;
  // The train's root goes with this object.
  Train::getInstance().setTransform(nullptr);
  onButtonClick = nullptr;
  increaseBuildCount = nullptr;
  decreaseSkipBuildCount = nullptr;
  onBlockBuildFinish = nullptr;
  WorldEvents::setListener(nullptr);
}

void Game::onEnable() { Log::write("Game OnEnable"); }

void Game::onDisable() { Log::write("Game OnDisable"); }

// A frame-rate check must not count the long frame that follows a pause or a switch away.
void Game::onApplicationPause(bool paused) {
  Log::write("Game OnApplicationPause ", Log::boolText(paused));
  mFPSTimer = 0.0f;
}

void Game::onApplicationFocus(bool focused) {
  Log::write("Game OnApplicationFocus ", Log::boolText(focused));
  mFPSTimer = 0.0f;
}

// Callers use the result without a null test, so a missing node is replaced by a new empty child
// that bears the path as its name.
GameObject* Game::requireChild(const std::string& path) {
  if (GameObject* found = gameObject()->find(path)) return found;
  Log::write("Game: the scene lacks \"", path, "\" under ", gameObject()->name(), "; an empty one stands in");
  return gameObject()->scene()->createObject(path, gameObject());
}

void Game::findSceneObjects() {
  mFPS = gameObject()->getComponent<ShowFPS>();
  mCameraTargetTransform = requireChild("CameraTarget");
  mRegionTransform = requireChild("Region");
  mTrainTransform = requireChild("Train");
  Train::getInstance().setTransform(mTrainTransform);
  if (GameObject* goldCanvas = gameObject()->find("GoldCanvas")) {
    // Where the coins fly to: the main screen's gold counter.
    if (const GameObject* point = goldCanvas->find("Point"))
      MainMenu::getInstance()->setGoldUpMovePoint(point->position());
    goldCanvas->setActive(false);
  }
  mCanvas = gameObject()->find("Canvas");
  if (mCanvas) wireScreens();
  // Canvas, loading node and fill image are all optional; the code that shows progress tests each
  // pointer, so loading also runs without a display.
  mLoadingTransform = mCanvas ? mCanvas->find("Loading") : nullptr;
  if (!mLoadingTransform) return;
  mLoadingTransform->setActive(false);
  if (const GameObject* text = mLoadingTransform->find("Text"))
    if (Text* label = text->getComponent<Text>()) label->setText(Language::getInstance().getText(112));
  if (const GameObject* fill = mLoadingTransform->find("Fill")) mLoadingFillImage = fill->getComponent<Image>();
}

void Game::wireScreens() {
  AdManager::getInstance()->init(mCanvas);
  ScreenTable::current().wire(mCanvas);
  // A finished site's resource flies to its counter.
  Player::Hooks hooks;
  // None of these hooks captures this object; they fetch their screens when called, so they may
  // outlive it, and onDestroy() leaves them in place.
  hooks.resourcesProduced = [](int32_t resourcesId) { Effect::getInstance()->addResourcesAnimtion(resourcesId); };
  hooks.analyticsEvent = [](std::string_view event) { AdjustManager::getInstance()->send(event); };
  hooks.unlockBuild = [](int32_t buildId, int32_t resourcesId, double gold) {
    UnlockBuildMenu::getInstance()->open(buildId, resourcesId, gold);
  };
  Player::getInstance().setHooks(std::move(hooks));
}

// Has to run before load() in start(): the region list, for one, comes from the save and would be
// emptied again.
void Game::resetRunState() {
  mRegionList.clear();
  mBuildList.clear();
  mSceneIndex = 0;
  Loading = false;
  mOfflineIncome = 0.0;
  mLastBlockGoldTotalPool = 0.0;
  mLastBuildTimer = 0.0;
  // -1 means that no queue position has been counted yet, so position 0 is the next to earn.
  mOfflineIncomeIndex = -1;
  mTempOfflineIncomeIndex = -1;
  mOfflineResources.clear();
  mSpeedUpTimer = 0.0f;
  mTouctTimer = 0.0f;
  mFPSTimer = 0.0f;
  mMainUpgradeTimer = 0.0f;
  mFreeBuildGiftWaiting.reset();
}

void Game::start() {
  // What start-up stores (the day's counters, settings a new player gets) reaches the file in one commit.
  PrefStore::Transaction startUpWrites(PrefStore::instance());
  const std::string today = LocalClock::date();
  // No stored date, or one other than today's, makes this the first start of the day; a further
  // start on the same date sends nothing.
  const auto firstStart = Util::getPref("game_first_star");
  if (!firstStart || *firstStart != today) {
    PrefStore::instance().set("game_first_star", today);
    AdjustManager::getInstance()->game_first_star();
  }

  Player::getInstance().init();
  findSceneObjects();
  resetRunState();
  mTrainTransform->translate(glm::vec3(5.0f, 0.0f, 0.0f));

  const bool restored = load();
  if (restored) restoreWorld();
  // Still unset when there is no save, but also when a save was read and none of its regions could
  // be placed.
  if (!mNewRegionScript) {
    if (restored) Log::write("Game: the saved game shows no region; the chain starts anew");
    startNewWorld();
  }
  // The order matters: computeCatchUp() sets mLastBuildTimer, which computeOfflineIncome() then
  // takes off the head site's build time.
  if (restored) {
    computeCatchUp();
    computeOfflineIncome();
  }
  GiftMenu::getInstance()->reopenSaved();
  assembleTrain();

  // computeCatchUp() has already added the saved count to mSkipBuildCount, so counting starts from
  // 0 and the replay covers those steps as well.
  mBuildCount = 0;
  IsBuilding = false;
  showLoading();
  // Read here because restoreWorld() may have moved the train to the last finished site.
  mCameraTargetTransform->setPosition(mTrainTransform->position());
  mCameraTargetMovePosition = mTrainTransform->position();
  clearRegion();
  applySettings();
}

void Game::startNewWorld() {
  addNewRegion("Region0-1", true);
  const Config::SceneData scene = getSceneData();
  addNewRegion("Region" + std::to_string(scene.regionId) + "-" + std::to_string(scene.regionType), true);
}

void Game::restoreWorld() {
  // The list is taken out first because the loop below fills mRegionList again through
  // setRegionList(), with only those regions that could be placed.
  std::deque<std::string> chain = std::move(mRegionList);
  mRegionList.clear();
  if (!isWholeChain(chain)) {
    // A region that no longer exists would leave the finished site and the next one on the same ground.
    chain = sceneChain();
    Log::write("Game: the saved regions do not form a chain; restoring ", Util::joinList(chain), " instead");
  }
  // The last finished site stands on the older region; the newest stays empty for the next site.
  for (size_t i = 0; i < chain.size(); ++i) {
    if (!addStaticRegion(chain[i])) continue;
    setRegionList(chain[i]);
    // In a chain of two, the first region gets the finished site and the last is skipped.
    // Region0-1 gets none either, nor does any region when the save lists no site.
    if (i + 1 == chain.size() || chain[i] == "Region0-1" || mBuildList.empty()) continue;
    if (const Build* site = addStaticBuild(mBuildList.front())) mTrainTransform->setPosition(site->mBuildPosition);
  }
}

void Game::computeCatchUp() {
  // A start time of 0 means that no site was under construction, so there is nothing to replay.
  if (mBuildStartTime == 0) {
    mSkipBuildCount = 0;
    IsSkipBuild = false;
    return;
  }
  const int64_t now = Util::timestamp();
  int64_t elapsed = Util::secondsBetween(mBuildStartTime, now);
  if (elapsed > kMaxCatchUp) {
    // The start time moves along with the limit, so the time since then still agrees with elapsed:
    // after three days away it becomes now minus 86400.
    mBuildStartTime = now - kMaxCatchUp;
    elapsed = kMaxCatchUp;
  }
  // A clock set back by more than a day replays as one set back by a day: either way the catch-up ends
  // with the first block, and the step count stays within an integer.
  elapsed = std::max(elapsed, -kMaxCatchUp);
  // One step stands for 0.2 seconds of construction, so 60 seconds away make 300 steps.
  const float steps = std::floor(static_cast<float>(elapsed) / 0.2f);
  Log::write("Time Count:", steps, " Build Count:", mBuildCount);
  // With 40 steps done before the save and 300 missed since, 340 are replayed from the start of
  // the site.
  mSkipBuildCount = mBuildCount + static_cast<int64_t>(steps);
  // The head site's build time used before the save, in seconds: 40 steps make 8.
  mLastBuildTimer = static_cast<double>(static_cast<float>(mBuildCount) * 0.2f);
  Log::write("mLastBuildTimer:", mLastBuildTimer);
  IsSkipBuild = true;
}

// Adds up the gold for the build time that queued sites have left. With a build time of 30 and 8
// seconds used, a started head site brings 22 seconds of income and each later one the full 30,
// since the used time is set to 0 from the second position on.
void Game::computeOfflineIncome() {
  Player& player = Player::getInstance();
  // An unanswered offer read with the save has counted its positions already.
  mTempOfflineIncomeIndex = std::max(mTempOfflineIncomeIndex, mOfflineIncomeIndex);
  // Stays -1 unless the site at the head of the queue had started.
  mOfflineBuildId = -1;
  const std::vector<int32_t> queue = player.getBuildQueue();
  for (int32_t j = 0; j < static_cast<int32_t>(queue.size()); ++j) {
    const int32_t entry = queue[static_cast<size_t>(j)];
    // An entry of 0 stands for a free building and takes the kind that getFreeBuildId() gives now.
    const int32_t id = entry == 0 ? player.getFreeBuildId() : entry;
    // Only a head whose site had started was counted then; between two sites the head is still to start.
    if (j == 0 && mBuildStartTime != 0)
      mOfflineBuildId = id;
    else if (j > 0)
      mLastBuildTimer = 0.0;
    // Positions up to the index are already part of an earlier offer. With index 1 and four queued
    // sites, only positions 2 and 3 add income.
    if (j > mTempOfflineIncomeIndex) {
      Log::write("offline income queue:", j, " / ", id);
      mOfflineIncome += Formula::offlineBuildIncome(id, player.getBuildLevel(id), player.mBuildCount, mLastBuildTimer);
      mTempOfflineIncomeIndex = j;
    }
  }
  Log::write("offlineIncome\xEF\xBC\x9A", mOfflineIncome);
}

void Game::assembleTrain() {
  Train& train = Train::getInstance();
  const Player& player = Player::getInstance();
  train.switchLocomotive(player.getLocomotiveId());
  // Cabin 0 is added whatever the player owns; the loop adds nothing when the newest cabin id is
  // 0.
  train.addCabin(0);
  for (int32_t i = 1; i <= player.getNewCabinId(); ++i) train.addCabin(i);
}

void Game::applySettings() { OptionsMenu::getInstance()->applyStoredSettings(); }

void Game::update() {
  AdjustManager::getInstance()->update();
  const float deltaTime = Time::deltaTime();
  if (mMainUpgradeTimer > 0.0f) mMainUpgradeTimer -= deltaTime;
  AdManager& ads = *AdManager::getInstance();
  if (ads.isShowDialog()) hideLayersUnderUpdateDialog();
  ads.onFinish(mAdFinishCallback);
  AudioSourceManager::getInstance()->update();
  // The gift offer of a free building holds the pause while it is up, or while it waits to come up.
  if (BUILD_PAUSE && !GiftMenu::getInstance()->isOpen() && !mFreeBuildGiftWaiting) BUILD_PAUSE = false;
  Train::getInstance().update();
  autoBuild();
  if (Loading) {
    // Until the replayed steps are used up the camera target stays where it is; then it is put
    // straight on its destination.
    if (mSkipBuildCount <= 0) mCameraTargetTransform->setPosition(mCameraTargetMovePosition);
    // isLoading() also moves the bar on, so it must be called exactly once a frame.
    if (!isLoading()) {
      closeLoading();
      IsSkipBuild = false;
    }
    return;
  }
  ScreenTable::current().update();
  ShowSelected::getInstance().update();
  if (isOpenMenu()) {
    // An open menu drops a touch in progress, so after it closes the pointer must be held for the
    // full delay again.
    mTouctTimer = 0.0f;
    PLAYER_TOUCH = false;
  } else {
    ads.onRewarded(mAdRewardCallback);
    // Earnings are computed only at start, and the handlers zero them: the dialog opens once a run.
    if (mOfflineIncome > 0.0) OfflineMenu::getInstance()->open(mOfflineIncome, mOfflineResources);
    // After this frame's reward, so that the gift's own advert cannot take the place of one still due.
    if (mFreeBuildGiftWaiting && !isOpenMenu()) {
      // isOpenMenu() is asked a second time above because the reward or the offline offer may have
      // opened a menu in this same frame.
      openFreeBuildGift(*mFreeBuildGiftWaiting);
      mFreeBuildGiftWaiting.reset();
      forgetSavedFreeBuildGift();
    }
    updateTouch();
  }
  updateSpeedUp();
}

void Game::hideLayersUnderUpdateDialog() {
  if (!mCanvas) return;
  for (const char* layer : {"Other", "Effect", "Drone"})
    if (GameObject* node = mCanvas->find(layer)) node->setActive(false);
}

void Game::updateTouch() {
  // Letting go, or sliding onto a widget, starts the delay over, so short presses do not add up to
  // a touch.
  if (!Input::getMouseButton() || Util::isPointerOverWidget()) {
    mTouctTimer = 0.0f;
    PLAYER_TOUCH = false;
  } else if (!PLAYER_TOUCH) {
    mTouctTimer += Time::deltaTime();
    // At 30 frames a second, about 0.033 seconds each, this takes three to four frames.
    if (mTouctTimer >= kTouchDelay) PLAYER_TOUCH = true;
  }
}

void Game::updateSpeedUp() {
  if (mSpeedUpTimer <= 0.0f) return;
  mSpeedUpTimer -= Time::deltaTime();
  // Runs once, in the frame in which the timer passes zero; later frames leave at the top. Setting
  // it to exactly 0 keeps a negative rest off the display below.
  if (mSpeedUpTimer <= 0.0f) {
    mSpeedUpTimer = 0.0f;
    SPEED_UP = false;
    Effect::getInstance()->showSpeedUp(false);
    MainMenu::getInstance()->closeSpeedUp();
  }
  MainMenu::getInstance()->setSpeedUpTimer(mSpeedUpTimer);
}

bool Game::isOpenMenu() { return ScreenTable::current().isOpenMenu(); }

void Game::showLoading() {
  Loading = true;
  if (mLoadingTransform) mLoadingTransform->setActive(true);
  setLoadingFill(0.0f);
  // The queue length now is the measure for the first half of the bar. With an empty queue it is
  // 0, and isLoading() goes straight to the timed part.
  mMaxLoadingFillAmount = static_cast<int64_t>(Player::getInstance().getBuildQueue().size());
}

// Works in two phases, told apart by mMaxLoadingFillAmount: while it is not 0 the bar follows the
// queue, afterwards it follows the clock. Each call also stores and shows the new fill.
bool Game::isLoading() {
  float fill;
  if (mMaxLoadingFillAmount != 0) {
    // First half: the share of the queued sites that the catch-up has finished.
    const auto queued = static_cast<double>(Player::getInstance().getBuildQueue().size());
    const auto atStart = static_cast<double>(mMaxLoadingFillAmount);
    // With 4 sites queued at the start and 1 left, the fill is (4 - 1) / 4 * 0.5 = 0.375; an
    // emptied queue gives 0.5. The divisor cannot be 0 in this branch.
    fill = static_cast<float>((atStart - queued) / atStart * 0.5);
    // Once the replay has no steps left, the timed phase takes over from the next frame, wherever
    // the bar stands.
    if (mSkipBuildCount <= 0) mMaxLoadingFillAmount = 0;
  } else {
    // The bar gains 1 per second, so from the middle it needs about half a second more.
    fill = mLoadingFill + Time::deltaTime();
  }
  setLoadingFill(fill);
  // Compares the value before clamping. The first phase does not get past 0.5, so only the timed
  // one can end the loading.
  return fill < 1.0f;
}

void Game::setLoadingFill(float fill) {
  mLoadingFill = std::clamp(fill, 0.0f, 1.0f);
  if (mLoadingFillImage) mLoadingFillImage->setFillAmount(mLoadingFill);
}

void Game::closeLoading() {
  Loading = false;
  if (mLoadingTransform) mLoadingTransform->setActive(false);
  Log::write("Close Loading");
  // A save put off during loading is made here, and the flag is cleared first so that it happens
  // once.
  if (mSaveAfterLoading) {
    mSaveAfterLoading = false;
    save();
  }
  MainMenu::getInstance()->play();
}

nlohmann::json Game::dumpState() const {
  nlohmann::json offlineResources = nlohmann::json::array();
  for (const auto& [id, units] : mOfflineResources) offlineResources.push_back({id, units});
  // Also works while pointers are unset: a missing camera target is written as the origin, a
  // missing frame counter as 0 and an absent gift as null.
  return {{"mCameraTargetMovePosition", vectorJson(mCameraTargetMovePosition)},
          {"cameraTarget", vectorJson(mCameraTargetTransform ? mCameraTargetTransform->position() : glm::vec3(0.0f))},
          {"mSceneIndex", mSceneIndex},
          {"mRegionList", mRegionList},
          {"mBuildList", mBuildList},
          {"mBuildStartTime", mBuildStartTime},
          {"mSaveTime", mSaveTime},
          {"mMaxBuildCount", mMaxBuildCount},
          {"mBuildCount", mBuildCount},
          {"mSkipBuildCount", mSkipBuildCount},
          {"mBlockGold", mBlockGold},
          {"mBlockGoldTotalPool", mBlockGoldTotalPool},
          {"mLastBlockGoldTotalPool", mLastBlockGoldTotalPool},
          {"mLastBuildTimer", mLastBuildTimer},
          {"mMaxLoadingFillAmount", mMaxLoadingFillAmount},
          {"loadingFill", mLoadingFill},
          {"mNewBuildName", mNewBuildName},
          {"mNewRegionName", mNewRegionName},
          {"mOfflineIncome", mOfflineIncome},
          {"mOfflineIncomeIndex", mOfflineIncomeIndex},
          {"mTempOfflineIncomeIndex", mTempOfflineIncomeIndex},
          {"mOfflineBuildId", mOfflineBuildId},
          {"mOfflineResources", offlineResources},
          {"mSpeedUpTimer", mSpeedUpTimer},
          {"mTouctTimer", mTouctTimer},
          {"mFPSTimer", mFPSTimer},
          {"fps", mFPS ? mFPS->getFPS() : 0},
          {"mMainUpgradeTimer", mMainUpgradeTimer},
          {"building", mBuildScript != nullptr},
          {"freeBuildGiftWaiting", mFreeBuildGiftWaiting ? nlohmann::json(*mFreeBuildGiftWaiting) : nlohmann::json()},
          {"IsSkipBuild", IsSkipBuild},
          {"Loading", Loading},
          {"IsBuilding", IsBuilding},
          {"BUILD_PAUSE", BUILD_PAUSE},
          {"SPEED_UP", SPEED_UP},
          {"PLAYER_TOUCH", PLAYER_TOUCH},
          {"VIBRATE", VIBRATE},
          {"BUILD_VIBRATE", BUILD_VIBRATE}};
}
