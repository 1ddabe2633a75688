#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "world/GroundFillQueue.h"
#include "world/ObstacleClearQueue.h"

class GameObject;
class OtherScript;
class StationScript;

// One building site: turns its patch of region into the finished station with tracks in timed ticks.
// Status 0 waits for the camera, 1 clears obstacles, fills holes and lays tracks as three coupled fronts,
// 2 raises the station, 3 and 4 are the waits around the completion bonus, 5 is finished; 8 is a finished
// site restored at start-up.
class Build : public ComponentOf<Build> {
 public:
  static constexpr const char* kTypeName = "Build";

  static constexpr int kWaiting = 0;
  static constexpr int kClearing = 1;
  static constexpr int kStation = 2;
  static constexpr int kBeforeBonus = 3;
  static constexpr int kAfterBonus = 4;
  static constexpr int kFinished = 5;
  static constexpr int kRestored = 8;

  // A new site in the region `regionTransform`.
  void init(GameObject* regionTransform, GameObject* trainTransform, GameObject* cameraTargetTransform);
  // An already finished site, shown at start-up.
  void initStatic(GameObject* regionTransform, GameObject* trainTransform, GameObject* cameraTargetTransform);

  // Gold events the site will produce: obstacles, fill cells, station blocks and the completion bonus.
  int count() const;
  float getLeftOffset() const;
  // Switches the clip player of each direct child of the station, where there is one.
  void stationAnimatorEnabled(bool enabled);
  void build(float deltaTime);
  int getStatus() const { return mStatus; }
  bool isFinish() const { return mStatus == kFinished; }
  glm::vec3 buildPosition() const { return mBuildPosition; }

  bool clearObstacle();
  bool clearObstacleItem();
  bool fillGround(bool clearObstacleFinish);
  bool fillGroundItem(bool clearObstacleFinish);

  void update() override;

  nlohmann::json dumpState() const;

  GameObject* mTracksTransform = nullptr;
  GameObject* mOtherTransform = nullptr;
  GameObject* mStationTransform = nullptr;
  StationScript* mStationScript = nullptr;
  OtherScript* mOtherScript = nullptr;
  ObstacleClearQueue mClearQueue;
  GroundFillQueue mFillQueue;
  int mStatus = kWaiting;
  float mTimer = 0.0f;
  float mOtherTimer = 0.0f;
  glm::vec3 mBuildPosition{0.0f};
  glm::vec3 mTrainPosition{0.0f};
  Handle<GameObject> mTrainTransform;
  Handle<GameObject> mCameraTargetTransform;
  glm::vec3 mStartPoint{0.0f};
  bool mRun = false;
  bool mClearObstacleFinish = false;
  bool mFillGroundFinish = false;
  int mGoldCount = 100;

 private:
  // Steps shared by init and initStatic; false when the template lacks its station or track group.
  bool place(GameObject* regionTransform, GameObject* trainTransform, GameObject* cameraTargetTransform);
  void buildQueues(GameObject* regionTransform);
  void giveUp();

  void buildClearing(float deltaTime);
  void buildStation(float deltaTime);
  void waitBonus(float deltaTime);
  void waitFinish(float deltaTime);
  float tickInterval() const;
  float completionWait() const;
  void catchUp();
};
