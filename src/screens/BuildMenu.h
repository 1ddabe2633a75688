#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "screens/WidgetMap.h"

class GameObject;

// The build menu: a scrolling list with one row per building kind, from which the player queues a building.
// Rows of kinds not yet reachable sit behind a lock; a price the player cannot pay shows in red.
class BuildMenu {
 public:
  static BuildMenu* getInstance();

  // Builds the rows under the canvas child "Build" and binds the widgets; the menu starts closed.
  void setTransform(GameObject* transform);
  void open();
  void close();
  bool isOpen() const;
  // A full refresh while open (the window sound plays again).
  void flush();
  void flushBuildBar(int32_t buildId);

  bool isBuildButtonInteractable(int32_t buildId) const;
  const WidgetMap& widgets() const { return mTransformDictionary; }
  // Every bound widget by key ({"active", "text" / "sprite"}), the usable build buttons and whether it is open.
  nlohmann::json dumpState() const;

 private:
  BuildMenu() = default;
  void addRow(GameObject* content, int32_t buildId);
  void onBuildButtonClick(int32_t buildId);
  void onCloseClick();

  static inline std::mutex mLocker;
  static inline BuildMenu* mInstance = nullptr;

  WidgetMap mTransformDictionary;
  std::vector<bool> mBuildButtonInteractable;
};
