/*
 * Drives input, clock, dumps and scripts one frame at a time, with scripts read from streams in
 * memory. The script tests share one order: give the driver its input, add a hook that calls
 * beforeFrame, then step the engine until it stops or a frame limit is reached, so a script that
 * never ends cannot hang the test. The commands a test adds write into its local variables, which
 * are checked after the loop. Engine, driver, clock, input and dump sections are shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <vector>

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
  // Reset before and after, so that a test neither starts from the state of another nor leaves its
  // own behind.
  void SetUp() override { TestSupport::resetEngine(); }
  void TearDown() override { TestSupport::resetEngine(); }
};

TEST_F(DriverTest, PointerEdgesLastOneFrame) {
  // The pointer change shows after beginFrame: the button counts as pressed down in that frame and
  // merely as held in the next.
  Input::setPointer(true, {10, 20});
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown());
  EXPECT_TRUE(Input::getMouseButton());
  // From (10, 20) to (30, 20) the pointer moves along x alone, so the y axis must read exactly 0.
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
  // Press and release both arrive before one beginFrame. The press is reported in that frame and
  // the release waits for the next, so neither edge is lost.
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
  // 86399 is the last second of the first day and 86400 = 24 * 3600 the first of the second. The
  // year 2000 divides by 400 and so has a February 29.
  struct Case {
    std::int64_t seconds;
    const char* date;
  } cases[] = {{0, "1970-01-01"}, {86399, "1970-01-01"}, {86400, "1970-01-02"}, {1797984000, "2026-12-23"},
               {951782400, "2000-02-29"}};
  for (const auto& c : cases) EXPECT_EQ(LocalClock::dateOf(c.seconds), c.date) << c.seconds;
  LocalClock::set(1000);
  // Parts of a second add up between calls: 0.6 + 0.6 = 1.2 gives one whole second. Cutting each
  // call would give 1000, rounding each would give 1002.
  LocalClock::advance(0.6);
  LocalClock::advance(0.6);
  EXPECT_EQ(LocalClock::now(), 1001);
}

TEST_F(DriverTest, ScriptWaitsFramesAndStopsOnABadLine) {
  int seen = -1;
  ScriptDriver& driver = ScriptDriver::instance();
  // A command answers with an empty text when it succeeded and with its error otherwise.
  driver.addCommand("mark", [&](const std::vector<std::string>&) -> std::string {
    seen = static_cast<int>(Time::frameCount());
    return {};
  });
  // "clock 500" sets the time and "clock +10" adds to it, hence 510 below. The unknown "nope" ends
  // the run with exit code 2, so the second "mark" is not reached.
  driver.setInput(std::make_unique<std::istringstream>("# setup\nframes 3\nmark\nclock 500\nclock +10\nnope 1\nmark\n"));
  Engine& engine = Engine::instance();
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
  int frames = 0;
  while (engine.step() && frames < 20) ++frames;
  EXPECT_EQ(seen, 4);  // three frames passed, the fourth ran the line
  EXPECT_EQ(LocalClock::now(), 510);
  EXPECT_EQ(engine.exitCode(), 2);
  EXPECT_TRUE(driver.finished());
  // Called directly, execute hands the error back as text.
  EXPECT_EQ(driver.execute("frames x"), "usage: frames N");
}

TEST_F(DriverTest, UntilWaitsForADumpValueOrItsTime) {
  int counter = 0;
  // "list" is an array, so the path Test/list/x asks it for a name it cannot have and the wait
  // must end as "none".
  Dump::addSection("Test", [&] { return nlohmann::json{{"n", counter}, {"list", {1, 2}}}; });
  std::vector<long long> marks;
  ScriptDriver& driver = ScriptDriver::instance();
  driver.addCommand("mark", [&](const std::vector<std::string>&) -> std::string {
    marks.push_back(Time::frameCount());
    return {};
  });
  Engine& engine = Engine::instance();
  engine.addBeforeSceneHook([&] {
    // Must come before beforeFrame, so that in frame 5 the script already sees 5.
    ++counter;  // the value the dump reads in this frame
    ScriptDriver::instance().beforeFrame();
  });
  // Reached at the fifth frame; never reached, so 0.5 s of 1/30 s frames; a list read by name; then the end.
  driver.setInput(std::make_unique<std::istringstream>(
      "until Test/n 5 10\nmark\nuntil Test/n 0 0.5\nmark\nuntil Test/list/x 1 0\nmark\nuntil Test/n 1 1e9\n"));
  testing::internal::CaptureStdout();
  int frames = 0;
  while (engine.step() && frames < 60) ++frames;
  const std::string log = testing::internal::GetCapturedStdout();
  // Cleared before the first ASSERT, which may leave the function: the section reads the local
  // counter by reference and must not outlive it.
  Dump::clear();
  ASSERT_EQ(marks.size(), 3u) << log;
  EXPECT_EQ(marks[0], 5);
  // 0.5 s at 30 frames a second is 15 frames; one frame either way is allowed for rounding.
  EXPECT_NEAR(static_cast<double>(marks[1] - marks[0]), 15.0, 1.0);
  // A wait of 0 seconds gives up at once, and the script goes on in the next frame.
  EXPECT_EQ(marks[2], marks[1] + 1);
  EXPECT_NE(log.find("until Test/n 0: still "), std::string::npos) << log;
  EXPECT_NE(log.find("until Test/list/x 1: still none"), std::string::npos) << log;
  // The last line asks for 1e9 seconds, more than the week allowed (604800 s), so it is refused
  // and ends the run.
  EXPECT_EQ(engine.exitCode(), 2);
  EXPECT_NE(log.find("usage: until PATH VALUE S"), std::string::npos) << log;
  // In a JSON Pointer a tilde is followed by 0 or 1, so "~2" makes the path invalid.
  EXPECT_NE(driver.execute("until Test/n~2 1 1").find("bad PATH"), std::string::npos);
  EXPECT_EQ(driver.execute("until Test/n 1"), "usage: until PATH VALUE S (S in seconds, at most a week)");
}

// A script names a text without its JSON quotes and a number by its value; each wait here ends in its frame.
TEST_F(DriverTest, UntilTakesTextsAndNumbersAsAScriptWritesThem) {
  Dump::addSection("Test", [] { return nlohmann::json{{"name", "UIHelp(Clone)"}, {"rate", 1.0}}; });
  std::vector<long long> marks;
  ScriptDriver& driver = ScriptDriver::instance();
  driver.addCommand("mark", [&](const std::vector<std::string>&) -> std::string {
    marks.push_back(Time::frameCount());
    return {};
  });
  driver.setInput(std::make_unique<std::istringstream>(
      "until Test/name UIHelp(Clone) 5\nmark\nuntil Test/name \"UIHelp(Clone)\" 5\nmark\n"
      "until Test/rate 1 5\nmark\nuntil Test/rate 1.0 5\nmark\nuntil Test/rate 2 0\nmark\n"));
  Engine& engine = Engine::instance();
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
  testing::internal::CaptureStdout();
  int frames = 0;
  while (engine.step() && frames < 30) ++frames;
  const std::string log = testing::internal::GetCapturedStdout();
  Dump::clear();
  ASSERT_EQ(marks.size(), 5u) << log;
  // Stops before the fifth mark, because the wait ahead of that one runs out instead of matching.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(marks[i], marks[i - 1] + 1) << log;  // the next frame, no wait
  EXPECT_NE(log.find("until Test/rate 2: still 1.0"), std::string::npos) << log;
}

TEST_F(DriverTest, DumpReplacesInvalidUtf8) {
  // 0xC3 opens a two-byte sequence but "(" cannot continue it, and 0xFF never occurs in UTF-8.
  // Each of the two becomes U+FFFD and the "(" stays. The second text is valid and must come
  // through unchanged.
  Dump::addSection("Texts", [] { return nlohmann::json{{"name", std::string("Gare \xC3(\xFF")}, {"ok", "caf\xC3\xA9"}}; });
  testing::internal::CaptureStdout();
  const std::string error = ScriptDriver::instance().execute("dump");
  const std::string out = testing::internal::GetCapturedStdout();
  Dump::clear();
  EXPECT_EQ(error, "");
  ASSERT_EQ(out.rfind("dump ", 0), 0u) << out;
  // Skips the five characters of "dump " to reach the JSON.
  const auto state = nlohmann::json::parse(out.substr(5));
  EXPECT_EQ(state["Texts"]["name"], "Gare \uFFFD(\uFFFD");
  EXPECT_EQ(state["Texts"]["ok"], "caf\u00E9");
}

TEST_F(DriverTest, OutOfRangeNumbersAndNulBytesAreRefused) {
  ScriptDriver& driver = ScriptDriver::instance();
  LocalClock::set(1'800'000'000);
  // The cases run in order on one clock. After "clock 253402300799", the last second of the year
  // 9999, the refused lines change nothing, so "+1" is one too many. After "clock 0", "+1.5"
  // leaves the clock reading 1. The texts with a NUL are given their length (13 and 10), since a
  // plain literal would end at the NUL.
  const std::pair<std::string, const char*> cases[] = {
      {"frames 1000000000", ""},
      {"frames 1000000001", "at most 1000000000"},
      {"frames 9.3e18", "at most 1000000000"},
      {"frames 1e300", "at most 1000000000"},
      {std::string("frames 1\0junk", 13), "NUL"},
      {std::string("frames 1 \0", 10), "NUL"},
      {"clock 253402300799", ""},
      {"clock 253402300800", "usage: clock"},
      {"clock 1e300", "usage: clock"},
      {"clock -1e300", "usage: clock"},
      {"clock +1e300", "usage: clock"},
      {"clock +1", "usage: clock"},  // one second too late
      {"clock 0", ""},
      {"clock -1", "usage: clock"},  // before 1970
      {"clock +1.5", ""},
  };
  for (const auto& [line, error] : cases) {
    const std::string answer = driver.execute(line);
    // An empty expectation means the line must be accepted; otherwise the answer must contain the
    // given words.
    if (*error == '\0')
      EXPECT_EQ(answer, "") << line;
    else
      EXPECT_NE(answer.find(error), std::string::npos) << line << " answered \"" << answer << "\"";
  }
  EXPECT_EQ(LocalClock::now(), 1);
}

// An endless repetition of one block of text, like /dev/zero.
class EndlessBuffer : public std::streambuf {
 public:
  // The read area points into mBlock itself, so the object has to stay where it was made.
  explicit EndlessBuffer(std::string block) : mBlock(std::move(block)) {
    setg(mBlock.data(), mBlock.data(), mBlock.data() + mBlock.size());
  }

 protected:
  // Called when the block is used up; starts it again and never reports an end. The block must
  // hold at least one character.
  int_type underflow() override {
    setg(mBlock.data(), mBlock.data(), mBlock.data() + mBlock.size());
    return traits_type::to_int_type(mBlock[0]);
  }

 private:
  std::string mBlock;
};

struct EndlessStream : std::istream {
  // The base class is built before the buffer member, so it starts without one. Setting the buffer
  // in the body also clears the error state that the null buffer left.
  explicit EndlessStream(std::string block) : std::istream(nullptr), buffer(std::move(block)) { rdbuf(&buffer); }
  EndlessBuffer buffer;
};

TEST_F(DriverTest, OverlongLinesAndScriptsStopTheRun) {
  struct Case {
    // With its newline a comment line takes 65537 bytes: 1023 of them stay under 64 MiB (67108864
    // bytes) and the 1024th goes over, which is the line number expected in the log.
    std::string block;
    const char* log;
  };
  // Zeros never end a line; the comment lines are each as long as a line may be.
  const Case cases[] = {{std::string(4096, '\0'), "script: line 1: the line is longer than 64 KiB"},
                        {"#" + std::string(ScriptDriver::kLongestLine - 1, ' ') + "\n",
                         "script: line 1024: the script is longer than 64 MiB"}};
  for (const Case& c : cases) {
    // The first case leaves a finished driver and an exit code of 2, which must not carry over to
    // the second.
    TestSupport::resetEngine();
    ScriptDriver& driver = ScriptDriver::instance();
    driver.setInput(std::make_unique<EndlessStream>(c.block));
    Engine& engine = Engine::instance();
    engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
    testing::internal::CaptureStdout();
    int frames = 0;
    while (engine.step() && frames < 5) ++frames;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine.exitCode(), 2);
    EXPECT_TRUE(driver.finished());
    EXPECT_NE(log.find(c.log), std::string::npos) << log.substr(0, 200);
  }
}

TEST_F(DriverTest, LongestLineStillRuns) {
  ScriptDriver& driver = ScriptDriver::instance();
  // "echo " takes 5 characters, so the line is exactly as long as allowed. The output is the rest
  // of it plus a newline, which gives the size checked below.
  std::string script = "echo " + std::string(ScriptDriver::kLongestLine - 5, 'x') + "\nframes 2\n";
  driver.setInput(std::make_unique<std::istringstream>(script));
  Engine& engine = Engine::instance();
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
  testing::internal::CaptureStdout();
  for (int i = 0; i < 4 && engine.step(); ++i) {
  }
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(engine.exitCode(), 0);
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(log.size(), ScriptDriver::kLongestLine - 5 + 1);
}
}  // namespace
