#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The design data: scene sequence, resource kinds, building kinds and their levels (document "BuildData"),
// and the global tuning values (document "Global"). Read once at start, never written afterwards.
class Config {
 public:
  struct SceneData {
    int32_t regionId = 0;
    int32_t regionType = 0;
    int32_t buildType = 0;
    std::string toString() const;
  };
  struct ResourcesData {
    int32_t nameTextId = 0;
    int32_t id = 0;
    std::string toString() const;
  };
  struct RequiresData {
    int32_t resourcesId = 0;
    int32_t resourcesQuantity = 0;
    std::string toString() const;
  };
  struct BuildLevelData {
    int32_t level = 0;
    double price = 0.0;
    std::vector<RequiresData> requiresList;  // "requires" is a keyword
    int32_t producesResourcesId = 0;
    int32_t producesResourcesQuantity = 0;
    std::string toString() const;
  };
  struct BuildData {
    int32_t nameTextId = 0;
    int32_t id = 0;
    double gold = 0.0;
    int32_t maxLevel = 0;
    std::string toString() const;
  };

  // Tuning values from "Global"; 0 when the document lacks the key.
  static inline double GLOBAL_BUILD_BONUS_RATE = 0.0;
  static inline double GLOBAL_GOLD_IN_LVUP_RATE = 0.0;
  static inline double GLOBAL_GOLD_IN_EVO_RATE = 0.0;
  static inline double GLOBAL_PLANE_BOUNS_RATE = 0.0;
  static inline double GLOBAL_BIG_BOX_RATE = 0.0;
  static inline double GLOBAL_BUILD_TIME = 0.0;
  static inline int32_t GLOBAL_BUILD_SPEED_MAX = 0;
  static inline int32_t GLOBAL_BUILD_SPEED_MIN = 0;
  static inline double GLOBAL_SMALL_BOX_RATE = 0.0;
  static inline double GLOBAL_SMALL_BOX_PERCENT = 0.0;
  static inline int32_t GLOBAL_DRONE_COUNT = 0;
  static inline int32_t GLOBAL_DRONE_INTERVAL = 0;
  static inline int32_t GLOBAL_SPEED_UP_COUNT = 0;
  static inline int32_t GLOBAL_SPEED_UP_TIME = 0;
  static inline int32_t GLOBAL_SPEED_UP_INTERVAL = 0;

  static Config& getInstance();

  // Reads "Global" and "BuildData". False when either is missing or damaged; loadError() then names the
  // document and the entry, and the game must not start.
  bool load();
  const std::string& loadError() const { return mLoadError; }

  int32_t getResourcesCount() const { return static_cast<int32_t>(mResources.size()); }
  // 5 while Game.DEMO is on, whatever the document holds.
  int32_t getBuildCount() const;
  int32_t getSceneCount() const { return static_cast<int32_t>(mSceneData.size()); }
  const BuildData& getBuild(int32_t buildId) const;
  const BuildLevelData& getBuildLevel(int32_t buildId, int32_t level) const;
  const SceneData& getScene(int32_t index) const;

  // Empty tables and all tuning values 0, as before load().
  void reset();

 private:
  Config() = default;
  bool loadGlobal();
  bool loadBuildData();
  bool fail(std::string message);

  std::map<std::string, ResourcesData, std::less<>> mResources;
  std::map<std::string, BuildData, std::less<>> mBuild;
  std::map<std::string, BuildLevelData, std::less<>> mBuildLevel;
  std::map<std::string, SceneData, std::less<>> mSceneData;
  std::vector<int32_t> mBuildOrder;  // kind ids in document order
  std::string mLoadError;
};
