#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Handle.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Animator.h"

class GameObject;

// One gift offer and its dialog: title, text, gold, a "Show" button that asks for a video (or grants at once
// when the offer is free), a "Close" button shown after two seconds, a model added once the dialog has opened
// and a short run of sounds. It shows when it reaches the front of the gift menu's list; its presses go out
// through `report` as (name, index).
class GiftMenuItem {
 public:
  using CloseCallback = std::function<void()>;
  using Report = std::function<void(const std::string& name, int32_t index)>;

  // `transform` is the layer that receives the dialog.
  GiftMenuItem(GameObject* transform, std::string type, double number, int32_t index, bool free, Report report);
  ~GiftMenuItem();
  GiftMenuItem(const GiftMenuItem&) = delete;
  GiftMenuItem& operator=(const GiftMenuItem&) = delete;

  // Plays the model's "out" and then removes the dialog; `cb` runs once the dialog is gone.
  void close(CloseCallback cb);
  bool isOpen() const;
  bool isFree() const { return mIsFree; }
  // Answered: its dialog is on its way out.
  bool isClosing() const { return mWaitClose; }
  // The front offer's frame.
  void update();
  double getGold() const { return mGold; }
  const std::string& type() const { return mType; }
  // The "Close" answer as its button gives it, shown yet or not (scripts).
  void pressClose() { onPress("Close"); }
  int32_t index() const { return mIndex; }

  nlohmann::json dumpState() const;

 private:
  void onPress(const std::string& name);
  void addModel();
  bool modelOutFinished() const;
  void finishClose();
  void updateSounds();

  Handle<GameObject> mSelf;
  Handle<GameObject> mClose;
  float mTimer = 0.0f;
  bool mOpen = true;
  int32_t mIndex = 0;
  double mGold = 0.0;
  Handle<Animator> mAnimator;
  std::string mType;
  Handle<Animation> mAnimation;
  Handle<Animator> mItemAnimator;
  bool mModelAdded = false;
  bool mWaitClose = false;
  CloseCallback mCb;
  Handle<GameObject> mSoundObj;
  int32_t mSoundStatus = 0;
  float mSoundTimer = 0.0f;
  bool mIsFree = false;
  Report mReport;
};
