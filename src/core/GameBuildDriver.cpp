#include <algorithm>
#include <cmath>
#include <string>

#include "core/AudioSourceManager.h"
#include "core/Formula.h"
#include "core/Game.h"
#include "core/Player.h"
#include "core/ShowFPS.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "offers/AdjustManager.h"
#include "offers/GameHelp.h"
#include "offers/GiftMenu.h"
#include "offers/OfflineMenu.h"
#include "screens/BuildMenu.h"
#include "screens/MainMenu.h"
#include "screens/UpgradeMenu.h"
#include "world/Attach.h"
#include "world/Build.h"
#include "world/BuildUtil.h"
#include "world/CameraFlow.h"
#include "world/Train.h"

namespace {
constexpr float kIdleCameraSpeed = 20.0f;
constexpr float kFrameRateCheckAfter = 3.0f;
constexpr int32_t kSlowFrameRate = 15;

bool isZero(const glm::vec3& v) { return Util::positionsEqual(v, glm::vec3(0.0f)); }
}  // namespace

void Game::autoBuild() {
  if (!mBuildScript) {
    const glm::vec3 target = mCameraTargetTransform->position();
    if (!Util::positionsEqual(mCameraTargetMovePosition, target))
      mCameraTargetTransform->setPosition(
          Util::moveTowards(target, mCameraTargetMovePosition, kIdleCameraSpeed * Time::deltaTime()));
    const std::vector<int32_t> queue = Player::getInstance().getBuildQueue();
    if (queue.empty()) {
      // Nothing is left to catch up; this also ends the queue phase of the loading bar.
      if (mSkipBuildCount > 0) mSkipBuildCount = 0;
      return;
    }
    startNextSite(queue.front());
  } else if (mBuildScript->isFinish()) {
    finishSite();
  } else {
    followSite();
  }
}

void Game::startNextSite(int32_t id) {
  Player& player = Player::getInstance();
  Log::write("queue start");
  clearRegion();
  if (mBuildStartTime == 0) mBuildStartTime = Util::timestamp();
  mBuildCount = 0;
  mNewBuildName = "Build" + std::to_string(id) + "-" + std::to_string(getSceneData().buildType);
  const Config::SceneData next = getNextSceneData();
  mNewRegionName = "Region" + std::to_string(next.regionId) + "-" + std::to_string(next.regionType);
  addBuild(mNewBuildName, false);
  addNewRegion(mNewRegionName, false);
  mMaxBuildCount = mBuildScript->count();
  if (id == 0) id = player.getFreeBuildId();
  mBlockGold = Formula::buildProducesGold(id, player.getBuildLevel(id), player.mBuildCount) /
               static_cast<double>(mMaxBuildCount);
  Log::write(mBlockGold, " * ", mMaxBuildCount, " = ",
             Util::formatNumber(mBlockGold * static_cast<double>(mMaxBuildCount), HASHTAG));
  // The site under construction at shutdown was counted when it first started.
  if (Loading && id == mOfflineBuildId)
    mOfflineBuildId = -1;
  else
    player.buildStart(id);
  save();
  // The interrupted site is rebuilt from its first block and pays again: take back what it paid, once.
  mBlockGoldTotalPool = 0.0;
  if (mLastBlockGoldTotalPool > 0.0) {
    // No site pays more than its whole gold, and gold the player has spent since (an upgrade) is gone:
    // never take back more than either, nor below zero.
    const double siteGold = mBlockGold * static_cast<double>(mMaxBuildCount);
    player.incGold(-std::min({mLastBlockGoldTotalPool, siteGold, player.mGold}));
    mLastBlockGoldTotalPool = 0.0;
  }
  IsBuilding = true;
  if (CameraFlow::getStatus() == -1 || CameraFlow::getStatus() == 0) CameraFlow::setStatus(1);
  MainMenu::getInstance()->flushMainMenu();
  if (BuildMenu::getInstance()->isOpen()) BuildMenu::getInstance()->flush();
  BuildUtil::getInstance().clearCount(mBlockGold);
  AudioSourceManager::getInstance()->playSound("train_whistle");
  if (player.mBuildCount > 3) GameHelp::getInstance()->showHelp(3);
  mFPSTimer = 0.0f;
}

