#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/ScriptDriver.h"
#include "engine/Time.h"

namespace {
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { TestSupport::resetEngine(); }
  void TearDown() override { TestSupport::resetEngine(); }
};

TEST_F(DriverTest, PointerEdgesLastOneFrame) {
  Input::setPointer(true, {10, 20});
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown());
  EXPECT_TRUE(Input::getMouseButton());
  Input::movePointer({30, 20});
  Input::beginFrame();
  EXPECT_FALSE(Input::getMouseButtonDown());
  EXPECT_TRUE(Input::getMouseButton());
  EXPECT_GT(Input::getAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::getAxis("Mouse Y"), 0.0f);
  Input::setPointer(false, {30, 20});
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonUp());
  EXPECT_FALSE(Input::getMouseButton());
}

TEST_F(DriverTest, TapInsideOneFrameIsStillSeen) {
  Input::setPointer(true, {5, 5});
  Input::setPointer(false, {5, 5});
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown());
  EXPECT_FALSE(Input::getMouseButtonUp());
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonUp());
  EXPECT_FALSE(Input::getMouseButton());
}

TEST_F(DriverTest, LocalClockDatesAndAdvances) {
  struct Case {
    std::int64_t seconds;
    const char* date;
  } cases[] = {{0, "1970-01-01"}, {86399, "1970-01-01"}, {86400, "1970-01-02"}, {1797984000, "2026-12-23"},
               {951782400, "2000-02-29"}};
  for (const auto& c : cases) EXPECT_EQ(LocalClock::dateOf(c.seconds), c.date) << c.seconds;
  LocalClock::set(1000);
  LocalClock::advance(0.6);
  LocalClock::advance(0.6);
  EXPECT_EQ(LocalClock::now(), 1001);
}

TEST_F(DriverTest, ScriptWaitsFramesAndStopsOnABadLine) {
  int seen = -1;
  ScriptDriver& driver = ScriptDriver::instance();
  driver.addCommand("mark", [&](const std::vector<std::string>&) -> std::string {
    seen = static_cast<int>(Time::frameCount());
    return {};
  });
  driver.setInput(std::make_unique<std::istringstream>("# setup\nframes 3\nmark\nclock 500\nclock +10\nnope 1\nmark\n"));
  Engine& engine = Engine::instance();
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
  int frames = 0;
  while (engine.step() && frames < 20) ++frames;
  EXPECT_EQ(seen, 4);  // three frames passed, the fourth ran the line
  EXPECT_EQ(LocalClock::now(), 510);
  EXPECT_EQ(engine.exitCode(), 2);
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(driver.execute("frames x"), "usage: frames N");
}

TEST_F(DriverTest, DumpReplacesInvalidUtf8) {
  Dump::addSection("Texts", [] { return nlohmann::json{{"name", std::string("Gare \xC3(\xFF")}, {"ok", "caf\xC3\xA9"}}; });
  testing::internal::CaptureStdout();
  const std::string error = ScriptDriver::instance().execute("dump");
  const std::string out = testing::internal::GetCapturedStdout();
  Dump::clear();
  EXPECT_EQ(error, "");
  ASSERT_EQ(out.rfind("dump ", 0), 0u) << out;
  const auto state = nlohmann::json::parse(out.substr(5));
  EXPECT_EQ(state["Texts"]["name"], "Gare \uFFFD(\uFFFD");
  EXPECT_EQ(state["Texts"]["ok"], "caf\u00E9");
}
}  // namespace
