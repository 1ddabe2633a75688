#pragma once
#include <string>

#include "bridges/ads/VantorAdsDelegates.h"

// The game's face of the advert SDK: each call goes to the platform's bridge (VantorAdsBridge::instance()).
// The SDK's reports come back on the main loop through the three delegates, which the game sets.
class VantorAds {
 public:
  static inline VantorAdsOnRewarded onRewarded;
  static inline VantorAdsOnClosed onClosed;
  static inline VantorAdsOnSdkInitialized onSdkInitialized;

  // Each start also puts the per-frame script ("VantorAds") into the scene, once.
  static void startWaterfallMode(const std::string& appId, const std::string& secret,
                                 const std::string& clientVersion, bool initializeAdjust);
  static void setAdapterPlacementId(const std::string& adapter, const std::string& video, const std::string& image);
  static void startRTBMode(const std::string& appId, const std::string& clientVersion, bool initializeAdjust);
  static void startMixedMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                             bool initializeAdjust);
  static void setDebugEnabled(bool debugEnabled, const std::string& androidId, const std::string& GAID);
  static void reload();
  static bool isInitialized();
  static void checkAdapter();
  static std::string getCustomParameter1();
  static std::string getCustomParameter2();
  static std::string getCustomParameter3();
  static std::string getCustomParameter4();
  static bool checkUpdate();
  static bool checkRestart();
  static void rewardedVideoRequest(const std::string& displayId);
  static void interstitialRequest(const std::string& displayId);
  static bool isRewardedVideoReady();
  static void rewardedVideoShow(const std::string& displayId);
  static bool isInterstitialReady();
  static void interstitialShow(const std::string& displayId);
  static void setAdjustAccountUid(const std::string& accoutUid);
  static std::string getAdjustAttributionNetwork();
  static std::string getRewardedVideoReadyInfo();
  static std::string getInterstitialReadyInfo();

 private:
  static void addScript();
};
