/*
 * Runs the desktop ad provider on a clock the tests advance by hand, so loading and watching times
 * are checked without real waiting. Its reports go into VantorAdsQueue, and the fixture drains
 * that queue into `reports` through the VantorAds delegates. Most tests call startWatching()
 * first, then run() to just before and just after a time limit, and try close() or skip() on both
 * sides of it.
 */
#include <gtest/gtest.h>

#include "AdsFixtures.h"
#include "bridges/ads/desktop/VantorAdsDesktop.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/UiModule.h"

using VantorAdsSDK::VantorAdsDesktop;
using VantorAdsSDK::VantorAdsQueue;

namespace {
// The desktop provider on its own clock, with its reports collected from the queue as the main loop would.
class AdsDesktopTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The interface and the asset directory are set up before the provider starts, since it puts a
    // screen of its own into the scene.
    UiModule::install();
    previousRoot = Resources::root();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    VantorAds::onRewarded = [this](const std::string& displayId, const std::string&, const std::string& type,
                                   const std::string&) { reports.push_back("rewarded " + displayId + " " + type); };
    VantorAds::onClosed = [this](const std::string& displayId, const std::string&, const std::string& type,
                                 const std::string&, bool) { reports.push_back("closed " + displayId + " " + type); };
    VantorAds::onSdkInitialized = [this] { reports.push_back("initialized"); };
    // The first setting is the answer of checkUpdate(); the second lists the placements that load
    // without being requested.
    provider = std::make_unique<VantorAdsDesktop>(VantorAdsDesktop::Settings{false, {"SIGN", "ADPLAY1"}});
    provider->startMixedMode("TRK20461", "0123456789abcdef0123456789abcdef", "1.0.1", false);
  }
  void TearDown() override {
    // The provider goes before the base class empties the queue, so reports it has queued by then
    // are not carried into the next test.
    provider.reset();
    Resources::setRoot(previousRoot);
    AdsTest::TearDown();
  }
  // Runs the provider's clock for `seconds` in frames of 1/30 s and delivers what it reported.
  void run(float seconds) {
    // The small margin keeps rounding from adding a frame: for 0.3 s, nine steps of 1/30 may sum
    // to slightly less than 0.3, and a plain comparison would then run a tenth.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 30.0f) provider->advance(1.0f / 30.0f);
    // Reports come from the provider's own thread, so they must have reached the queue before
    // update() delivers them here.
    provider->waitForReports();
    VantorAdsQueue::getInstance().update();
  }
  void startWatching(const char* displayId, bool rewarded) {
    // Three seconds cover the start and the first load. The start report is then cleared, which
    // leaves `reports` with what the advert itself causes.
    run(3.0f);
    reports.clear();
    if (rewarded) {
      provider->rewardedVideoRequest(displayId);
      // A failed ASSERT returns from this helper only, which is why the callers wrap it in
      // ASSERT_NO_FATAL_FAILURE.
      ASSERT_TRUE(provider->isRewardedVideoReady());
      provider->rewardedVideoShow(displayId);
    } else {
      provider->interstitialRequest(displayId);
      ASSERT_TRUE(provider->isInterstitialReady());
      provider->interstitialShow(displayId);
    }
    ASSERT_TRUE(provider->advert().has_value());
  }

  std::string previousRoot;
  std::unique_ptr<VantorAdsDesktop> provider;
  std::vector<std::string> reports;
};

TEST_F(AdsDesktopTest, ReportsInitialisedShortlyAfterStartFromItsOwnThread) {
  EXPECT_NE(Engine::instance().scene().find("VantorAdsDesktop/Screen"), nullptr);
  // The two runs bracket the start delay: not yet done after 0.3 s, done by 0.6 s.
  run(0.3f);
  EXPECT_FALSE(provider->isInitialized());
  EXPECT_TRUE(reports.empty());
  run(0.3f);
  EXPECT_TRUE(provider->isInitialized());
  EXPECT_EQ(reports, std::vector<std::string>{"initialized"});
}

TEST_F(AdsDesktopTest, NothingIsReadyUntilLoadedAndAnUnknownPlacementLoadsOnRequest) {
  run(1.0f);
  provider->rewardedVideoRequest("SIGN");
  EXPECT_FALSE(provider->isRewardedVideoReady());
  run(1.5f);
  EXPECT_TRUE(provider->isRewardedVideoReady());
  provider->rewardedVideoRequest("ADDSPEED");
  // Readiness refers to the placement requested last. It drops from true to false here although
  // the advert for SIGN is still unused, and the show call is then ignored.
  EXPECT_FALSE(provider->isRewardedVideoReady());
  provider->rewardedVideoShow("ADDSPEED");
  EXPECT_FALSE(provider->advert().has_value());
  run(1.6f);
  EXPECT_TRUE(provider->isRewardedVideoReady());
}