void Game::addBuild(const std::string& name, bool addToList) {
  Log::write("addBuild:", name);
  GameObject* site = createFromTemplate(name);
  if (!site) {
    // An empty stand-in finishes at once, so the queue moves on.
    Log::write("Game: no site template \"", name, "\"; the site is left unbuilt");
    site = gameObject()->scene()->createObject(name, mRegionTransform);
  }
  Build* build = attachComponent<Build>(*site);
  build->init(mNewRegionTransform, mTrainTransform, mCameraTargetTransform);
  mBuildScript = build;
  Log::write("addBuild:", name);
  if (addToList) setBuildList(name);
}

void Game::addOfflineResources(int32_t resourcesId, int32_t quantity) {
  auto entry = std::find_if(mOfflineResources.begin(), mOfflineResources.end(),
                            [resourcesId](const auto& pair) { return pair.first == resourcesId; });
  if (entry == mOfflineResources.end()) entry = mOfflineResources.insert(entry, {resourcesId, 0});
  entry->second += quantity;
}

void Game::finishSite() {
  Player& player = Player::getInstance();
  AdjustManager::getInstance()->sendBuildMilestones(player.mBuildCount);
  IsBuilding = false;
  // The queue is about to lose its head, so the paid positions shift.
  if (mOfflineIncomeIndex >= 0) --mOfflineIncomeIndex;
  if (mTempOfflineIncomeIndex >= 0) --mTempOfflineIncomeIndex;
  setSceneToNext();
  setBuildList(mNewBuildName);
  setRegionList(mNewRegionName);
  clearRegion();
  const std::vector<int32_t> queue = player.getBuildQueue();
  if (!queue.empty()) {
    const int32_t id = queue.front();
    // Resources of sites finished during the catch-up are offered once more by the offline dialog.
    if (id != 0 && Loading) {
      const Config::BuildLevelData& level = Config::getInstance().getBuildLevel(id, player.getBuildLevel(id));
      addOfflineResources(level.producesResourcesId, level.producesResourcesQuantity);
    }
    player.buildFinish(id);
    // The completion panel: the bonus rate before and after this site.
    const int32_t sites = player.mBuildCount;
    MainMenu::getInstance()->setBuildBonusRate(
        true, sites, id, static_cast<float>(Formula::buildBonusRate(sites - 1)),
        static_cast<float>(Formula::buildBonusRate(sites)),
        static_cast<float>(static_cast<double>(sites) / (sites + 33) * 100.0));
    if (player.mBuildCount > 5) GameHelp::getInstance()->showHelp(4);
    if (id == 0) {
      const double gift = Formula::freeBuildGift(player.mBuildCount);
      // Over the offline earnings the offer would hide that dialog, and its reward could be lost to that
      // dialog's advert: it waits for the first frame with no dialog open. (A lesson hides behind it.)
      // Construction stands still meanwhile, as under the offer; a gift restored with the save and not yet
      // opened takes the next one's gold with its own.
      if (!Loading && OfflineMenu::getInstance()->isOpen()) {
        BUILD_PAUSE = true;
        mFreeBuildGiftWaiting = mFreeBuildGiftWaiting.value_or(0.0) + gift;
      } else {
        openFreeBuildGift(gift);
      }
    }
  }
  mCameraTargetMovePosition = mBuildScript->mBuildPosition;
  mBuildScript = nullptr;
  MainMenu::getInstance()->flushMainMenu();
  MainMenu::getInstance()->flushBuildingQueue(MainMenu::kQueueSlots);
  if (BuildMenu::getInstance()->isOpen()) BuildMenu::getInstance()->flush();
  mBuildStartTime = 0;
  mBuildCount = 0;
  mBlockGold = 0.0;
  mBlockGoldTotalPool = 0.0;
  Train& train = Train::getInstance();
  train.switchLocomotive(player.getLocomotiveId());
  train.addCabin(player.getNewCabinId());
  save();
  if (queue.size() <= 1) CameraFlow::setStatus(-1);
}

