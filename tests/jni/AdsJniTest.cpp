#include <gtest/gtest.h>
#include <jni.h>

#include <sstream>
#include <string>
#include <vector>

#include "bridges/ads/VantorAds.h"
#include "bridges/ads/VantorAdsQueue.h"
#include "TestJvm.h"
#include "bridges/ads/android/VantorAdsAndroid.h"

using VantorAdsSDK::VantorAdsAndroid;
using VantorAdsSDK::VantorAdsQueue;

namespace {
jclass sdkClass() { return env()->FindClass("com/vnt/ads/VantorAds"); }

// What the stand-in SDK wrote down since the last call, and forgets it.
std::vector<std::string> takeCalls() { return takeRecordedCalls(sdkClass()); }

// Takes a comma-separated list of the SDK methods that are to answer true; an empty string leaves
// none.
void setTrueAnswers(const char* names) {
  JNIEnv* e = env();
  jclass sdk = sdkClass();
  e->SetStaticObjectField(sdk, e->GetStaticFieldID(sdk, "trueAnswers", "Ljava/lang/String;"), e->NewStringUTF(names));
}

void setRefuseKey(bool refuse) {
  JNIEnv* e = env();
  jclass sdk = sdkClass();
  // The signature "Z" stands for a Java boolean and has to match the field's declared type, or the
  // lookup fails.
  e->SetStaticBooleanField(sdk, e->GetStaticFieldID(sdk, "refuseKey", "Z"), refuse ? JNI_TRUE : JNI_FALSE);
}

// Runs the work and returns what it printed to stdout, split into lines. GoogleTest allows one
// capture of stdout at a time, so calls must not be nested.
template <class Work>
std::vector<std::string> logOf(Work&& work) {
  testing::internal::CaptureStdout();
  work();
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

class JniAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jvm(), nullptr) << "no JVM";
    JNIEnv* e = env();
    jclass activityClass = e->FindClass("com/trackfall/test/TestActivity");
    ASSERT_NE(activityClass, nullptr);
    activity = e->NewObject(activityClass, e->GetMethodID(activityClass, "<init>", "()V"));
    // The bridge prints its version while it is being built, so the output is kept for the test
    // that checks it.
    lines = logOf([&] { bridge = std::make_unique<VantorAdsAndroid>(jvm(), activity); });
    // Fetching the calls also forgets them, so those made while building the bridge do not show up
    // in a test's list.
    takeCalls();
    setTrueAnswers("");
    setRefuseKey(false);
    VantorAdsQueue::getInstance().clear();
  }
  void TearDown() override {
    // The static field outlives the test, and a refusal left on would make later starts fail.
    setRefuseKey(false);
    bridge.reset();
    // The delegates may hold lambdas that refer to local variables of the finished test, so they
    // must not survive it.
    VantorAds::onRewarded = nullptr;
    VantorAds::onClosed = nullptr;
    VantorAds::onSdkInitialized = nullptr;
    VantorAdsQueue::getInstance().clear();
  }

  jobject activity = nullptr;
  std::unique_ptr<VantorAdsAndroid> bridge;
  std::vector<std::string> lines;
};

TEST_F(JniAdsTest, JniTheBridgeFindsTheSdkAndLogsItsVersion) {
  EXPECT_NE(bridge->vantorAdsInstance, nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"VantorAdsSDK Android VantorAdsAndroid Version:stand-in 1.0"});
}

TEST_F(JniAdsTest, JniEveryCallReachesJavaWithItsArgumentsAndResultKind) {
  setTrueAnswers("isInitialized,checkUpdate,isInterstitialReady");
  VantorAdsAndroid& b = *bridge;
  // Each answer carries the name of the method that gave it, so a getter wired to the wrong Java
  // method shows up here.
  const std::vector<std::string> answers{
      b.getCustomParameter1(), b.getCustomParameter2(), b.getCustomParameter3(), b.getCustomParameter4(),
      b.getAdjustAttributionNetwork(), b.getRewardedVideoReadyInfo(), b.getInterstitialReadyInfo()};
  EXPECT_EQ(answers, (std::vector<std::string>{"getCustomParameter1-answer", "getCustomParameter2-answer",
                                               "getCustomParameter3-answer", "getCustomParameter4-answer",
                                               "getAdjustAttributionNetwork-answer",
                                               "getRewardedVideoReadyInfo-answer", "getInterstitialReadyInfo-answer"}));
  EXPECT_TRUE(b.isInitialized());
  EXPECT_TRUE(b.checkUpdate());
  // checkRestart and isRewardedVideoReady are not in the list of true answers, so they give false.
  // A bridge that returned true for everything would fail here.
  EXPECT_FALSE(b.checkRestart());
  EXPECT_FALSE(b.isRewardedVideoReady());
  EXPECT_TRUE(b.isInterstitialReady());
  // Drops the getter calls above, so that the list below begins with the first start.
  takeCalls();

  b.startWaterfallMode("ABC12345", "0123456789abcdef0123456789abcdef", "1.0.1", true);
  b.setAdapterPlacementId("AdWords", "video-1", "image-1");
  b.startRTBMode("ABC12345", "1.0.1", false);
  b.startMixedMode("ABC12345", "0123456789abcdef0123456789abcdef", "1.0.1", false);
  b.setDebugEnabled(true, "android-id", "gaid");
  b.reload();
  b.checkAdapter();
  b.rewardedVideoRequest("SIGN");
  b.interstitialRequest("ADPLAY1");
  b.rewardedVideoShow("ADDSPEED");
  b.interstitialShow("ADPLAY2");
  b.setAdjustAccountUid("uid-7");
  b.userAlive();
  b.fixUnexpectedShutdown();
  const std::string key = "String:0123456789abcdef0123456789abcdef";
  // Each argument is recorded with its Java type, so a swapped, missing or wrongly typed one
  // changes the text. Each of the three starts is preceded by setListener, so that the SDK has
  // somewhere to report from the beginning.
  EXPECT_EQ(takeCalls(),
            (std::vector<std::string>{
                "setListener(String:listener)",
                "startWaterfallMode(TestActivity:TestActivity,String:ABC12345," + key + ",String:1.0.1,boolean:true)",
                "setAdapterPlacementId(String:AdWords,String:video-1,String:image-1)",
                "setListener(String:listener)",
                "startRTBMode(TestActivity:TestActivity,String:ABC12345,String:1.0.1,boolean:false)",
                "setListener(String:listener)",
                "startMixedMode(TestActivity:TestActivity,String:ABC12345," + key + ",String:1.0.1,boolean:false)",
                "setDebugEnabled(boolean:true,String:android-id,String:gaid)",
                "reload()",
                "checkAdapter()",
                "rewardedVideoRequest(String:SIGN)",
                "interstitialRequest(String:ADPLAY1)",
                "rewardedVideoShow(String:ADDSPEED)",
                "interstitialShow(String:ADPLAY2)",
                "setAdjustAccountUid(String:uid-7)",
                "userAlive()",
                "fixUnexpectedShutdown()"}));
}

