#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Config.h"
#include "core/GameFlags.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class Build;
class GameObject;
class PrefStore;
class Image;
class Region;
class ShowFPS;

// The component that drives the game: start-up and restore, the frame loop, the loading screen and the
// catch-up after a restart, the automatic build driver, the saved progress and the chain of regions.
// Sites and blocks report back through the static delegates.
class Game : public ComponentOf<Game>, public GameFlags {
 public:
  static constexpr const char* kTypeName = "Game";

  using OnButtonClick = std::function<void(const std::string& menu, const std::string& name, int32_t index)>;
  using IncreaseBuildCount = std::function<void()>;
  using DecreaseSkipBuildCount = std::function<void()>;
  using OnBlockBuildFinish = std::function<void(const std::string& tag, const glm::vec3& position)>;

  // Bound to the live component while it exists; empty otherwise.
  static inline OnButtonClick onButtonClick;
  static inline IncreaseBuildCount increaseBuildCount;
  static inline DecreaseSkipBuildCount decreaseSkipBuildCount;
  static inline OnBlockBuildFinish onBlockBuildFinish;

  // What sites and raisers report for every block done: the two counting delegates, in this order.
  static void countBlock();
  // One gold event of the current site.
  static void blockBuildFinish(const std::string& tag, const glm::vec3& position);

  // The gold pop-up of one batch of gold events: a text with the batch's gold (none for the completion
  // events) and a coin flying from the event's position to `endPosition`.
  struct GoldPopup {
    std::optional<std::string> text;
    glm::vec3 position{0.0f};
    glm::vec3 endPosition{0.0f};
  };
  using GoldPopupView = std::function<void(const GoldPopup&)>;
  // The world effects show the pop-ups; without a view they are only counted out.
  static void setGoldPopupView(GoldPopupView view);

  // The live component, or null.
  static Game* instance();

