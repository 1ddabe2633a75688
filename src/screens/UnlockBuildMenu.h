#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>

#include "screens/ScreenController.h"

class GameObject;

// The notice that a new building kind can be ordered: its icon and name, what it produces and the gold a
// site of it pays. It waits while another dialog, the tutorial or the loading screen is up, shows with
// "ui_unlock", and goes at the next tap anywhere.
class UnlockBuildMenu : public ScreenControllerOf<UnlockBuildMenu> {
 public:
  // The canvas child "Other", shared with the offers, becomes the notices' parent "Canvas".
  void setTransform(GameObject* transform);
  // Creates the notice (hidden while something holds it back). A notice asked for while one exists waits
  // until that one is closed.
  void open(int32_t buildId, int32_t resourcesId, double number);
  // Destroys the notice.
  void close();
  // Shows a waiting notice once nothing holds it back, and closes a shown one at the next tap.
  void update() override;
  // A notice exists and is shown.
  bool isOpen() const override;

  // Every bound widget by key, whether a notice exists and how many wait.
  nlohmann::json dumpState() const override;

  bool mOpen = false;

 private:
  friend ScreenControllerOf<UnlockBuildMenu>;
  UnlockBuildMenu() : ScreenControllerOf("UnlockBuildMenu", "UnlockBuild", "Other") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }

  struct Notice {
    int32_t buildId = 0;
    int32_t resourcesId = 0;
    double number = 0.0;
  };
  void create(const Notice& notice);
  static bool isHeldBack();

  std::deque<Notice> mWaiting;
};
