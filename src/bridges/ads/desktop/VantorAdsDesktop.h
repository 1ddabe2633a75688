#pragma once
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsListener.h"
#include "bridges/ads/desktop/ReportThread.h"

namespace VantorAdsSDK {
// The advert provider of desktop builds, where no advert SDK exists. It behaves as a mediation SDK does:
// it reports initialised shortly after start, keeps one rewarded video and one interstitial loaded per
// placement and loads the next after each one shown. A shown advert is a full-window layer over the game
// (DesktopAdvertLayer) that plays for its length; the skip button comes after a while, the close button at
// the end. Closing a rewarded video watched to the end reports onRewarded, then onClosed; skipping reports
// only onClosed. Every report comes from the provider's own thread through the listener and the queue.
// Its clock is the game's frame time, advanced by the layer.
class VantorAdsDesktop : public VantorAdsBridge {
 public:
  static constexpr float kRewardedSeconds = 6.0f;
  static constexpr float kInterstitialSeconds = 4.0f;
  static constexpr float kSkipAfterSeconds = 2.0f;
  static constexpr float kInitialiseSeconds = 0.5f;
  static constexpr float kLoadSeconds = 1.5f;

  enum class Kind { RewardedVideo, Interstitial };
  struct Settings {
    // What checkUpdate() answers: whether this client must be updated from the store.
    bool updateRequired = false;
    // Placements loaded as soon as the SDK is up; others load on their first request.
    std::vector<std::string> placements;
  };
  struct Advert {
    Kind kind = Kind::RewardedVideo;
    std::string displayId;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool canSkip() const { return elapsed >= kSkipAfterSeconds && !ended(); }
    bool ended() const { return elapsed >= duration; }
  };

  explicit VantorAdsDesktop(Settings settings);
  ~VantorAdsDesktop() override;

  void startWaterfallMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                          bool initializeAdjust) override;
  void startRTBMode(const std::string& appId, const std::string& clientVersion, bool initializeAdjust) override;
  void startMixedMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                      bool initializeAdjust) override;
  void reload() override;
  bool isInitialized() override { return mInitialized.load(); }
  bool checkUpdate() override { return mSettings.updateRequired; }
  void rewardedVideoRequest(const std::string& displayId) override;
  void interstitialRequest(const std::string& displayId) override;
  bool isRewardedVideoReady() override;
  void rewardedVideoShow(const std::string& displayId) override;
  bool isInterstitialReady() override;
  void interstitialShow(const std::string& displayId) override;
  void userAlive() override { ++mUserAliveCount; }
  void fixUnexpectedShutdown() override { ++mFixUnexpectedShutdownCount; }
  std::string getRewardedVideoReadyInfo() override { return readyInfo(Kind::RewardedVideo); }
  std::string getInterstitialReadyInfo() override { return readyInfo(Kind::Interstitial); }
  nlohmann::json dumpState() const override;

  // Advances the provider's clock: start-up, loading and the advert on screen.
  void advance(float seconds);
  // The player's presses on the layer; false when that button is not shown.
  bool skip();
  bool close();
  const std::optional<Advert>& advert() const { return mAdvert; }
  // Returns once every report the provider has made so far is in the queue.
  void waitForReports() { mReports.waitIdle(); }
  int userAliveCount() const { return mUserAliveCount; }
  int fixUnexpectedShutdownCount() const { return mFixUnexpectedShutdownCount; }

 private:
  // Seconds until an advert of one kind for one placement is loaded; 0: loaded.
  struct Placement {
    float rewardedLoad = kLoadSeconds;
    float interstitialLoad = kLoadSeconds;
  };
  void start(const std::string& appId);
  Placement& placement(const std::string& displayId);
  bool isReady(Kind kind) const;
  void show(Kind kind, const std::string& displayId);
  void finish(bool watched);
  std::string readyInfo(Kind kind) const;

  Settings mSettings;
  bool mStarted = false;
  float mStartClock = 0.0f;
  bool mInitialiseReported = false;
  std::atomic<bool> mInitialized{false};
  std::map<std::string, Placement> mPlacements;
  std::string mLastRequest[2];
  std::optional<Advert> mAdvert;
  // False when the layer's template is missing: nothing can be shown then.
  bool mCanDraw = false;
  int mUserAliveCount = 0;
  int mFixUnexpectedShutdownCount = 0;
  VantorAdsListener mListener{"Desktop"};
  // Last, so it stops before the state its reports read.
  ReportThread mReports;
};
}  // namespace VantorAdsSDK
