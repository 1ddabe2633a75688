#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/ui/Animator.h"
#include "screens/ScreenController.h"

class GameObject;

// The dialog that shows what the crew earned while the app was closed: the plain amounts, and beside them the
// tripled amounts counting up within one second. "Close" (shown after two seconds) takes the plain amounts;
// "Show" asks for a video that pays three times as much. The game computes and grants the earnings.
class OfflineMenu : public ScreenControllerOf<OfflineMenu> {
 public:
  using Resources = std::vector<std::pair<int32_t, int32_t>>;  // resource id → units, in the order earned

  // `transform` is the canvas layer "Other".
  void setTransform(GameObject* transform);
  void open(double offlineIncome, const Resources& offlineResources);
  void close();
  void update() override;
  bool isOpen() const override;

  nlohmann::json dumpState() const override;

 private:
  friend ScreenControllerOf<OfflineMenu>;
  OfflineMenu() : ScreenControllerOf("OfflineMenu", "Offline", "Other") { setAcceptSound("ui_button1"); }
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }

  // Shows the first layout of `group` with as many slots as there are kinds, hides the rest; null when none fits.
  GameObject* chooseLayout(GameObject* group, size_t kinds) const;
  void fillPlainResources(GameObject* menu, const Resources& resources);
  void bindCountingResources(GameObject* menu, const Resources& resources);
  // The columns are tall enough for every kind; fewer kinds move their amounts down to the columns' middle.
  static void centreAmounts(GameObject* menu);
  void showCount();
  void forgetDialog();

  Handle<GameObject> mCanvas;
  float mTimer = 0.0f;
  bool mOpen = false;
  double mShowNumber = 0.0;
  std::vector<std::pair<int32_t, int64_t>> mShowResources;  // the tripled units, targets of the count
  Handle<Animator> mAnimator;
  float mRate = 0.0f;
};
