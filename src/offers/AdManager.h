#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "screens/WidgetMap.h"

class GameObject;

// The game's only door to adverts. Offers ask adShow() for a rewarded video (or an interstitial); the
// result comes back in two steps that the game polls every frame:
//   onFinish(cb)   early in every frame: the reward was reported; cb closes the dialog that offered it.
//   onRewarded(cb) in frames with no menu open: cb grants the reward.
// Both hand back the request's type and arguments unchanged. Interstitials never reach either step, and a
// free offer (isFree) skips the video: its finish step runs in the next frame. Also owns the
// update-required dialog, which once shown blocks the game for the rest of the run.
class AdManager {
 public:
  using Args = std::vector<int32_t>;
  using AdManagerCallback = std::function<void(const std::string& type, const Args& args, bool isInterstitial)>;

  static AdManager* getInstance();
  // The SDK placement of every advert the game asks for.
  static const std::vector<std::string>& displayIds();

  // Binds the canvas child "Dialog", starts the SDK and takes its reports.
  void init(GameObject* transform);
  bool isShowDialog() const;
  // A new request replaces the current one, unless a reported reward still waits for its finish step. A
  // reward whose finish step has run keeps waiting for its reward step: a new request never takes it.
  void adShow(const std::string& type, const std::string& displayId, const Args& args, bool isInterstitial,
              bool isFree);
  void onFinish(const AdManagerCallback& cb);
  void onRewarded(const AdManagerCallback& cb);

  nlohmann::json dumpState() const;
  // Forgets the current request and the dialog; tests use it between cases.
  void reset();

  // Some finished request waits for its reward step (mFinished is not empty).
  bool mShowFinish = false;
  bool mRewarded = false;
  bool mIsInterstitial = false;
  Args mArgs;
  std::string mType;

 private:
  AdManager() = default;
  void setUpDialog();
  void onSdkInitialized();
  void showInterstitial(const std::string& displayId);
  void showRewardedVideo(const std::string& displayId);

  static inline std::mutex mLocker;
  static inline AdManager* mInstance = nullptr;

  struct Request {
    std::string type;
    Args args;
    bool isInterstitial = false;
  };
  // Rewards whose finish step has run, oldest first; the next clear frame grants them all. Another offer
  // can be answered meanwhile (the offline dialog under a gift offer, a free gift after a lesson).
  std::deque<Request> mFinished;

  // "Self" is the canvas; also its children "Dialog", "Other", "Effect" and "Drone", and the dialog's widgets. The
  // map lets go of them when the canvas is destroyed.
  WidgetMap mWidgets;
};
