#pragma once

#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Handle.h"

class GameObject;

// The player's train: a locomotive and a growing row of cabins, children of the scene's train root.
// A new cabin appears right behind the locomotive once the older cabins have slid back to make room.
// The root only ever moves along the tracks, so the parts are placed in its frame.
class Train {
 public:
  static Train& getInstance();
  // Back to a fresh train with no root (process-wide reset).
  void reset();

  // The root object; a different root starts a fresh train.
  void setTransform(GameObject* transform);
  void switchLocomotive(int id);
  // Queues a cabin; the id queued last is not queued twice in a row.
  void addCabin(int id);
  // Slides the cabins towards their places while a cabin waits, then adds it.
  void update();

  nlohmann::json dumpState() const;

  Handle<GameObject> mTransform;
  Handle<GameObject> mLocomotive;
  std::vector<Handle<GameObject>> mCabinList;
  std::deque<int> mQueue;
  bool mMove = false;
  bool mInit = false;
  int mLastLocomotiveId = -1;
  int mLastCabinId = -1;

 private:
  Train() = default;
  void _addCabin(int id);
  // The locomotive's x in the root's frame.
  float locomotiveX() const;
};
