#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "TestJvm.h"
#include "bridges/tools/Tools.h"
#include "bridges/tools/android/VNTToolsAndroid.h"

using VantorTools::VNTToolsAndroid;

namespace {
jclass standIn(const char* name) { return env()->FindClass(name); }

std::string staticText(const char* className, const char* field) {
  JNIEnv* e = env();
  jclass owner = standIn(className);
  auto text = static_cast<jstring>(e->GetStaticObjectField(owner, e->GetStaticFieldID(owner, field, "Ljava/lang/String;")));
  const char* chars = e->GetStringUTFChars(text, nullptr);
  // Copied before the release, after which chars may no longer be read.
  std::string value(chars);
  e->ReleaseStringUTFChars(text, chars);
  return value;
}

void setCountryAnswer(const char* code) {
  JNIEnv* e = env();
  jclass owner = standIn("com/vantor/tools/CountryCode");
  e->SetStaticObjectField(owner, e->GetStaticFieldID(owner, "answer", "Ljava/lang/String;"), e->NewStringUTF(code));
}

// What the stand-in Tools class wrote down since the last call, and forgets it.
std::vector<std::string> takeToolsCalls() { return takeRecordedCalls(standIn("com/vantor/tools/Tools")); }

class ToolsJniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jvm(), nullptr) << "no JVM";
    JNIEnv* e = env();
    jclass activityClass = standIn("com/trackfall/test/ToolsActivity");
    ASSERT_NE(activityClass, nullptr);
    activity = e->NewObject(activityClass, e->GetMethodID(activityClass, "<init>", "()V"));
    bridge = std::make_unique<VNTToolsAndroid>(jvm(), activity);
    ASSERT_TRUE(bridge->ready());
    // Drops whatever was recorded up to here, so a test compares only the calls it makes itself.
    takeToolsCalls();
  }
  void TearDown() override { setCountryAnswer("DE"); }
  jobject activity = nullptr;
  std::unique_ptr<VNTToolsAndroid> bridge;
};

TEST_F(ToolsJniTest, TheCountryCodeComesBackInLowerCaseAndTheAddressUnchanged) {
  struct Case {
    const char *java, *answered;
  };
  // "Gb" shows that only the capital changes, and "" that an empty answer stays empty.
  for (const Case& c : {Case{"DE", "de"}, Case{"pt", "pt"}, Case{"", ""}, Case{"Gb", "gb"}}) {
    setCountryAnswer(c.java);
    EXPECT_EQ(bridge->GetCountryCode(), c.answered) << c.java;
  }
  // The plug-in is given the application context, not the activity.
  EXPECT_EQ(staticText("com/vantor/tools/CountryCode", "lastContext"), "Application");
  EXPECT_EQ(bridge->GetEthernetNetAddress(), "192.168.17.4");
}

TEST_F(ToolsJniTest, VibrateAndRestartReachJavaWithTheirArguments) {
  // A length beyond 32 bits shows that the 64-bit argument arrives whole.
  bridge->Vibrate(5'000'000'123LL, 250);
  bridge->Vibrate(30, 50);
  bridge->RestartAPP();
  EXPECT_EQ(takeToolsCalls(), (std::vector<std::string>{"Vibrate Application 5000000123 250",
                                                        "Vibrate Application 30 50", "RestartAPP Application"}));
}

TEST_F(ToolsJniTest, TheFacadeCallsTheBridgeInstalledAsTheInstance) {
  // The move hands the bridge over, so the fixture's own pointer is null from here on.
  VantorTools::VNTToolsBridge::SetInstance(std::move(bridge));
  VantorTools::Tools::Vibrate(50, 250);
  setCountryAnswer("FR");
  EXPECT_EQ(VantorTools::Tools::GetCountryCode(), "fr");
  // Uninstalled here because the instance does not belong to the fixture and would otherwise stay
  // for later tests.
  VantorTools::VNTToolsBridge::SetInstance(nullptr);
  EXPECT_EQ(takeToolsCalls(), (std::vector<std::string>{"Vibrate Application 50 250"}));
}

// Without an activity every call answers as the inert form does.
TEST_F(ToolsJniTest, AnActivityWithoutAContextLeavesTheInertAnswers) {
  // Capturing has to begin before the construction, since the constructor itself prints the
  // message.
  testing::internal::CaptureStdout();
  VNTToolsAndroid without(jvm(), nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(without.ready());
  EXPECT_NE(log.find("VantorTools Android: no Java environment or activity"), std::string::npos) << log;
  without.Vibrate(30, 50);
  EXPECT_TRUE(takeToolsCalls().empty());
  EXPECT_EQ(without.GetEthernetNetAddress(), VantorTools::VNTToolsBridge::kNoAddress);
}
}  // namespace
