/*
 * Sets the contract between the game's advert calls and a platform's implementation of them.
 * Requests and questions go in through these methods, while rewards, closings and the end of
 * initialisation come back by another path, the report queue and the delegates of VantorAds. Only
 * the forward declarations of the json library are included, so a file that implements dumpState()
 * needs the full header.
 */
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace VantorAdsSDK {
// Everything the game can ask of the advert SDK, in the SDK's slot order. Each platform form implements it.
class VantorAdsInterface {
 public:
  // Virtual because a bridge is owned and destroyed through a pointer to this interface.
  virtual ~VantorAdsInterface() = default;

  virtual void startWaterfallMode(const std::string& appId, const std::string& secret,
                                  const std::string& clientVersion, bool initializeAdjust) = 0;
  virtual void setAdapterPlacementId(const std::string& adapter, const std::string& video,
                                     const std::string& image) = 0;
  virtual void startRTBMode(const std::string& appId, const std::string& clientVersion, bool initializeAdjust) = 0;
  virtual void startMixedMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                              bool initializeAdjust) = 0;
  virtual void setDebugEnabled(bool debugEnabled, const std::string& androidId, const std::string& GAID) = 0;
  virtual void reload() = 0;
  // While this is false, VantorAdsScript sends no keep-alive, delivers no reports and does not ask
  // for a restart.
  virtual bool isInitialized() = 0;
  virtual void checkAdapter() = 0;
  virtual std::string getCustomParameter1() = 0;
  virtual std::string getCustomParameter2() = 0;
  virtual std::string getCustomParameter3() = 0;
  virtual std::string getCustomParameter4() = 0;
  virtual bool checkUpdate() = 0;
  // Asked every frame once initialised; as long as it stays true, each frame calls reload() again.
  virtual bool checkRestart() = 0;
  virtual void rewardedVideoRequest(const std::string& displayId) = 0;
  virtual void interstitialRequest(const std::string& displayId) = 0;
  virtual bool isRewardedVideoReady() = 0;
  virtual void rewardedVideoShow(const std::string& displayId) = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void interstitialShow(const std::string& displayId) = 0;
  virtual void setAdjustAccountUid(const std::string& accoutUid) = 0;
  virtual std::string getAdjustAttributionNetwork() = 0;
  // Called by VantorAdsScript whenever its timer reaches 120 s, not through VantorAds.
  virtual void userAlive() = 0;
  virtual void fixUnexpectedShutdown() = 0;
  virtual std::string getRewardedVideoReadyInfo() = 0;
  virtual std::string getInterstitialReadyInfo() = 0;

  // What the state dump shows of this form: at least {"form": name}. Never the application key.
  virtual nlohmann::json dumpState() const = 0;
};
}  // namespace VantorAdsSDK
