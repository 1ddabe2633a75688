/*
 * Runs a site's construction as a state machine stepped from update. init places the site,
 * attaches its scripts and fills the queues; update waits for the camera, then passes frame time
 * to build, which picks the step for mStatus. While clearing, mBuildPosition is the shared front:
 * clearObstacleItem moves it, and ground filling is held behind it. place must succeed before
 * buildQueues, which needs the groups it found and the site's final position. initStatic instead
 * drains both queues in one call.
 */
#include "world/Build.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Animation.h"
#include "world/Attach.h"
#include "world/BuildUtil.h"
#include "world/CameraFlow.h"
#include "world/ChildExtent.h"
#include "world/DropScript.h"
#include "world/OtherScript.h"
#include "world/MaterialGlinting.h"
#include "world/Region.h"
#include "world/ShowSelected.h"
#include "world/StationScript.h"
#include "world/WorldEffects.h"
#include "world/WorldEvents.h"

namespace {
// Together these let one catchUp call replay at most 100 × 0.2 = 20 s of building.
constexpr int kCatchUpSteps = 100;
constexpr float kCatchUpStep = 0.2f;
constexpr float kStationTrainSpeed = 5.0f;

// BlockQueue answers with the zero vector when nothing is left, so a zero position is read as "no
// next block".
bool isZero(const glm::vec3& v) { return Util::positionsEqual(v, glm::vec3(0.0f)); }

void appendChildren(const GameObject* group, std::vector<GameObject*>& list) {
  if (!group) return;
  for (const auto& child : group->children()) list.push_back(child.get());
}
}  // namespace

bool Build::place(GameObject* regionTransform, GameObject* trainTransform, GameObject* cameraTargetTransform) {
  GameObject& site = *gameObject();
  // Back to the origin first, so that the left offset used below is not shifted by an earlier
  // position.
  site.setPosition(glm::vec3(0.0f));
  // Stored before the checks because giveUp reads the train's position after a failed placement.
  mTrainTransform = trainTransform;
  mCameraTargetTransform = cameraTargetTransform;
  mTracksTransform = site.find("Other/Tracks");
  mOtherTransform = site.find("Other/Other");
  mStationTransform = site.find("Station");
  Region* region = regionTransform ? regionTransform->getComponent<Region>() : nullptr;
  // The callers use the region, station and tracks without checking again, so all three are
  // required here. "Other/Other" may be missing, since appendChildren accepts null.
  if (!mTracksTransform || !mStationTransform || !region) {
    Log::write("Build: site ", site.name(), " lacks ", !region ? "its region" : !mStationTransform ? "\"Station\"" : "\"Other/Tracks\"",
               "; it is left unbuilt");
    return false;
  }
  // Aligns the leftmost track with the region's left edge: an edge at 30 and an offset of -12 put
  // the site at 42, and the track at 30.
  site.setPosition(glm::vec3(region->getLeft() + std::abs(getLeftOffset()), 0.0f, 0.0f));
  return true;
}

void Build::buildQueues(GameObject* regionTransform) {
  std::vector<GameObject*> footprint;
  appendChildren(mTracksTransform, footprint);
  mStartPoint = glm::vec3(ChildExtent::smallestX(mTracksTransform), 0.0f, 0.0f);
  appendChildren(mOtherTransform, footprint);
  appendChildren(mStationTransform->find("Layer1"), footprint);
  // The clear queue has to be initialised first, because the fill queue is built from its points.
  mClearQueue.init(footprint, regionTransform->find("Obstacle"));
  mFillQueue.init(mClearQueue.getPoints(), regionTransform->find("Ground"), regionTransform->find("water"));
}

void Build::giveUp() {
  // Reporting finished keeps code that waits on isFinish from being held up by a site that was
  // never built.
  mStatus = kFinished;
  mRun = false;
  mBuildPosition = mTrainTransform ? mTrainTransform->position() : glm::vec3(0.0f);
}

