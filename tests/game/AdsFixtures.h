/*
 * Shared ground for the ad tests: a bridge that stands in for the SDK and a fixture that installs
 * it. A test sets the bridge's flags to choose its answers, runs the code, then compares `calls`
 * with the expected sequence. The delegates, the queue and AdManager are global, so the fixture
 * clears them before and after each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bridges/ads/VantorAds.h"
#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsQueue.h"
#include "offers/AdManager.h"

// A bridge that answers as told and writes down every call it receives, arguments included.
class RecordingBridge : public VantorAdsSDK::VantorAdsBridge {
 public:
  bool initialized = false;
  bool updateRequired = false;
  bool restart = false;
  bool rewardedReady = false;
  bool interstitialReady = false;
  std::vector<std::string> calls;

  // The second string is left unnamed and out of the record, so a test sees the app id, the
  // version and the flag.
  void startMixedMode(const std::string& appId, const std::string&, const std::string& clientVersion,
                      bool initializeAdjust) override {
    calls.push_back("startMixedMode " + appId + " " + clientVersion + (initializeAdjust ? " true" : " false"));
  }
  void reload() override { calls.push_back("reload"); }
  // Not written to `calls`, and neither is checkRestart(). Tests that compare the whole list
  // therefore need not count these two queries.
  bool isInitialized() override { return initialized; }
  bool checkUpdate() override {
    calls.push_back("checkUpdate");
    return updateRequired;
  }
  bool checkRestart() override { return restart; }
  void rewardedVideoRequest(const std::string& displayId) override { calls.push_back("rewardedVideoRequest " + displayId); }
  void interstitialRequest(const std::string& displayId) override { calls.push_back("interstitialRequest " + displayId); }
  bool isRewardedVideoReady() override {
    calls.push_back("isRewardedVideoReady");
    return rewardedReady;
  }
  void rewardedVideoShow(const std::string& displayId) override { calls.push_back("rewardedVideoShow " + displayId); }
  bool isInterstitialReady() override {
    calls.push_back("isInterstitialReady");
    return interstitialReady;
  }
  void interstitialShow(const std::string& displayId) override { calls.push_back("interstitialShow " + displayId); }
  void userAlive() override { calls.push_back("userAlive"); }
  void fixUnexpectedShutdown() override { calls.push_back("fixUnexpectedShutdown"); }
};

// Every test starts with a recording bridge, no delegates, an empty queue and no current request.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    auto recording = std::make_unique<RecordingBridge>();
    // The pointer is taken before the move, because setInstance() receives the ownership. It may
    // be used until TearDown() replaces the instance.
    bridge = recording.get();
    VantorAdsSDK::VantorAdsBridge::setInstance(std::move(recording));
    clearAds();
  }
  void TearDown() override {
    TestSupport::resetEngine();
    clearAds();
    VantorAdsSDK::VantorAdsBridge::setInstance(nullptr);
  }
  static void clearAds() {
    // Delegates set by a test capture its fixture, so they must be gone before that object is
    // destroyed.
    VantorAds::onRewarded = nullptr;
    VantorAds::onClosed = nullptr;
    VantorAds::onSdkInitialized = nullptr;
    VantorAdsSDK::VantorAdsQueue::getInstance().clear();
    AdManager::getInstance()->reset();
  }
  // Runs `work` and answers the log lines it wrote.
  template <class Work>
  static std::vector<std::string> logOf(Work&& work) {
    // Works for logging that goes to standard output. GoogleTest allows one capture at a time, so
    // `work` must not call logOf() itself.
    testing::internal::CaptureStdout();
    work();
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    // Line ends are stripped, and no output at all gives an empty vector.
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }

  RecordingBridge* bridge = nullptr;
};
