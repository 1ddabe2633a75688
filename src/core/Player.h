#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

// Everything the player owns and has achieved, saved under the "Player..." preference keys.
// Ids: resource kinds 1..R and building kinds 1..B (Config); kind k produces resource k; 0 in the build
// queue is a free building.
class Player {
 public:
  static constexpr int32_t kMaxBuildQueue = 5;
  static constexpr int32_t kLocked = -1;

  // What the player's changes set off elsewhere; the interface layer installs them.
  struct Hooks {
    // A kind became affordable for the first time: the unlock notice.
    std::function<void(int32_t buildId, int32_t resourcesId, double gold)> unlockBuild;
    // A finished site produced a resource: the flying-resource effect.
    std::function<void(int32_t resourcesId)> resourcesProduced;
    std::function<void(std::string_view event)> analyticsEvent;
  };

  static Player& getInstance();

  // A new player sized by the loaded tables, then the saved one restored over it.
  void init();
  // Writes every "Player..." key in one store transaction; nothing while Game.Loading is on.
  // Transactions nest, so a caller can wrap its own keys and this save in one outer transaction.
  void save() const;
  void setHooks(Hooks hooks) { mHooks = std::move(hooks); }
  // A fresh object: no player, no hooks (tests).
  void reset();

  double getGold() const { return mGold; }
  int32_t getDiamond() const { return mDiamond; }
  int32_t getBuildTotalCount() const { return mBuildCount; }
  int32_t getWorld() const { return mBuildCount; }
  // -1 while locked.
  int32_t getResources(int32_t resourcesId) const;
  bool isResourcesLock(int32_t resourcesId) const { return getResources(resourcesId) == kLocked; }
  int32_t getBuildLevel(int32_t buildId) const;
  int32_t getBuildCount(int32_t buildId) const;
  int32_t getBuildGrade(int32_t buildId) const;
  std::vector<int32_t> getBuildQueue() const { return {mBuildQueue.begin(), mBuildQueue.end()}; }

  // Whether the player holds the resources the kind takes when ordered at that level.
  bool checkBuildRequires(int32_t buildId, int32_t level) const;
  // Whether a resource the kind needs has never been obtained.
  bool isBuildLock(int32_t buildId) const;
  // Affordable kinds, highest first, then unlocked ones, up to 5 entries; never empty.
  std::vector<int32_t> quickBuildList() const;
  // The unlocked, ordered kind below its top level with the cheapest upgrade; 1 when none.
  int32_t quickUpgradeBuildId() const;
  // The kind a free building is built as: the highest unlocked one.
  int32_t getFreeBuildId() const;
  int32_t getLocomotiveId() const;
  int32_t getNewCabinId() const { return getLocomotiveId(); }
  // A level whose decimal form ends in 9: upgrading from it costs five times the listed price.
  static bool isEvolveLevel(int32_t level);
  // The gold the next upgrade of the kind costs.
  double getUpgradePrice(int32_t buildId) const;

  // Saturates at ±Util::kMaxAmount.
  void incGold(double gold);
  void incResources(int32_t resourcesId, int32_t quantity);
  void incBuildLevel(int32_t buildId, int32_t quantity);
  void incBuildCount(int32_t buildId, int32_t quantity);
  bool upgradeBuild(int32_t buildId);
  // An order from the player: false when the resources are short or the queue is full.
  bool build(int32_t buildId);
  void buildStart(int32_t buildId);
  // The site at the head of the queue is done; buildId is the raw head entry (0: a free building).
  void buildFinish(int32_t buildId);
  void checkUnlockBuild();
  // Flushes, answers the pool and empties it.
  double getGoldPool();

  // Adds the "Player" section of the state dump.
  static void registerDump();

  // State, public as the rest of the game reads it directly (mGold, mBuildCount, ...).
  std::vector<int32_t> mResources;
  double mGold = 0.0;
  int32_t mDiamond = 0;
  std::vector<int32_t> mBuildLevel;
  std::vector<int32_t> mBuild;
  std::vector<int32_t> mBuildGrade;
  int32_t mBuildCount = 0;
  double mSecondGold = 0.0;
  int64_t mGoldLastTime = 0;
  double mGoldPool = 0.0;
  int32_t mUnlockBuildId = 0;
  std::deque<int32_t> mBuildQueue;

 private:
  Player() = default;
  void load();
  bool addToBuildQueue(int32_t buildId);
  void addToBuildQueueHead(int32_t buildId);
  void flushGoldPool();
  double getSecondGold() const;
  bool isBuildId(int32_t buildId) const;

  Hooks mHooks;
};
