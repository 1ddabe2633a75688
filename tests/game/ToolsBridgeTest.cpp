/*
 * Checks the two forms behind the static Tools calls. With a plain VNTToolsBridge installed, only
 * the country code is worked out, from the locale variables, and no request reaches the platform.
 * With no bridge installed by the test, a vibration arrives at the headless platform as a recorded
 * request.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "bridges/tools/Tools.h"
#include "bridges/tools/VNTToolsBridge.h"
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"

namespace {
using VantorTools::Tools;
using VantorTools::VNTToolsBridge;

// Sets an environment variable for one case and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the case.
  ScopedEnv(const char* name, const char* value) : mName(name) {
    // The old value is copied, since setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) mOld = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { mOld ? setenv(mName, mOld->c_str(), 1) : unsetenv(mName); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* mName;
  std::optional<std::string> mOld;
};

class ToolsBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { TestSupport::resetEngine(); }
  void TearDown() override {
    // Removes the inert bridge a test installed, so that the next one starts from the default
    // form.
    VNTToolsBridge::SetInstance(nullptr);
    TestSupport::resetEngine();
  }
  HeadlessPlatform& platform() { return dynamic_cast<HeadlessPlatform&>(Engine::instance().platform()); }
};

TEST_F(ToolsBridgeTest, TheInertFormAnswersTheLocalesRegionAndDoesNothingElse) {
  struct Case {
    const char *all, *messages, *lang, *region;
  };
  // LC_ALL wins over LC_MESSAGES, and that over LANG. "fr_ca.ISO-8859-1@euro" gives "CA": the part
  // after the underscore, cut at the dot and in capitals. Without a region the answer is "US".
  const Case cases[] = {{nullptr, nullptr, "de_DE.UTF-8", "DE"},
                        {"pt_BR", nullptr, "de_DE.UTF-8", "BR"},
                        {nullptr, "fr_ca.ISO-8859-1@euro", "de_DE", "CA"},
                        {nullptr, nullptr, "C.UTF-8", "US"},
                        {nullptr, nullptr, nullptr, "US"},
                        {nullptr, nullptr, "en_", "US"}};
  VNTToolsBridge::SetInstance(std::make_unique<VNTToolsBridge>());
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    EXPECT_EQ(Tools::GetCountryCode(), c.region) << (c.lang ? c.lang : "no LANG");
  }
  EXPECT_EQ(Tools::GetEthernetNetAddress(), VNTToolsBridge::kNoAddress);
  Tools::Vibrate(30, 50);
  Tools::RestartAPP();
  EXPECT_TRUE(platform().requests().empty());
}

TEST_F(ToolsBridgeTest, TheDesktopFormBuzzesThroughThePlatform) {
  Tools::Vibrate(50, 250);
  EXPECT_EQ(platform().requests(), (std::vector<HeadlessPlatform::Request>{{"vibrate", "50 ms at 250"}}));
}
}  // namespace