TEST_F(AdsDesktopTest, ARewardedVideoWatchedToTheEndPaysOnClose) {
  ASSERT_NO_FATAL_FAILURE(startWatching("SIGN", true));
  EXPECT_FALSE(provider->close());
  // Together with the 0.2 s below this brackets a length of six seconds: close() is refused at 5.9
  // s and accepted at 6.1 s.
  run(5.9f);
  EXPECT_FALSE(provider->close());
  EXPECT_TRUE(reports.empty());
  run(0.2f);
  // Once the video has run to its end there is nothing left to skip; close() is the way out, and
  // it reports the reward before the closing.
  EXPECT_FALSE(provider->skip());
  EXPECT_TRUE(provider->close());
  provider->waitForReports();
  VantorAdsQueue::getInstance().update();
  EXPECT_EQ(reports, (std::vector<std::string>{"rewarded SIGN REWARDED_VIDEO", "closed SIGN REWARDED_VIDEO"}));
  EXPECT_FALSE(provider->advert().has_value());
}

TEST_F(AdsDesktopTest, SkippingIsAllowedAfterTwoSecondsAndPaysNothing) {
  ASSERT_NO_FATAL_FAILURE(startWatching("SIGN", true));
  // Skipping is refused at 1.9 s and allowed at 2.1 s. The skipped video yields a close report
  // without a reward.
  run(1.9f);
  EXPECT_FALSE(provider->skip());
  run(0.2f);
  EXPECT_TRUE(provider->skip());
  provider->waitForReports();
  VantorAdsQueue::getInstance().update();
  EXPECT_EQ(reports, std::vector<std::string>{"closed SIGN REWARDED_VIDEO"});
}

TEST_F(AdsDesktopTest, AnInterstitialLastsFourSecondsAndNeverRewards) {
  ASSERT_NO_FATAL_FAILURE(startWatching("ADPLAY1", false));
  run(3.9f);
  EXPECT_FALSE(provider->close());
  run(0.2f);
  EXPECT_TRUE(provider->close());
  provider->waitForReports();
  VantorAdsQueue::getInstance().update();
  EXPECT_EQ(reports, std::vector<std::string>{"closed ADPLAY1 INTERSTITIAL"});
}

TEST_F(AdsDesktopTest, TheNextAdvertOfAPlacementLoadsWhileOneIsShown) {
  ASSERT_NO_FATAL_FAILURE(startWatching("SIGN", true));
  // These 2.1 s serve twice: they pass the skip limit and give the next advert of the same
  // placement time to load.
  run(2.1f);
  ASSERT_TRUE(provider->skip());
  provider->rewardedVideoRequest("SIGN");
  EXPECT_TRUE(provider->isRewardedVideoReady());
  provider->rewardedVideoShow("SIGN");
  ASSERT_TRUE(provider->advert().has_value());
  // Every advert makes the player wait its two seconds before skipping.
  run(1.0f);
  EXPECT_FALSE(provider->skip());
  run(1.1f);
  ASSERT_TRUE(provider->skip());
  provider->rewardedVideoRequest("SIGN");
  EXPECT_TRUE(provider->isRewardedVideoReady());
}

TEST_F(AdsDesktopTest, NothingIsShownOverAnAdvertOnScreen) {
  ASSERT_NO_FATAL_FAILURE(startWatching("SIGN", true));
  provider->interstitialRequest("ADPLAY1");
  // ADPLAY1 has had time to load by now, so it is the advert on screen that makes the answer
  // false.
  EXPECT_FALSE(provider->isInterstitialReady());
  provider->interstitialShow("ADPLAY1");
  EXPECT_EQ(provider->advert()->displayId, "SIGN");
}

TEST_F(AdsDesktopTest, CheckUpdateAnswersItsSetting) {
  EXPECT_FALSE(provider->checkUpdate());
  // Answers without having been started, as the value comes straight from the settings.
  VantorAdsDesktop mustUpdate(VantorAdsDesktop::Settings{true, {}});
  EXPECT_TRUE(mustUpdate.checkUpdate());
}
}  // namespace