void Build::init(GameObject* regionTransform, GameObject* trainTransform, GameObject* cameraTargetTransform) {
  if (!place(regionTransform, trainTransform, cameraTargetTransform)) return giveUp();
  Log::write("Init Build StationScript");
  mStationScript = attachComponent<StationScript>(*mStationTransform);
  mStationScript->init();
  mTrainPosition = glm::vec3(mStationScript->trainPositionX(), 0.0f, 0.0f);
  Log::write("Init Build OtherScript");
  mOtherScript = attachComponent<OtherScript>(*mTracksTransform->parent());
  mOtherScript->init();
  buildQueues(regionTransform);
  // The outline of the cells to be worked.
  if (!GameFlags::Loading) ShowSelected::getInstance().createSelected(mClearQueue.getPoints());
  // The clip players stay off while the station is raised; waitBonus switches them on.
  stationAnimatorEnabled(false);
  mOtherTimer = 0.0f;
  mStatus = kWaiting;
  mTimer = 0.0f;
  mRun = true;
}

void Build::initStatic(GameObject* regionTransform, GameObject* trainTransform, GameObject* cameraTargetTransform) {
  if (!place(regionTransform, trainTransform, cameraTargetTransform)) {
    mStatus = kRestored;
    return;
  }
  Log::write("InitStatic Build StationScript");
  mStationScript = attachComponent<StationScript>(*mStationTransform);
  mStationScript->setFinish(true);
  mTrainPosition = glm::vec3(mStationScript->trainPositionX(), 0.0f, 0.0f);
  mBuildPosition = mTrainPosition;
  buildQueues(regionTransform);
  Scene& scene = *gameObject()->scene();
  while (GameObject* obstacle = mClearQueue.next()) scene.destroy(obstacle);
  while (GameObject* ground = mFillQueue.next()) {
    // These blocks were paid for when the site was first built; landing again must not pay a share of
    // whichever site runs now.
    ground->getComponent<DropScript>()->closeCallback(true);
    ground->setActive(true);
  }
  mStatus = kRestored;
  // update may run for a restored site, but build has no case for kRestored, so nothing advances.
  mRun = true;
}

int Build::count() const {
  const int station = mStationScript ? mStationScript->count() : 0;
  const int other = mOtherScript ? mOtherScript->count() : 0;
  Log::write("Build Count mClearQueue:", mClearQueue.count(), " mFillQueue:", mFillQueue.count(),
             " mStationScript:", station, " mOtherScript:", other);
  // Track blocks appear in the log but not in the sum. With 40 obstacles, 30 fill cells, 200
  // station blocks and the default bonus of 100 the result is 370.
  return mClearQueue.count() + mFillQueue.count() + station + mGoldCount;
}

float Build::getLeftOffset() const { return ChildExtent::smallestX(mTracksTransform); }

void Build::stationAnimatorEnabled(bool enabled) {
  if (!mStationTransform) return;
  for (const auto& child : mStationTransform->children())
    if (Animation* player = child->getComponent<Animation>()) player->setEnabled(enabled);
}

float Build::tickInterval() const {
  return BuildUtil::getInstance().getDropInterval("", GameFlags::PLAYER_TOUCH, GameFlags::SPEED_UP);
}

float Build::completionWait() const {
  // Gives 2 s normally, 1 s with either flag and 0.5 s with both; it is applied once before the
  // bonus and once after.
  const float wait = GameFlags::SPEED_UP ? 1.0f : 2.0f;
  return GameFlags::PLAYER_TOUCH ? wait / 2.0f : wait;
}

void Build::build(float deltaTime) {
  switch (mStatus) {
    case kClearing:
      buildClearing(deltaTime);
      break;
    case kStation:
      buildStation(deltaTime);
      break;
    case kBeforeBonus:
      waitBonus(deltaTime);
      break;
    case kAfterBonus:
      waitFinish(deltaTime);
      break;
    default:
      break;
  }
}

