/*
 * Carries one current advert request from the offer to its reward. adShow() stores the request in
 * the members and calls the SDK, whose reward report only raises mRewarded; a free offer raises it
 * directly. onFinish() turns that flag into an entry in mFinished, and onRewarded() later drains
 * the queue, so the current request can be replaced while earlier rewards wait. init() has to run
 * first, as it binds the widgets and installs the SDK handlers. Apart from this, the update check
 * made once the SDK is initialized can swap two canvas layers for the dialog.
 */
#include "offers/AdManager.h"

#include <nlohmann/json.hpp>

#include "bridges/ads/VantorAds.h"
#include "core/Language.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "offers/AdSettings.h"
#include "offers/StorePage.h"

AdManager* AdManager::getInstance() {
  // The lock covers only the creation; calls on the returned object run without it.
  std::lock_guard lock(mLocker);
  if (!mInstance) mInstance = new AdManager();
  return mInstance;
}

const std::vector<std::string>& AdManager::displayIds() {
  static const std::vector<std::string> ids{"SIGN", "ADDSPEED", "ADDGOLD2", "ADDGOLD1", "ADPLAY2", "ADPLAY1"};
  return ids;
}

// Queued rewards are dropped without being granted. The SDK handlers set by init() stay installed.
void AdManager::reset() {
  mShowFinish = mRewarded = mIsInterstitial = false;
  mFinished.clear();
  mArgs.clear();
  mType.clear();
  mWidgets.clear();
}

void AdManager::init(GameObject* transform) {
  mWidgets.reset(transform);
  mWidgets.bind("Dialog", transform, "Dialog", "AdManager");
  mWidgets.bind("Other", transform, "Other", "AdManager");
  mWidgets.bind("Effect", transform, "Effect", "AdManager");
  mWidgets.bind("Drone", transform, "Drone", "AdManager");
  // Must follow the bind of "Dialog", because setUpDialog() fetches that node from mWidgets.
  setUpDialog();

  VantorAds::startMixedMode(AdSettings::kAppId, AdSettings::kAppKey, AdSettings::kClientVersion, false);
  VantorAds::onSdkInitialized = [this] { onSdkInitialized(); };
  VantorAds::onRewarded = [this](const std::string& displayId, const std::string&, const std::string&,
                                 const std::string&) {
    Log::write("AdManager onRewarded displayId:", displayId);
    // Nothing is granted here: the type and arguments stay in the members until onFinish() picks
    // up the flag.
    mRewarded = true;
  };
  // Only the reward report counts: closing an advert changes nothing here.
  VantorAds::onClosed = [](const std::string& displayId, const std::string&, const std::string&, const std::string&,
                           bool isFixUnexpectedShutdown) {
    Log::write("AdManager onClosed displayId:", displayId, " isFixUnexpectedShutdown:",
               Log::boolText(isFixUnexpectedShutdown));
  };
}

void AdManager::setUpDialog() {
  GameObject* dialog = mWidgets.node("Dialog");
  if (!dialog) return;
  mWidgets.bind("DialogTitle", dialog, "Menu/Title", "AdManager");
  mWidgets.bind("DialogButton", dialog, "Menu/Button", "AdManager");
  mWidgets.bind("DialogButtonText", dialog, "Menu/Button/Text", "AdManager");
  mWidgets.setText("DialogTitle", Language::getInstance().getText(156));
  mWidgets.setText("DialogButtonText", Language::getInstance().getText(132));
  // The dialog's only way out is the store: there is no close button.
  if (Button* button = mWidgets.button("DialogButton"))
    button->addListener([] { StorePage::open(AdSettings::kStorePage); });
  // Stays hidden until onSdkInitialized() finds that an update is required.
  dialog->setActive(false);
}

void AdManager::onSdkInitialized() {
  const bool mustUpdate = VantorAds::checkUpdate();
  Log::write("AdManager onSdkInitialized checkUpdate:", Log::boolText(mustUpdate));
  if (!mustUpdate) return;
  // "Drone" is left as it is; only these two layers make way for the dialog.
  mWidgets.setActive("Other", false);
  mWidgets.setActive("Effect", false);
  mWidgets.setActive("Dialog", true);
}

// False as well when no dialog is bound, so callers need no check of their own.
bool AdManager::isShowDialog() const {
  const GameObject* dialog = mWidgets.node("Dialog");
  return dialog && dialog->activeSelf();
}