TEST_F(JniAdsTest, JniReportsFromAJavaThreadArriveOnTheMainLoopThroughTheQueue) {
  // The start comes first because it is what registers the listener that the Java thread reports
  // to.
  const auto started = logOf([&] { bridge->startMixedMode("ABC12345", "0123456789abcdef0123456789abcdef", "1.0.1", false); });
  EXPECT_EQ(started, std::vector<std::string>{"VantorAdsSDK Android VantorAdsListenerProxy"});
  std::vector<std::string> delivered;
  // These lambdas write to a local list, which makes both the moment and the order of delivery
  // visible.
  VantorAds::onSdkInitialized = [&] { delivered.push_back("initialized"); };
  VantorAds::onRewarded = [&](const std::string& displayId, const std::string& adapter, const std::string& type,
                              const std::string& placementId) {
    delivered.push_back("rewarded " + displayId + " " + adapter + " " + type + " " + placementId);
  };
  VantorAds::onClosed = [&](const std::string& displayId, const std::string&, const std::string&, const std::string&,
                            bool fix) { delivered.push_back("closed " + displayId + (fix ? " true" : " false")); };

  JNIEnv* e = env();
  jclass sdk = sdkClass();
  std::string objectAnswers;
  const auto reported = logOf([&] {
    auto seen = static_cast<jstring>(
        e->CallStaticObjectMethod(sdk, e->GetStaticMethodID(sdk, "reportFromThread", "()Ljava/lang/String;")));
    // A pending Java exception must be ruled out before further JNI calls. The assertion leaves
    // just the lambda, but objectAnswers then stays empty and the comparison below fails.
    ASSERT_FALSE(e->ExceptionCheck());
    const char* chars = e->GetStringUTFChars(seen, nullptr);
    // Copies the text, since the characters are no longer valid once they have been released.
    objectAnswers = chars;
    e->ReleaseStringUTFChars(seen, chars);
  });
  EXPECT_EQ(objectAnswers, "VantorAdsListenerProxy true true");
  // The log lines are written as the reports arrive, before the game has been told of them.
  EXPECT_EQ(reported, (std::vector<std::string>{
                          "VantorAdsSDK Android onSdkInitialized",
                          "VantorAdsSDK Android onRewarded:SIGN,Stand,REWARDED_VIDEO,p1",
                          "VantorAdsSDK Android onClosed:SIGN,Stand,REWARDED_VIDEO,p1 isFixUnexpectedShutdown:True"}));
  // Nothing reaches the game until the main loop delivers.
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(VantorAdsQueue::getInstance().size(), 3u);
  // Delivers the three waiting reports on this thread, in the order they came in.
  VantorAdsQueue::getInstance().update();
  EXPECT_EQ(delivered, (std::vector<std::string>{"initialized", "rewarded SIGN Stand REWARDED_VIDEO p1", "closed SIGN true"}));
}
// A start the SDK refuses is logged with the SDK's own words, but never with the key they repeat.
TEST_F(JniAdsTest, JniARefusedStartIsLoggedWithoutTheApplicationKey) {
  setRefuseKey(true);
  const std::string key = "0123456789abcdef0123456789abcdef";
  const auto lines = logOf([&] { bridge->startMixedMode("ABC12345", key, "1.0.1", false); });
  // One single line has to name the failed call and carry the SDK's message with the key replaced
  // by ***. The search for the key itself covers each captured line.
  bool reported = false;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
    reported = reported || (line.find("startMixedMode failed") != std::string::npos &&
                            line.find("unknown application key *** for ABC12345") != std::string::npos);
  }
  EXPECT_TRUE(reported) << ::testing::PrintToString(lines);
  // The key is masked in the log alone: the call itself still reached Java with the full key.
  EXPECT_EQ(takeCalls().back(), "startMixedMode(TestActivity:TestActivity,String:ABC12345,String:" + key +
                                    ",String:1.0.1,boolean:false)");
}
}  // namespace