void Build::buildClearing(float deltaTime) {
  const float interval = tickInterval();
  mTimer += deltaTime;
  // Runs as many whole ticks as the elapsed time holds and carries the rest over: 0.5 s at an
  // interval of 0.2 s gives two ticks and leaves 0.1 s. The interval must be above zero or the
  // loop would not end.
  while (mTimer >= interval) {
    mTimer -= interval;
    if (!mClearObstacleFinish) mClearObstacleFinish = clearObstacle();
    // Takes the flag just updated, so filling is released in the same tick that finishes the
    // clearing.
    if (!mFillGroundFinish) mFillGroundFinish = fillGround(mClearObstacleFinish);
  }
  mOtherTimer += deltaTime;
  while (mOtherTimer >= interval) {
    mOtherTimer -= interval;
    mOtherScript->build();
  }
  // Once clearing is done mBuildPosition no longer advances in this phase, so -1 is passed in
  // place of a front that has stopped.
  mOtherScript->setPositionX(mClearObstacleFinish ? -1.0f : mBuildPosition.x);

  // The train eases forward behind the track laying, never backwards and never past its stop.
  const glm::vec3 train = mTrainTransform->position();
  // The step is the remaining gap times deltaTime, so the train slows as it closes in: a gap of 4
  // at 0.05 s moves it 0.2.
  const float targetX = std::min(mOtherScript->buildPosition().x, mTrainPosition.x);
  if (targetX > train.x)
    mTrainTransform->setPosition(
        Util::moveTowards(train, glm::vec3(targetX, train.y, train.z), std::abs(targetX - train.x) * deltaTime));

  // All three fronts must be done before the station starts, as they finish independently.
  if (mOtherScript->isFinish() && mClearObstacleFinish && mFillGroundFinish) {
    mStatus = kStation;
    mStationScript->active();
    CameraFlow::setStatus(2);
    mTimer = 0.0f;
    const GameObject* bottom = mStationTransform->find("Layer1");
    if (!GameFlags::Loading && bottom) ShowSelected::getInstance().createSelected(ShowSelected::transform2Points(*bottom));
  }
}

void Build::buildStation(float deltaTime) {
  // Checked before building, so the end is noticed on the step after the last block.
  if (mStationScript->isFinish()) {
    mStatus = kBeforeBonus;
    mTimer = 0.0f;
    return;
  }
  const float interval = tickInterval();
  mTimer += deltaTime;
  while (mTimer >= interval) {
    mTimer -= interval;
    mStationScript->build();
  }
  // Unlike the easing while clearing, this is a constant speed, and moveTowards stops at the
  // target.
  mTrainTransform->setPosition(
      Util::moveTowards(mTrainTransform->position(), mTrainPosition, kStationTrainSpeed * deltaTime));
  mBuildPosition = mStationScript->getCenterPoint();
  CameraFlow::setStationDistance(mStationScript->area() / 10);
}

void Build::waitBonus(float deltaTime) {
  mTimer += deltaTime;
  if (mTimer < completionWait()) return;
  stationAnimatorEnabled(true);
  mStationTransform->addComponent<MaterialGlinting>();
  // Leaving kBeforeBonus here is what makes the bonus below pay out only once.
  mStatus = kAfterBonus;
  mTimer = 0.0f;
  AudioSourceManager::getInstance()->playSound("build_over");
  BuildUtil::handheldVibrate();
  const glm::vec3 centre = mStationScript->getCenterPoint();
  // One event for each unit of mGoldCount, the same number that count() adds; siteFinished follows
  // when all have been sent.
  for (int i = 0; i < mGoldCount; ++i) WorldEvents::listener().blockBuildFinish("buildFinish", centre);
  WorldEvents::listener().siteFinished();
}

void Build::waitFinish(float deltaTime) {
  mTimer += deltaTime;
  if (mTimer < completionWait()) return;
  mBuildPosition = mTrainTransform->position();
  mStatus = kFinished;
  mRun = false;
}

// True means the queue is exhausted, not that something was cleared; an item held back by the
// tracks also gives false and is tried again next tick.
bool Build::clearObstacle() {
  const int count = BuildUtil::getInstance().getDropCount("Obstacle", false, GameFlags::SPEED_UP);
  for (int i = 0; i < count; ++i)
    if (clearObstacleItem()) return true;
  return false;
}

bool Build::clearObstacleItem() {
  // Clearing runs at most 3 units ahead of the track laying.
  const glm::vec3 nextTrack = mOtherScript->nextPosition();
  // Tested before next(), which would consume the block. With the last cleared obstacle at x 10, a
  // next track at 6 holds the clearing, while one at 7 lets it go on; with no track left there is
  // no limit.
  if (!isZero(nextTrack) && nextTrack.x < mBuildPosition.x - 3.0f) return false;
  GameObject* obstacle = mClearQueue.next();
  if (!obstacle) return true;
  WorldEvents::listener().countBlock();
  const glm::vec3 p = obstacle->position();
  // Moves the front that fillGroundItem compares against; y is dropped so that it stays at ground
  // level.
  mBuildPosition = glm::vec3(p.x, 0.0f, p.z);
  WorldEvents::listener().blockBuildFinish("clearObstacleItem", p);
  // The obstacle's tag names its smash sound and effect.
  if (!GameFlags::Loading) {
    AudioSourceManager::getInstance()->playSound(obstacle->tag());
    spawnTaggedEffect(obstacle->tag(), p);
  }
  BuildUtil::vibrate();
  gameObject()->scene()->destroy(obstacle);
  return false;
}

