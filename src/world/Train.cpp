/*
 * Keeps a locomotive and its cabins as children of a moving root object. setTransform chooses the
 * root, switchLocomotive replaces the engine at once, and addCabin only queues an id. update moves
 * the existing cabins back to free the place behind the locomotive, then creates the cabin at the
 * front of the queue there.
 */
#include "world/Train.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/GameFlags.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
constexpr float kLocomotiveBehindRoot = 3.0f;
constexpr float kCabinGap = 1.1f;
constexpr float kNewestCabinBehind = 1.0f;
constexpr float kCabinSpeed = 1.0f;

// A train part at x along the root's frame, at world height and depth 0.
GameObject* createPart(const std::string& key, GameObject& root, float x) {
  Template part = ResourcesTools::getPrefab(key);
  if (!part) return nullptr;
  GameObject* object = root.scene()->instantiate(*part, &root);
  const glm::vec3 rootPosition = root.position();
  object->setLocalPosition(glm::vec3(x, -rootPosition.y, -rootPosition.z));
  return object;
}
}  // namespace

Train& Train::getInstance() {
  static Train instance;
  return instance;
}

void Train::reset() { *this = Train(); }

void Train::setTransform(GameObject* transform) {
  // A new root forgets parts, queue and last ids, so the same ids can be requested again; setting
  // the same root again keeps them all. The old parts are not destroyed here.
  if (transform != mTransform.get()) {
    mLocomotive = nullptr;
    mCabinList.clear();
    mQueue.clear();
    mLastLocomotiveId = -1;
    mLastCabinId = -1;
  }
  mTransform = transform;
  mInit = transform != nullptr;
}

float Train::locomotiveX() const {
  return mLocomotive ? mLocomotive->localPosition().x : -kLocomotiveBehindRoot;
}

void Train::switchLocomotive(int id) {
  // Without a root the id is not remembered, so the same request works once a root has been set.
  if (id == mLastLocomotiveId || !mInit) return;
  if (mLocomotive) mTransform->scene()->destroy(mLocomotive);
  mLocomotive = createPart("Locomotive" + std::to_string(id), *mTransform, -kLocomotiveBehindRoot);
  mLastLocomotiveId = id;
}

void Train::addCabin(int id) {
  // Only a repeat of the latest id is dropped: 1, 1, 2, 1 queues 1, 2, 1. No root is needed yet,
  // but setting a different one later clears the queue.
  if (id == mLastCabinId) return;
  mQueue.push_back(id);
  mLastCabinId = id;
}

void Train::_addCabin(int id) {
  if (GameObject* cabin = createPart("Cabin" + std::to_string(id), *mTransform, locomotiveX() - kNewestCabinBehind))
    mCabinList.push_back(cabin);
}

void Train::update() {
  // Cabins are moved only while an id is waiting; with an empty queue they simply travel along as
  // children of the root.
  if (!mInit || mQueue.empty()) return;
  mMove = false;
  const size_t n = mCabinList.size();
  // Worked in the root's frame (the root only ever moves along the tracks): far down the line world
  // coordinates lose the precision that "at its goal" needs.
  const glm::vec3 root = mTransform->position();
  const float front = locomotiveX();
  for (size_t i = 0; i < n; ++i) {
    GameObject& cabin = *mCabinList[i];
    // The list runs from oldest to newest, and the newest stands nearest to the locomotive. With
    // the front at -3 and two cabins, the goals are -6.2 and -5.1, which leaves -4 free for the
    // new cabin.
    const glm::vec3 goal(front - (static_cast<float>(n - i) * kCabinGap + kNewestCabinBehind), -root.y, -root.z);
    if (Util::positionsEqual(cabin.localPosition(), goal)) continue;
    // While loading, cabins jump to their goals and mMove stays false, so the queued cabin is
    // added in this same call.
    if (GameFlags::Loading) {
      cabin.setLocalPosition(goal);
    } else {
      mMove = true;
      // At 1 unit per second, opening a gap of 1.1 takes about 1.1 seconds.
      cabin.setLocalPosition(Util::moveTowards(cabin.localPosition(), goal, kCabinSpeed * Time::deltaTime()));
    }
  }
  // Reached at once when there are no cabins yet. A cabin that arrives during this call has
  // already set mMove, so the new one waits for the next update. One id is taken per call.
  if (!mMove) {
    const int id = mQueue.front();
    mQueue.pop_front();
    _addCabin(id);
  }
}

nlohmann::json Train::dumpState() const {
  // Where the parts stand along the tracks, in world x.
  const float rootX = mTransform ? mTransform->position().x : 0.0f;
  nlohmann::json cabins = nlohmann::json::array();
  // Empty handles are left out of this array, while the "cabins" number below counts them too.
  for (const Handle<GameObject>& cabin : mCabinList)
    if (cabin) cabins.push_back({{"name", cabin->name()}, {"x", cabin->position().x}});
  nlohmann::json locomotive;
  if (mLocomotive) locomotive = {{"name", mLocomotive->name()}, {"x", mLocomotive->position().x}};
  return {{"mLastLocomotiveId", mLastLocomotiveId},
          {"mLastCabinId", mLastCabinId},
          {"mInit", mInit},
          {"mMove", mMove},
          {"mQueue", mQueue},
          {"mLocomotive", locomotive},
          {"mCabinList", cabins},
          {"cabins", mCabinList.size()},
          {"queued", mQueue.size()},
          {"rootX", rootX}};
}
