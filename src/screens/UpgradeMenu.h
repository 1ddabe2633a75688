#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "core/Config.h"
#include "engine/Handle.h"
#include "engine/ui/Animator.h"
#include "screens/ScreenController.h"

class GameObject;

// The upgrade menu: a list of the building kinds beside a page that compares the selected kind's level
// with the next one and buys the upgrade. A level ending in 9 is an evolution: five times the price.
class UpgradeMenu : public ScreenControllerOf<UpgradeMenu> {
 public:
  // Builds the list under the canvas child "Upgrade" and binds the page; the menu starts closed on kind 1.
  void setTransform(GameObject* transform);
  // Shows the menu with the list and the page refreshed and runs the opening animation.
  void open();
  // The list and the page refreshed while open, as gold grows during a site. Silent and without the opening
  // animation: it runs after every paying block.
  void flush();
  // Stops the opening animation once it has run its course.
  void update() override;

  void switchBuild(int32_t buildId);
  void flushPage(int32_t buildId);

  // Every bound widget by key, the selected kind, whether the upgrade button is usable and whether it is open.
  nlohmann::json dumpState() const override;

  int32_t mSelectedId = 1;
  Handle<Animator> mAnimator;
  bool mUpgradeButtonInteractable = false;

 private:
  friend ScreenControllerOf<UpgradeMenu>;
  UpgradeMenu() : ScreenControllerOf("UpgradeMenu", "Upgrade", "Upgrade") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
  void refresh();
  void addBuildButton(GameObject* content, int32_t buildId);
  void setRequires(const Config::BuildLevelData& current, const Config::BuildLevelData& next);
  void setProduces(const Config::BuildLevelData& current, const Config::BuildLevelData& next);
  void setSpeed(int32_t level, int32_t next);
  void setIncome(int32_t buildId, int32_t level, int32_t next);
  void onCloseClick();
  void onUpgradeClick();
  void onBuildButtonClick(int32_t buildId);
};
