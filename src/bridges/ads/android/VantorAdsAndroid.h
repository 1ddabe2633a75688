#pragma once
#include <jni.h>

#include <memory>

#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/android/JavaCalls.h"

namespace VantorAdsSDK {
// The bridge on Android: every operation calls the method of the same name on the SDK object
// ("com.vnt.ads.VantorAds".getInstance()) with the same arguments, the start methods after handing the SDK
// a new listener proxy. Without the SDK's classes every answer stays inert.
class VantorAdsAndroid : public VantorAdsBridge {
 public:
  // `activity` is the app's current activity, which the platform provides.
  VantorAdsAndroid(JavaVM* vm, jobject activity);
  ~VantorAdsAndroid() override;

  void startWaterfallMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                          bool initializeAdjust) override;
  void setAdapterPlacementId(const std::string& adapter, const std::string& video, const std::string& image) override;
  void startRTBMode(const std::string& appId, const std::string& clientVersion, bool initializeAdjust) override;
  void startMixedMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                      bool initializeAdjust) override;
  void setDebugEnabled(bool debugEnabled, const std::string& androidId, const std::string& GAID) override;
  void reload() override;
  bool isInitialized() override;
  void checkAdapter() override;
  std::string getCustomParameter1() override;
  std::string getCustomParameter2() override;
  std::string getCustomParameter3() override;
  std::string getCustomParameter4() override;
  bool checkUpdate() override;
  bool checkRestart() override;
  void rewardedVideoRequest(const std::string& displayId) override;
  void interstitialRequest(const std::string& displayId) override;
  bool isRewardedVideoReady() override;
  void rewardedVideoShow(const std::string& displayId) override;
  bool isInterstitialReady() override;
  void interstitialShow(const std::string& displayId) override;
  void setAdjustAccountUid(const std::string& accoutUid) override;
  std::string getAdjustAttributionNetwork() override;
  void userAlive() override;
  void fixUnexpectedShutdown() override;
  std::string getRewardedVideoReadyInfo() override;
  std::string getInterstitialReadyInfo() override;
  nlohmann::json dumpState() const override;

  jobject activity = nullptr;
  jobject vantorAdsInstance = nullptr;

 private:
  using Arguments = std::vector<JavaCalls::Argument>;
  void call(const char* name, const Arguments& args = {});
  bool ask(const char* name);
  std::string text(const char* name);
  // setListener with a new proxy, then the start method.
  void start(const char* name, const Arguments& args);

  std::unique_ptr<JavaCalls> mCalls;
};
}  // namespace VantorAdsSDK
