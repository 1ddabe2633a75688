/*
 * Takes ad requests through AdManager from adShow() to the granted reward. Each test places a
 * request, plays the SDK's part by calling the VantorAds delegates directly, and polls with
 * frame(), which collects what the finish and reward steps hand out. The two steps are separate
 * because a reward may have to wait behind an open menu after its finish step has run. The
 * bridge's call list and the captured log show what reached the SDK and what was refused.
 */
#include <gtest/gtest.h>

#include "AdsFixtures.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
// What one call of a finish or reward callback received. The defaulted comparison lets EXPECT_EQ
// check whole sequences, order included.
struct Step {
  std::string type;
  AdManager::Args args;
  bool isInterstitial;
  bool operator==(const Step&) const = default;
};

// The ad flow on a canvas with the update dialog and the layers it hides; the bridge records.
class AdManagerTest : public AdsTest {
 protected:
  void SetUp() override {
    // The recording bridge has to be in place before ads().init(), which starts the SDK at once;
    // that start is the first call the tests find in the list.
    AdsTest::SetUp();
    Scene& scene = Engine::instance().scene();
    // Object names matter here: the tests look up "Dialog/Menu/Button", "Other" and "Effect" by
    // path below the canvas.
    canvas = scene.createObject("Canvas");
    GameObject* menu = scene.createObject("Menu", scene.createObject("Dialog", canvas));
    scene.createObject("Title", menu)->addComponent<Text>();
    GameObject* button = scene.createObject("Button", menu);
    button->addComponent<Button>();
    scene.createObject("Text", button)->addComponent<Text>();
    scene.createObject("Other", canvas);
    scene.createObject("Effect", canvas);
    ads().init(canvas);
  }
  static AdManager& ads() { return *AdManager::getInstance(); }
  // One frame of the game's polling: the finish step, then the reward step when the screen is clear.
  void frame(bool menuOpen = false) {
    // The finish step comes first, so a request that is already paid for can pass both steps in a
    // single frame.
    ads().onFinish([this](const std::string& type, const AdManager::Args& args, bool interstitial) {
      finished.push_back({type, args, interstitial});
    });
    // An open menu holds back the reward step alone; the finish step above still runs.
    if (!menuOpen)
      ads().onRewarded([this](const std::string& type, const AdManager::Args& args, bool interstitial) {
        rewarded.push_back({type, args, interstitial});
      });
  }
  static void reportReward(const std::string& displayId) { VantorAds::onRewarded(displayId, "ad", "REWARDED_VIDEO", "p"); }

  GameObject* canvas = nullptr;
  std::vector<Step> finished;
  std::vector<Step> rewarded;
};

TEST_F(AdManagerTest, InitStartsTheSdkInMixedModeWithTheBuildSettings) {
  ASSERT_FALSE(bridge->calls.empty());
  // rfind() with position 0 can match at the start of the string only, which makes this a prefix
  // check.
  EXPECT_EQ(bridge->calls[0].rfind("startMixedMode ", 0), 0u);
  EXPECT_NE(bridge->calls[0].find(" 1.0.1 false"), std::string::npos);
  EXPECT_NE(Engine::instance().scene().find("VantorAds"), nullptr);
  EXPECT_FALSE(ads().isShowDialog());
}

TEST_F(AdManagerTest, AFreeOfferReachesTheFinishStepInTheNextFrameWithoutTheSdk) {
  bridge->calls.clear();
  // The last argument marks the offer as free, the one before it as an interstitial. A free offer
  // counts as watched without a report from the SDK.
  const auto lines = logOf([&] { ads().adShow("SPEED_UP", "ADDSPEED", {2}, false, true); });
  EXPECT_EQ(lines, std::vector<std::string>{"AdManager: free ad"});
  EXPECT_TRUE(bridge->calls.empty());
  frame();
  EXPECT_EQ(finished, (std::vector<Step>{{"SPEED_UP", {2}, false}}));
  EXPECT_EQ(rewarded, finished);
}

TEST_F(AdManagerTest, AWatchedVideoIsGrantedOnlyInTheFirstFrameWithNoMenuOpen) {
  bridge->rewardedReady = true;
  ads().adShow("OFFLINE", "SIGN", {0}, false, false);
  EXPECT_EQ(bridge->calls.back(), "rewardedVideoShow SIGN");
  frame();
  // Showing the video is not enough: until the SDK reports the reward, neither step has anything
  // to hand out.
  EXPECT_TRUE(finished.empty());
  reportReward("SIGN");
  frame(true);
  EXPECT_EQ(finished, (std::vector<Step>{{"OFFLINE", {0}, false}}));
  EXPECT_TRUE(rewarded.empty());
  // A second frame behind the menu must not repeat the finish step; the frame after it has a clear
  // screen and grants the reward.
  frame(true);
  frame();
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_EQ(rewarded, (std::vector<Step>{{"OFFLINE", {0}, false}}));
  // A granted reward is used up, so further polling must not pay it again.
  frame();
  EXPECT_EQ(rewarded.size(), 1u);
}

TEST_F(AdManagerTest, TheRequestGoesToTheSdkEvenWhenNothingIsReady) {
  bridge->calls.clear();
  const auto lines = logOf([&] { ads().adShow("FREE_BUILD", "ADDGOLD1", {1}, false, false); });
  // Readiness is asked before and after the request. The bridge still answers no the second time,
  // so no show call follows and the log line says False.
  EXPECT_EQ(bridge->calls,
            (std::vector<std::string>{"isRewardedVideoReady", "rewardedVideoRequest ADDGOLD1", "isRewardedVideoReady"}));
  EXPECT_EQ(lines, std::vector<std::string>{"AdManager rewardedVideoShow isRewardedVideoReady:False"});
  bridge->calls.clear();
  bridge->interstitialReady = true;
  ads().adShow("MAIN_UPGRADE", "ADPLAY1", {}, true, false);
  // With an advert ready the same sequence ends in the show call.
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"isInterstitialReady", "interstitialRequest ADPLAY1",
                                                     "isInterstitialReady", "interstitialShow ADPLAY1"}));
}

