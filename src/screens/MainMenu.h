#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "screens/ScreenController.h"

class Animator;
class GameObject;

// The always-visible main screen over the world: gold counting towards each new value, diamonds, the ten
// resource counters, the five-slot building queue, the five quick-build slots, the menu buttons, the
// quick-upgrade panel, the completion panel and the speed-up offer. Every press goes to the game through
// Game::onButtonClick with the menu "Main"; the game calls the refresh operations when the player changes.
class MainMenu : public ScreenControllerOf<MainMenu> {
 public:
  static constexpr int32_t kResourceSlots = 10;
  static constexpr int32_t kQueueSlots = 5;
  static constexpr int32_t kBuildListSlots = 5;
  // The word after the count on the completion panel ("Station 3 complete!").
  static constexpr int32_t kFinishedWordText = 125;

  // Binds the screen to its root, the canvas child "Main", and shows the player's state.
  void setTransform(GameObject* transform);
  void flushMainMenu();
  // Queue slots 1..index from the player's build queue.
  void flushBuildingQueue(int32_t index);
  void setWroldText(const std::string& text);
  // Starts the count towards `quantity`; the first value after start shows at once.
  void setGold(double quantity);
  void setDiamond(int64_t quantity);
  void activeResources(int32_t id, bool active);
  // -1 (still locked) shows nothing.
  void setResources(int32_t id, int64_t quantity);
  // Slot index + 1; -1 empties it.
  void setBuildingQueue(int32_t index, int32_t buildId);
  // Quick-build slot index + 1; -1 hides it.
  void setBuildList(int32_t index, int32_t buildId, bool active);
  void setGoldUpMovePoint(const glm::vec3& point) { mGoldUpMovePoint = point; }
  // The gold counter's icon where it is drawn now, so coins find it at any window size; the point set
  // at start when the icon is not on screen.
  glm::vec3 getTopGoldPosition() const;
  // The intro, when the loading screen closes.
  void play();
  // Every frame while the game is not loading.
  void update() override;

  // Quick-upgrade panel: the cheapest available upgrade.
  void flushUpgrade();
  void setQuickUpgrade(int32_t buildId);
  // Completion panel, shown for a few seconds after each finished site.
  void setBuildBonusRate(bool show, int32_t count, int32_t buildId, float oldRate, float newRate, float playerRate);

  // Speed-up offer: the countdown while one runs, the offer timer, the end of a speed-up.
  void setSpeedUpTimer(float timer);
  void flushSpeedUp();
  void closeSpeedUp();

  // Every bound widget by key ({"active", "text" / "sprite" key}) and the screen's state.
  nlohmann::json dumpState() const override;

  int32_t mQuickUpgradeBuildId = 1;
  bool mShowBuildBonusRate = false;
  glm::vec3 mBuildBonusRatePosition{0.0f};
  Handle<Animator> mAnimator;
  glm::vec3 mGoldUpMovePoint{0.0f};
  bool mUpgradeButtonInteractable = false;
  std::array<bool, kBuildListSlots> mBuildListInteractable{};
  double mShowGold = 0.0;
  double mNowGold = 0.0;
  double mDGold = 0.0;
  float mSpeedUpTimer = 0.0f;
  bool mSpeedUpClose = false;

 private:
  friend ScreenControllerOf<MainMenu>;
  MainMenu() : ScreenControllerOf("MainMenu", "Main", "Main") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
  void bindTop(GameObject* top);
  void bindBottom(GameObject* bottom);
  void addClickHandlers();
  void onBuildListItemClick(int32_t slot);
  void onUpgradeButtonClick();
  void onSpeedUpClick();
  void showGold();
};