void AdManager::adShow(const std::string& type, const std::string& displayId, const Args& args, bool isInterstitial,
                       bool isFree) {
  // A reported reward waiting for its finish step must not be lost to a new request.
  if (!mIsInterstitial && mRewarded) {
    Log::write("AdManager adShow skip mRewarded:", Log::boolText(mRewarded));
    return;
  }
  // Can still be true here after an interstitial, which the guard above lets pass. Left set, it
  // would make onFinish() count the new request as rewarded before its video was shown.
  mRewarded = false;
  mIsInterstitial = isInterstitial;
  mArgs = args;
  mType = type;
  if (isFree) {
    // Stands in for the SDK's report, so a free offer takes the same path through onFinish() and
    // onRewarded() as a watched video.
    mRewarded = true;
    Log::write("AdManager: free ad");
  } else if (isInterstitial) {
    showInterstitial(displayId);
  } else {
    showRewardedVideo(displayId);
  }
}

// The request goes to the SDK even when nothing is ready, so that a later press finds an advert loaded.
void AdManager::showInterstitial(const std::string& displayId) {
  Log::write("AdManager interstitialShow isInterstitialReady:", Log::boolText(VantorAds::isInterstitialReady()));
  VantorAds::interstitialRequest(displayId);
  if (VantorAds::isInterstitialReady()) VantorAds::interstitialShow(displayId);
}

void AdManager::showRewardedVideo(const std::string& displayId) {
  Log::write("AdManager rewardedVideoShow isRewardedVideoReady:", Log::boolText(VantorAds::isRewardedVideoReady()));
  VantorAds::rewardedVideoRequest(displayId);
  // When nothing is ready, no video starts and mRewarded stays false, so onFinish() keeps
  // returning early for this request.
  if (VantorAds::isRewardedVideoReady()) VantorAds::rewardedVideoShow(displayId);
}

// Polled, so it does nothing until a reward is flagged, and it handles each flagged reward once.
void AdManager::onFinish(const AdManagerCallback& cb) {
  if (mIsInterstitial || !mRewarded) return;
  Log::write("AdManager onFinish rewarded");
  mFinished.push_back({mType, mArgs, mIsInterstitial});
  mShowFinish = true;
  // Cleared before cb runs, so that an adShow() made from inside cb is not turned away by the
  // guard there.
  mRewarded = false;
  if (cb) cb(mType, mArgs, mIsInterstitial);
}

// Grants the waiting rewards oldest first. With two queued, mShowFinish is still true during the
// first cb and false during the second. An empty cb still empties the queue.
void AdManager::onRewarded(const AdManagerCallback& cb) {
  while (!mFinished.empty()) {
    // Taken out of the queue before cb runs, so the callback sees a queue and an mShowFinish that
    // no longer count this reward.
    const Request finished = std::move(mFinished.front());
    mFinished.pop_front();
    mShowFinish = !mFinished.empty();
    Log::write("AdManager onRewarded finish");
    if (cb) cb(finished.type, finished.args, finished.isInterstitial);
  }
}

nlohmann::json AdManager::dumpState() const {
  const GameObject* canvas = mWidgets.node("Self");
  const GameObject* dialog = mWidgets.node("Dialog");
  // Whether the layers that the update dialog hides are shown.
  nlohmann::json layers = nlohmann::json::object();
  // A layer that is not bound is left out of the object rather than reported as hidden.
  for (const char* layer : {"Other", "Effect", "Drone"})
    if (const GameObject* node = mWidgets.node(layer)) layers[layer] = node->activeSelf();
  nlohmann::json waiting = nlohmann::json::array();
  for (const Request& finished : mFinished) waiting.push_back(finished.type);
  // mType and mArgs keep the last request even after its reward was granted; waitingRewards shows
  // what is still owed. An unbound canvas or dialog appears as null.
  return {{"mShowFinish", mShowFinish},
          {"waitingRewards", waiting},
          {"mRewarded", mRewarded},
          {"mIsInterstitial", mIsInterstitial},
          {"mArgs", mArgs},
          {"mType", mType},
          {"mCanvas", canvas ? nlohmann::json(canvas->name()) : nlohmann::json()},
          {"mDialog", dialog ? nlohmann::json(dialog->name()) : nlohmann::json()},
          {"isShowDialog", isShowDialog()},
          {"layers", layers}};
}