void Game::openFreeBuildGift(double gold) {
  if (!Loading) BUILD_PAUSE = true;
  // The first free building's gift is the lesson's, and free; later ones are a video offer.
  if (!GameHelp::getInstance()->showHelp(5)) GiftMenu::getInstance()->open("FreeBuild", gold, false);
}

void Game::followSite() {
  checkFrameRate();
  // A waiting site starts once the target is at its start point, which may be the origin itself; later
  // a zero work position means there is none.
  const bool waiting = mBuildScript->getStatus() == Build::kWaiting;
  const glm::vec3 work = waiting ? mBuildScript->mStartPoint : mBuildScript->mBuildPosition;
  if (!waiting && isZero(work)) return;
  mCameraTargetMovePosition = work;
  const glm::vec3 target = mCameraTargetTransform->position();
  // The target closes on the work position at a speed proportional to the gap, at least 1 unit per second.
  const float gap = std::max(std::abs(work.x - target.x), std::abs(work.z - target.z));
  float speed = std::max(gap, 1.0f);
  if (SPEED_UP)
    speed *= 1.5f;
  else if (PLAYER_TOUCH)
    speed *= 2.0f;
  mCameraTargetTransform->setPosition(Util::moveTowards(target, mCameraTargetMovePosition, speed * Time::deltaTime()));
}

void Game::checkFrameRate() {
  if (Loading || !BUILD_VIBRATE) return;
  if (mFPSTimer < kFrameRateCheckAfter) mFPSTimer += Time::deltaTime();
  if (mFPSTimer >= kFrameRateCheckAfter && mFPS && mFPS->getFPS() <= kSlowFrameRate) {
    PrefStore::instance().set("BuildVibrateOn", "false");
    BUILD_VIBRATE = false;
  }
}

Config::SceneData Game::getSceneData() const { return Config::getInstance().getScene(mSceneIndex); }

int32_t Game::getNextSceneIndex() const {
  const int32_t next = mSceneIndex + 1;
  return next < Config::getInstance().getSceneCount() ? next : 0;
}

Config::SceneData Game::getNextSceneData() const { return Config::getInstance().getScene(getNextSceneIndex()); }

void Game::setSceneToNext() { mSceneIndex = getNextSceneIndex(); }

void Game::onIncreaseBuildCount() { ++mBuildCount; }

void Game::onDecreaseSkipBuildCount() {
  if (!IsSkipBuild) return;
  --mSkipBuildCount;
  if (mSkipBuildCount <= 0) IsSkipBuild = false;
}

void Game::onBlockBuildFinishEvent(const std::string& tag, const glm::vec3& position) {
  mBlockGoldTotalPool += mBlockGold;
  Player::getInstance().incGold(mBlockGold);
  MainMenu::getInstance()->setGold(Player::getInstance().mGold);
  if (Loading || !mBuildScript) return;
  if (const auto popup = goldPopupFor(tag, position); popup && mGoldPopupView) mGoldPopupView(*popup);
  MainMenu::getInstance()->flushUpgrade();
  if (UpgradeMenu::getInstance()->isOpen()) UpgradeMenu::getInstance()->flush();
}

std::optional<Game::GoldPopup> Game::goldPopupFor(const std::string& tag, const glm::vec3& position) {
  if (tag == "buildFinish") {
    const int32_t a = Util::random(-50, 50);
    const int32_t b = Util::random(-30, 30);
    return GoldPopup{std::nullopt, position,
                     glm::vec3(position.x + static_cast<float>(a) / 10.0f, position.y,
                               position.z + static_cast<float>(b) / 10.0f)};
  }
  BuildUtil& util = BuildUtil::getInstance();
  const double gold = mBuildScript && mBuildScript->getStatus() == Build::kClearing
                          ? util.obstacleCount(PLAYER_TOUCH, SPEED_UP)
                          : util.stationCount(PLAYER_TOUCH, SPEED_UP);
  if (gold == 0.0) return std::nullopt;
  return GoldPopup{Util::formatNumber(gold, HASHTAG), position, position - glm::vec3(0.5f, 0.0f, 0.5f)};
}
