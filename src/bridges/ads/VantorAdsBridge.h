#pragma once
#include <memory>
#include <string>

#include "bridges/ads/VantorAdsInterface.h"

namespace VantorAdsSDK {
// The form used where no advert SDK is present: every answer is inert (nothing done, false, empty text).
// Holds the process's one bridge: the platform's form, installed once at start, else an inert one.
class VantorAdsBridge : public VantorAdsInterface {
 public:
  static VantorAdsInterface& instance();
  // The start-up choice of form; tests put their own in. The previous one, if any, is released.
  static void setInstance(std::unique_ptr<VantorAdsInterface> bridge);

  void startWaterfallMode(const std::string&, const std::string&, const std::string&, bool) override {}
  void setAdapterPlacementId(const std::string&, const std::string&, const std::string&) override {}
  void startRTBMode(const std::string&, const std::string&, bool) override {}
  void startMixedMode(const std::string&, const std::string&, const std::string&, bool) override {}
  void setDebugEnabled(bool, const std::string&, const std::string&) override {}
  void reload() override {}
  bool isInitialized() override { return false; }
  void checkAdapter() override {}
  std::string getCustomParameter1() override { return {}; }
  std::string getCustomParameter2() override { return {}; }
  std::string getCustomParameter3() override { return {}; }
  std::string getCustomParameter4() override { return {}; }
  bool checkUpdate() override { return false; }
  bool checkRestart() override { return false; }
  void rewardedVideoRequest(const std::string&) override {}
  void interstitialRequest(const std::string&) override {}
  bool isRewardedVideoReady() override { return false; }
  void rewardedVideoShow(const std::string&) override {}
  bool isInterstitialReady() override { return false; }
  void interstitialShow(const std::string&) override {}
  void setAdjustAccountUid(const std::string&) override {}
  std::string getAdjustAttributionNetwork() override { return {}; }
  void userAlive() override {}
  void fixUnexpectedShutdown() override {}
  std::string getRewardedVideoReadyInfo() override { return {}; }
  std::string getInterstitialReadyInfo() override { return {}; }

  nlohmann::json dumpState() const override;
};
}  // namespace VantorAdsSDK
