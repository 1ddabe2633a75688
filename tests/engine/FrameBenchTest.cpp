/*
 * Checks the summary figures of the frame timer and the script command "bench" that prints them.
 * The second test lets a script run a bench followed by a "mark" command, and uses the output
 * captured up to the mark to prove that the report was printed before the script went on.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "engine/FrameBench.h"
#include "engine/ScriptDriver.h"

namespace {
class FrameBenchTest : public ::testing::Test {
 protected:
  void SetUp() override { TestSupport::resetEngine(); }
  void TearDown() override { TestSupport::resetEngine(); }
};

std::vector<double> oneTo(int n) {
  std::vector<double> values;
  for (int i = n; i >= 1; --i) values.push_back(i);  // unsorted on purpose
  return values;
}

TEST_F(FrameBenchTest, PercentilesAreNearestRank) {
  // The rank is the share of the count, rounded up. For 150 values the median is rank 75 and p99
  // is 148.5, so rank 149; for 99 values they are 49.5, so 50, and 98.01, so 99. No values give
  // zeros.
  struct Case {
    std::vector<double> values;
    double median, p99, most;
  } cases[] = {{{}, 0, 0, 0},
               {{7.0}, 7, 7, 7},
               {{3.0, 1.0}, 1, 3, 3},
               {oneTo(100), 50, 99, 100},
               {oneTo(150), 75, 149, 150},
               {oneTo(99), 50, 99, 99}};
  for (const Case& c : cases) {
    const FrameBench::Summary s = FrameBench::summarise(c.values);
    EXPECT_EQ(s.median, c.median) << c.values.size();
    EXPECT_EQ(s.p99, c.p99) << c.values.size();
    EXPECT_EQ(s.most, c.most) << c.values.size();
  }
}

// The script waits while the frames are timed: the line after "bench" runs once the figures are out.
TEST_F(FrameBenchTest, BenchTimesItsFramesAndThenLetsTheScriptGoOn) {
  Engine& engine = Engine::instance();
  FrameBench::measureEmptyFrames(engine, 5);
  FrameBench::install();
  ScriptDriver& driver = ScriptDriver::instance();
  std::string reportBeforeMark;
  driver.addCommand("mark", [&](const std::vector<std::string>&) -> std::string {
    // Ends the capture to keep what was printed so far and starts a new one, since the call after
    // the loop needs a capture to end.
    reportBeforeMark = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return {};
  });
  driver.setInput(std::make_unique<std::istringstream>("bench phase 12\nmark\nquit\n"));
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
  testing::internal::CaptureStdout();
  for (int frames = 0; engine.step() && frames < 100; ++frames) {
  }
  testing::internal::GetCapturedStdout();
  EXPECT_NE(reportBeforeMark.find("bench phase frames 12 median_ms "), std::string::npos) << reportBeforeMark;
  EXPECT_NE(reportBeforeMark.find(" world_draws "), std::string::npos) << reportBeforeMark;
  EXPECT_NE(reportBeforeMark.find(" ui_draws "), std::string::npos) << reportBeforeMark;
  EXPECT_EQ(engine.exitCode(), 0);
  // A missing label or count, a count of 0, a word for a number and an extra argument all get the
  // same answer.
  for (const char* bad : {"bench", "bench phase", "bench phase 0", "bench phase x", "bench a 1 2"})
    EXPECT_EQ(driver.execute(bad), "usage: bench LABEL FRAMES (1 to 100000)") << bad;
}
}  // namespace
