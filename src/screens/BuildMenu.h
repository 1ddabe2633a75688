#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "screens/ScreenController.h"

class GameObject;

// The build menu: a scrolling list with one row per building kind, from which the player queues a building.
// Rows of kinds not yet reachable sit behind a lock; a price the player cannot pay shows in red.
class BuildMenu : public ScreenControllerOf<BuildMenu> {
 public:
  // Builds the rows under the canvas child "Build" and binds the widgets; the menu starts closed.
  void setTransform(GameObject* transform);
  // Shows the menu with every row refreshed.
  void open();
  // A full refresh while open (the window sound plays again).
  void flush();
  void flushBuildBar(int32_t buildId);

  bool isBuildButtonInteractable(int32_t buildId) const;
  // Every bound widget by key ({"active", "text" / "sprite"}), the usable build buttons and whether it is open.
  nlohmann::json dumpState() const override;

 private:
  friend ScreenControllerOf<BuildMenu>;
  BuildMenu() : ScreenControllerOf("BuildMenu", "Build", "Build") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
  void addRow(GameObject* content, int32_t buildId);
  void onBuildButtonClick(int32_t buildId);
  void onCloseClick();

  std::vector<bool> mBuildButtonInteractable;
};
