/*
 * Covers the path of SDK reports from a foreign thread to the game's delegates, and the upkeep
 * done by VantorAdsScript. Reports are put into VantorAdsQueue, and script.update(), called once
 * per frame, delivers them as long as the bridge says the SDK is initialised. The same update
 * sends the keep-alive and answers restart requests. Setting bridge->initialized is thus what
 * opens the gate in nearly all of these tests.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AdsFixtures.h"
#include "bridges/ads/VantorAdsScript.h"
#include "engine/Time.h"

using VantorAdsSDK::VantorAdsQueue;

namespace {
class AdsQueueTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Clears the clock left by earlier tests before the script starts.
    Time::reset();
    script.start();
  }
  // One frame of the script, `seconds` long.
  void frame(float seconds = 1.0f / 30.0f) {
    // Sets the frame time first, because the script's keep-alive counts by it.
    Time::beginFrame(seconds);
    script.update();
  }
  static VantorAdsQueue& queue() { return VantorAdsQueue::getInstance(); }

  VantorAdsScript script;
  std::vector<std::string> delivered;
};

TEST_F(AdsQueueTest, ReportsFromAnotherThreadArriveInOneFrameInArrivalOrder) {
  VantorAds::onRewarded = [this](const std::string& displayId, const std::string& adapter, const std::string& type,
                                 const std::string& placementId) {
    delivered.push_back("rewarded " + displayId + " " + adapter + " " + type + " " + placementId);
  };
  VantorAds::onClosed = [this](const std::string& displayId, const std::string&, const std::string&,
                               const std::string&, bool fix) {
    delivered.push_back("closed " + displayId + (fix ? " true" : " false"));
  };
  VantorAds::onSdkInitialized = [this] { delivered.push_back("initialized"); };
  std::thread sdk([] {
    queue().enqueueOnSdkInitialized();
    queue().enqueueOnRewarded("SIGN", "ad", "REWARDED_VIDEO", "p1");
    queue().enqueueOnClosed("SIGN", "ad", "REWARDED_VIDEO", "p1", true);
  });
  // Joining before the frame guarantees that all three reports are queued, which fixes both the
  // order and the logged counts.
  sdk.join();
  bridge->initialized = true;
  const auto lines = logOf([&] { frame(); });
  // The count is logged before each delivery and includes the report about to go out, hence 3, 2,
  // 1.
  EXPECT_EQ(lines, (std::vector<std::string>{"VantorAdsSDK Queue:3", "VantorAdsSDK Queue:2", "VantorAdsSDK Queue:1"}));
  EXPECT_EQ(delivered, (std::vector<std::string>{"initialized", "rewarded SIGN ad REWARDED_VIDEO p1", "closed SIGN true"}));
  EXPECT_EQ(queue().size(), 0u);
}

TEST_F(AdsQueueTest, ReportsWaitUntilTheSdkAnswersInitialised) {
  VantorAds::onRewarded = [this](const std::string& displayId, const std::string&, const std::string&,
                                 const std::string&) { delivered.push_back(displayId); };
  queue().enqueueOnRewarded("EARLY", "", "", "");
  // Five frames without an initialised SDK must keep the report, not drop it; it later arrives
  // ahead of the newer one.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(delivered.empty());
  queue().enqueueOnRewarded("LATE", "", "", "");
  bridge->initialized = true;
  frame();
  EXPECT_EQ(delivered, (std::vector<std::string>{"EARLY", "LATE"}));
}

TEST_F(AdsQueueTest, AReportWithoutItsDelegateIsDroppedAfterItsLogLine) {
  bridge->initialized = true;
  // The fixture has cleared onClosed, so there is no one to call. The report still leaves the
  // queue instead of blocking those behind it.
  queue().enqueueOnClosed("ADPLAY1", "", "", "", false);
  const auto lines = logOf([&] { frame(); });
  EXPECT_EQ(lines, std::vector<std::string>{"VantorAdsSDK Queue:1"});
  EXPECT_EQ(queue().size(), 0u);
}

TEST_F(AdsQueueTest, ADelegateThatReplacesItselfFinishesItsCall) {
  bridge->initialized = true;
  std::string seen;
  VantorAds::onRewarded = [&seen](const std::string& displayId, const std::string&, const std::string&,
                                  const std::string&) {
    // Assigning null destroys the stored function, and the reference to `seen` lives in its
    // closure. The next line works because the queue does not run the stored object itself.
    VantorAds::onRewarded = nullptr;
    seen = displayId;
  };
  queue().enqueueOnRewarded("ADDSPEED", "", "", "");
  frame();
  EXPECT_EQ(seen, "ADDSPEED");
}

TEST_F(AdsQueueTest, KeepAliveEvery120SecondsOfInitialisedFrameTimeOnly) {
  auto keepAlives = [this] { return std::count(bridge->calls.begin(), bridge->calls.end(), "userAlive"); };
  // Frames before the SDK is up do not count.
  for (int i = 0; i < 200; ++i) frame(1.0f);
  EXPECT_EQ(keepAlives(), 0);
  bridge->initialized = true;
  // Whole seconds add up exactly in a float, so the limit can be tested to the frame: nothing
  // after 119, one call on the 120th.
  for (int i = 0; i < 119; ++i) frame(1.0f);
  EXPECT_EQ(keepAlives(), 0);
  const auto lines = logOf([&] { frame(1.0f); });
  EXPECT_EQ(keepAlives(), 1);
  EXPECT_EQ(lines, std::vector<std::string>{"VantorAdsSDK userAlive"});
  bridge->initialized = false;
  // Time without the SDK neither counts nor triggers a call. The 500 seconds here leave the total
  // at zero, where the first call put it, so a full 120 are needed again.
  for (int i = 0; i < 500; ++i) frame(1.0f);
  bridge->initialized = true;
  for (int i = 0; i < 119; ++i) frame(1.0f);
  EXPECT_EQ(keepAlives(), 1);
  frame(1.0f);
  EXPECT_EQ(keepAlives(), 2);
}

TEST_F(AdsQueueTest, ARestartRequestIsAnsweredWithAReloadInTheSameFrame) {
  bridge->initialized = true;
  bridge->restart = true;
  const auto lines = logOf([&] { frame(); });
  EXPECT_EQ(lines, std::vector<std::string>{"VantorAdsSDK Restart"});
  // The reload is the sole entry because the bridge does not record checkRestart().
  EXPECT_EQ(bridge->calls, std::vector<std::string>{"reload"});
}

TEST_F(AdsQueueTest, OnlyAResumeOfAnInitialisedSdkRepairs) {
  struct Case {
    bool initialized;
    bool paused;
    bool repairs;
  };
  // A false `paused` means the application resumes. Of the four combinations, just the resume with
  // an initialised SDK makes one bridge call and one log line.
  for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{false, true, false},
                        Case{true, false, true}}) {
    bridge->calls.clear();
    bridge->initialized = c.initialized;
    const auto lines = logOf([&] { script.onApplicationPause(c.paused); });
    EXPECT_EQ(bridge->calls.size(), c.repairs ? 1u : 0u) << c.initialized << c.paused;
    EXPECT_EQ(lines.size(), c.repairs ? 1u : 0u);
    if (c.repairs) {
      EXPECT_EQ(lines[0], "VantorAdsSDK fixUnexpectedShutdown");
    }
  }
}
}  // namespace