TEST_F(AdManagerTest, AnInterstitialNeverReachesEitherStep) {
  ads().adShow("MAIN_UPGRADE", "ADPLAY1", {}, true, false);
  // Even a reward report that carries the interstitial's own display id must not produce a finish
  // or a reward.
  reportReward("ADPLAY1");
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(rewarded.empty());
  // A later request replaces it, as any request replaces an interstitial.
  ads().adShow("GIFT_DRONE", "ADDGOLD2", {4}, false, true);
  frame();
  EXPECT_EQ(finished, (std::vector<Step>{{"GIFT_DRONE", {4}, false}}));
}

TEST_F(AdManagerTest, ASecondRequestBeforeAnyReportReplacesTheFirst) {
  ads().adShow("SPEED_UP", "ADDSPEED", {1}, false, false);
  ads().adShow("FREE_BUILD", "ADDGOLD1", {3}, false, false);
  // The report pays the request that is current when it arrives, with that request's arguments
  // {3}; the first request with {1} is gone.
  reportReward("ADDGOLD1");
  frame();
  EXPECT_EQ(rewarded, (std::vector<Step>{{"FREE_BUILD", {3}, false}}));
}

TEST_F(AdManagerTest, ARequestWhileARewardWaitsIsDroppedWithTheSkipLine) {
  ads().adShow("OFFLINE", "SIGN", {0}, false, false);
  reportReward("SIGN");
  bridge->calls.clear();
  // No frame has run since the report, so the reward has not passed its finish step. The new
  // request is dropped although it is free, and the bridge hears nothing of it.
  const auto lines = logOf([&] { ads().adShow("SPEED_UP", "ADDSPEED", {1}, false, true); });
  EXPECT_EQ(lines, std::vector<std::string>{"AdManager adShow skip mRewarded:True"});
  EXPECT_TRUE(bridge->calls.empty());
  frame();
  EXPECT_EQ(rewarded, (std::vector<Step>{{"OFFLINE", {0}, false}}));
}

// A reward whose finish step has run waits for a clear screen; an offer still up (the offline dialog under a
// gift offer) can ask for its own video meanwhile, and both rewards are granted, in the order they came.
TEST_F(AdManagerTest, ARewardWaitingForAClearScreenSurvivesTheNextRequest) {
  bridge->rewardedReady = true;
  ads().adShow("FREE_BUILD", "ADDGOLD1", {0}, false, false);
  reportReward("ADDGOLD1");
  // Runs the finish step behind the menu, which leaves the reward waiting and lets the next
  // adShow() through, unlike a request made before that step.
  frame(true);
  ASSERT_EQ(finished, (std::vector<Step>{{"FREE_BUILD", {0}, false}}));
  ads().adShow("OFFLINE", "SIGN", {0}, false, false);
  EXPECT_TRUE(ads().mShowFinish);
  frame(true);
  EXPECT_TRUE(rewarded.empty());
  reportReward("SIGN");
  // One clear frame finishes the second request and then grants both rewards, calling the reward
  // callback twice.
  frame();
  EXPECT_EQ(finished, (std::vector<Step>{{"FREE_BUILD", {0}, false}, {"OFFLINE", {0}, false}}));
  EXPECT_EQ(rewarded, finished);
  EXPECT_FALSE(ads().mShowFinish);
  frame();
  EXPECT_EQ(rewarded.size(), 2u);
}

TEST_F(AdManagerTest, ClosingAnAdvertChangesNothing) {
  ads().adShow("OFFLINE", "SIGN", {0}, false, false);
  // A close report writes its log line and nothing else: payment hangs on the reward report, so
  // the request stays unfinished.
  const auto lines = logOf([] { VantorAds::onClosed("SIGN", "ad", "REWARDED_VIDEO", "p", true); });
  EXPECT_EQ(lines, std::vector<std::string>{"AdManager onClosed displayId:SIGN isFixUnexpectedShutdown:True"});
  frame();
  EXPECT_TRUE(finished.empty());
}

TEST_F(AdManagerTest, AnUpdateRequiredAtSdkStartShowsTheDialogAndHidesTheLayers) {
  // Has to be set before the start report, because the manager asks checkUpdate() while handling
  // it.
  bridge->updateRequired = true;
  const auto lines = logOf([] { VantorAds::onSdkInitialized(); });
  EXPECT_EQ(lines, std::vector<std::string>{"AdManager onSdkInitialized checkUpdate:True"});
  EXPECT_TRUE(ads().isShowDialog());
  EXPECT_FALSE(canvas->find("Other")->activeSelf());
  EXPECT_FALSE(canvas->find("Effect")->activeSelf());
  // The dialog has no way to close it.
  canvas->find("Dialog/Menu/Button")->getComponent<Button>()->click();
  EXPECT_TRUE(ads().isShowDialog());
}

TEST_F(AdManagerTest, NoUpdateRequiredLeavesTheDialogHidden) {
  const auto lines = logOf([] { VantorAds::onSdkInitialized(); });
  EXPECT_EQ(lines, std::vector<std::string>{"AdManager onSdkInitialized checkUpdate:False"});
  EXPECT_FALSE(ads().isShowDialog());
  EXPECT_TRUE(canvas->find("Other")->activeSelf());
}
}  // namespace