bool Build::fillGround(bool clearObstacleFinish) {
  // Uses the same arguments as clearObstacle, so both fronts work from the same kind of allowance
  // per tick.
  const int count = BuildUtil::getInstance().getDropCount("Obstacle", false, GameFlags::SPEED_UP);
  for (int i = 0; i < count; ++i)
    if (fillGroundItem(clearObstacleFinish)) return true;
  return false;
}

bool Build::fillGroundItem(bool clearObstacleFinish) {
  // Filling stays behind the clearing front.
  const glm::vec3 next = mFillQueue.nextPosition();
  // The comparison is strict: with the front at x 10, a cell at 9 is filled and one at 10 waits.
  // Once clearing is finished the rest is filled without this limit.
  if (!clearObstacleFinish && !isZero(next) && next.x >= mBuildPosition.x) return false;
  GameObject* ground = mFillQueue.next();
  if (!ground) return true;
  WorldEvents::listener().countBlock();
  // No gold event is sent here; payment comes when the activated block lands, which is why
  // initStatic closes that callback.
  ground->setActive(true);
  return false;
}

void Build::catchUp() {
  // Stops where the catch-up's allowance runs out, so the time away is replayed and not more.
  for (int i = 0; i < kCatchUpSteps && mStatus != kFinished && GameFlags::IsSkipBuild; ++i) build(kCatchUpStep);
  const glm::vec3 train = mTrainTransform->position();
  // Before its first track block the layer has no position to put the train at.
  if (mStatus == kClearing && !isZero(mOtherScript->buildPosition())) {
    const glm::vec3 at(mOtherScript->buildPosition().x, train.y, train.z);
    mTrainTransform->setPosition(at);
    mCameraTargetTransform->setPosition(at);
  } else if (mStatus == kStation || mStatus == kFinished) {
    mTrainTransform->setPosition(mTrainPosition);
    mCameraTargetTransform->setPosition(mTrainPosition);
  }
}

void Build::update() {
  if (!mRun) return;
  if (GameFlags::IsSkipBuild) {
    // Skipping does not wait for the camera. This update only opens the clearing phase, and
    // catchUp starts with the next one.
    if (mStatus == kWaiting) {
      mStatus = kClearing;
      mOtherScript->active();
    } else {
      catchUp();
    }
  }
  if (mStatus == kWaiting) {
    const glm::vec3 d = glm::abs(mCameraTargetTransform->position() - mStartPoint);
    // The camera target must be within 1 unit of the start point on each axis, unless CameraFlow
    // reports status 4.
    if ((d.x <= 1.0f && d.y <= 1.0f && d.z <= 1.0f) || CameraFlow::getStatus() == 4) {
      mStatus = kClearing;
      mOtherScript->active();
    } else {
      // Held at their starting values while waiting, so no time builds up and buildPosition()
      // reports the site's left end.
      mTimer = 0.0f;
      mOtherTimer = 0.0f;
      mBuildPosition = mStartPoint;
    }
  } else if (!GameFlags::BUILD_PAUSE) {
    build(Time::deltaTime());
  }
}

// The clear and fill queue figures are totals that do not shrink as blocks are handed out; a
// script that was not attached reads as 0.
nlohmann::json Build::dumpState() const {
  auto vector = [](const glm::vec3& v) { return nlohmann::json{v.x, v.y, v.z}; };
  return {{"mStatus", mStatus},
          {"mBuildPosition", vector(mBuildPosition)},
          {"mTrainPosition", vector(mTrainPosition)},
          {"mStartPoint", vector(mStartPoint)},
          {"mTimer", mTimer},
          {"mOtherTimer", mOtherTimer},
          {"mRun", mRun},
          {"mClearObstacleFinish", mClearObstacleFinish},
          {"mFillGroundFinish", mFillGroundFinish},
          {"mGoldCount", mGoldCount},
          {"clearQueue", mClearQueue.count()},
          {"fillQueue", mFillQueue.count()},
          {"stationQueue", mStationScript ? mStationScript->count() : 0},
          {"trackQueue", mOtherScript ? mOtherScript->count() : 0}};
}
