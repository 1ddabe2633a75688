#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {
// The lines of the run that begin with one of the prefixes, in order.
std::vector<std::string> linesStartingWith(const TestSupport::RunResult& run, const std::vector<std::string>& prefixes) {
  std::vector<std::string> found;
  for (const std::string& line : run.lines)
    if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return line.rfind(p, 0) == 0; }))
      found.push_back(line);
  return found;
}

// The game hears the app's pause, resume and focus changes in the order they came, and a headless run
// shows what it asked of the device.
TEST(PlatformRunTest, TheGameHearsAppChangesInOrder) {
  TestSupport::TempDir data;
  const auto run = TestSupport::runGame(
      "seconds 2\napp unfocus\napp pause\nframes 2\napp resume\napp focus\nframes 2\nplatform\nquit\n",
      {"--seed", "7", "--clock", "1800000000"}, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(linesStartingWith(run, {"Game OnApplication", "platform "}),
            (std::vector<std::string>{"Game OnApplicationFocus False", "Game OnApplicationPause True",
                                      "Game OnApplicationPause False", "Game OnApplicationFocus True", "platform []"}))
      << run.output;
}

TEST(PlatformRunTest, ABadAppCommandStopsTheScript) {
  TestSupport::TempDir data;
  const auto run = TestSupport::runGame("app sleep\nframes 2\n", {}, data.path().string());
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("script: line 1: usage: app pause|resume|focus|unfocus|lose-context"), std::string::npos)
      << run.output;
}
}  // namespace