  void awake() override;
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool focused) override;

  // Whether any menu, dialog or tutorial step is open.
  static bool isOpenMenu();

  // Loading screen.
  void showLoading();
  void closeLoading();
  bool isLoading();
  float loadingFill() const { return mLoadingFill; }

  // Build driver.
  void addBuild(const std::string& name, bool addToList);
  Config::SceneData getSceneData() const;
  Config::SceneData getNextSceneData() const;
  int32_t getNextSceneIndex() const;
  void setSceneToNext();
  void onIncreaseBuildCount();
  void onDecreaseSkipBuildCount();
  void onBlockBuildFinishEvent(const std::string& tag, const glm::vec3& position);
  // The pop-up that this gold event completes, if any; advances the pop-up batch counters.
  std::optional<GoldPopup> goldPopupFor(const std::string& tag, const glm::vec3& position);
  // The pop-ups themselves: a rising label at `position` and a coin hopping from `position` to `endPosition`
  // and on into the gold counter (the world effects' templates "GoldText" and "GoldUp").
  void addGoldText(const std::string& number, const glm::vec3& position);
  void addGoldUp(const glm::vec3& position, const glm::vec3& endPosition);

  // Button dispatch: every screen's presses arrive here through onButtonClick and go to the handler of
  // their menu in the screen table (core/GameScreens.cpp); a menu without one is refused.
  void onButtonClickEvent(const std::string& menu, const std::string& name, int32_t index);
  // The two steps of an advert's result (AdManager): the finish step closes the offer that asked for it,
  // the reward step, in the first frame with no menu open, grants the reward.
  void onAdFinishEvent(const std::string& type, const std::vector<int32_t>& args, bool isInterstitial);
  void onAdRewardEvent(const std::string& type, const std::vector<int32_t>& args, bool isInterstitial);
  // Pays the offline offer `factor` times over, marks its buildings paid and saves.
  void grantOfflineIncome(int32_t factor);

  // Saved progress and the region chain.
  void save();
  bool load();
  void setRegionList(const std::string& name);
  void setBuildList(const std::string& name);
  void addNewRegion(const std::string& name, bool addToList);
  // False when the template is missing.
  bool addStaticRegion(const std::string& name);
  // Null when the template is missing.
  Build* addStaticBuild(const std::string& name);
  void clearRegion();

  nlohmann::json dumpState() const;

  Handle<GameObject> mCameraTargetTransform;
  glm::vec3 mCameraTargetMovePosition{0.0f};
  Handle<GameObject> mRegionTransform;
  Handle<GameObject> mNewRegionTransform;
  Handle<GameObject> mTrainTransform;
  Handle<Region> mNewRegionScript;
  Handle<Build> mBuildScript;
  Handle<GameObject> mLoadingTransform;
  int32_t mSceneIndex = 0;
  std::deque<std::string> mRegionList;
  std::deque<std::string> mBuildList;
  int64_t mBuildStartTime = 0;
  int64_t mSaveTime = 0;
  int64_t mMaxBuildCount = 0;
  int64_t mBuildCount = 0;
  int64_t mSkipBuildCount = 0;
  double mBlockGold = 0.0;
  double mBlockGoldTotalPool = 0.0;
  double mLastBlockGoldTotalPool = 0.0;
  double mLastBuildTimer = 0.0;
  int64_t mMaxLoadingFillAmount = 0;
  std::string mNewBuildName;
  std::string mNewRegionName;
  double mOfflineIncome = 0.0;
  int32_t mOfflineIncomeIndex = -1;
  int32_t mTempOfflineIncomeIndex = -1;
  int32_t mOfflineBuildId = -1;
  // Resource id → units, in insertion order (the offline dialog grants them in that order).
  std::vector<std::pair<int32_t, int32_t>> mOfflineResources;
  float mSpeedUpTimer = 0.0f;
  Handle<GameObject> mCanvas;
  float mTouctTimer = 0.0f;
  Handle<ShowFPS> mFPS;
  float mFPSTimer = 0.0f;
  float mMainUpgradeTimer = 0.0f;

 private:
  GameObject* requireChild(const std::string& path);
  void findSceneObjects();
  // Each screen of the screen table gets its part of the canvas.
  void wireScreens();
  void resetRunState();
  void restoreWorld();
  // Two regions, each with its template.
  static bool isWholeChain(const std::deque<std::string>& chain);
  // The regions the scene sequence puts on show at mSceneIndex: the finished site's, then the next site's.
  std::deque<std::string> sceneChain() const;
  void computeCatchUp();
  void computeOfflineIncome();
  // The offline offer not yet answered, kept with the saved progress (core/GameOfflineOffer.cpp).
  void saveOfflineOffer(PrefStore& store) const;
  void loadOfflineOffer();
  void assembleTrain();
  void applySettings();

  void autoBuild();
  void startNextSite(int32_t id);
  void finishSite();
  // The free building's gift: the lesson that gives it, or the offer; construction pauses while it is up.
  void openFreeBuildGift(double gold);
  // A held gift is kept with the saved progress until it opens (core/GameProgress.cpp).
  void forgetSavedFreeBuildGift();
  void followSite();
  void checkFrameRate();
  void updateTouch();
  void updateSpeedUp();
  void addOfflineResources(int32_t resourcesId, int32_t quantity);

  void startNewWorld();
  // The newest region, or null (with a log line) when its template is missing.
  Region* appendRegion(const std::string& name);
  // The template as a child of the "Region" container at the origin; null when it is missing.
  GameObject* createFromTemplate(const std::string& name);

  // While the update-required dialog is up nothing but it can be used.
  void hideLayersUnderUpdateDialog();

  using AdStepCallback = std::function<void(const std::string&, const std::vector<int32_t>&, bool)>;
  // Made once when the component is created and handed to the ad flow every frame.
  AdStepCallback mAdFinishCallback;
  AdStepCallback mAdRewardCallback;

  static inline GoldPopupView mGoldPopupView;
  void setLoadingFill(float fill);

  // The loading bar's fill, limited to 0..1 as its fill image ("Loading/Fill", when present) shows it.
  float mLoadingFill = 0.0f;
  // A save came while the loading screen was up; it is written when the screen closes.
  bool mSaveAfterLoading = false;
  // The gold of a free building's gift that waits for the dialog it finished under to close; saved, so a
  // kill meanwhile offers it again.
  std::optional<double> mFreeBuildGiftWaiting;
  Handle<Image> mLoadingFillImage;
};
