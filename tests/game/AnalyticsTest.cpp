/*
 * Checks which analytics events leave AdjustManager and how EventsLogSink writes them to disk. The
 * fixture puts a RecordingSink into the AdjustManager singleton; the tests drive the manager by
 * frame time, by building count or by direct event calls, then compare what arrived in mSent. The
 * singleton outlives a test, so the fixture resets it before and after each one. The log sink
 * tests need no fixture: they write through a real sink into a temporary folder and read the lines
 * back as JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/LocalClock.h"
#include "engine/Time.h"
#include "offers/AdjustManager.h"
#include "offers/EventsLogSink.h"

namespace {
// Keeps what reached the services: "token name" for attribution, "social name" for app events.
class RecordingSink : public AnalyticsSink {
 public:
  RecordingSink(std::vector<std::string>& sent, bool social) : mSent(sent), mSocial(social) {}
  void trackAttribution(const std::string& name, const std::string& token) override {
    // The token goes first because names() and the token test both split an entry at its first
    // space.
    mSent.push_back(token + " " + name);
  }
  bool socialInitialised() const override { return mSocial; }
  void logSocialEvent(const std::string& name) override { mSent.push_back("social " + name); }

 private:
  // Refers to the fixture's vector, so the sink must not be called once the fixture is gone.
  std::vector<std::string>& mSent;
  bool mSocial;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { use(false); }
  void TearDown() override {
    AdjustManager::getInstance()->reset();
    Time::reset();
  }
  // Starts a fresh manager with a new sink. Entries already in mSent stay, so a test that switches
  // sinks clears the list itself.
  void use(bool social) {
    AdjustManager::getInstance()->reset();
    AdjustManager::getInstance()->setSink(std::make_unique<RecordingSink>(mSent, social));
  }
  // The names sent, without their tokens.
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    // "abc123 game_build_5" becomes "game_build_5". An entry without a space would be kept whole,
    // since npos + 1 wraps to 0.
    for (const std::string& entry : mSent) list.push_back(entry.substr(entry.find(' ') + 1));
    return list;
  }
  std::vector<std::string> mSent;
};

TEST_F(AnalyticsTest, RunningTimeEventsGoOutOneAFrameInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    std::vector<std::vector<std::string>> sentPerFrame;
  };
  // Each inner list holds the events expected in one frame. In the last case the running total is
  // 60, 121, 181, 301 and 361 s, so events appear only in the second and fourth frames. A long
  // first frame passes several limits at once, yet its events still leave one per frame.
  const std::vector<Case> cases = {
      {"a first frame of 400 s", {400, 0.1f, 0.1f}, {{"game_build_time_2"}, {"game_build_time_5"}, {}}},
      {"exactly 120 s is not above", {120, 0.001f}, {{}, {"game_build_time_2"}}},
      {"one frame past them all",
       {2000, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
       {{"game_build_time_2"}, {"game_build_time_5"}, {"game_build_time_10"}, {"game_build_time_15"},
        {"game_build_time_30"}, {}}},
      {"steps of a minute", {60, 61, 60, 120, 60}, {{}, {"game_build_time_2"}, {}, {"game_build_time_5"}, {}}},
  };
  for (const Case& c : cases) {
    // Without the reset, the time and the events of the previous case would carry over into this
    // one.
    use(false);
    for (size_t frame = 0; frame < c.frames.size(); ++frame) {
      // Cleared per frame, so the comparison also catches an event that comes a frame early or
      // late.
      mSent.clear();
      Time::beginFrame(c.frames[frame]);
      AdjustManager::getInstance()->update();
      EXPECT_EQ(names(), c.sentPerFrame[frame]) << c.name << ", frame " << frame;
    }
  }
}

TEST_F(AnalyticsTest, FinishedBuildingsSendTheirMilestoneThenEveryFifth) {
  struct Case {
    int count;
    std::vector<std::string> sent;
  };
  // Multiples of five up to 40 send their own event and then the general one. 45 is past the last
  // milestone and sends the general event alone; 1 and 41 are no multiples and send nothing.
  const Case cases[] = {{1, {}},
                        {5, {"game_build_5", "game_build_total5"}},
                        {10, {"game_build_10", "game_build_total5"}},
                        {40, {"game_build_40", "game_build_total5"}},
                        {41, {}},
                        {45, {"game_build_total5"}},
                        {1000, {"game_build_total5"}}};
  for (const Case& c : cases) {
    mSent.clear();
    AdjustManager::getInstance()->sendBuildMilestones(c.count);
    EXPECT_EQ(names(), c.sent) << c.count;
  }
}

TEST_F(AnalyticsTest, EveryEventHasItsOwnTokenAndReachesTheSocialLogOnlyOnceInitialised) {
  AdjustManager& adjust = *AdjustManager::getInstance();
  // The order matters: game_build_5 stands at index 2, and its entry is read from mSent[2] below.
  void (AdjustManager::*const all[])() = {
      &AdjustManager::game_first_star,    &AdjustManager::game_teacher_over,  &AdjustManager::game_build_5,
      &AdjustManager::game_build_10,      &AdjustManager::game_build_15,      &AdjustManager::game_build_20,
      &AdjustManager::game_build_25,      &AdjustManager::game_build_30,      &AdjustManager::game_build_35,
      &AdjustManager::game_build_40,      &AdjustManager::game_build_total5,  &AdjustManager::game_buile_up,
      &AdjustManager::game_build_time_2,  &AdjustManager::game_build_time_5,  &AdjustManager::game_build_time_10,
      &AdjustManager::game_build_time_15, &AdjustManager::game_build_time_30};
  for (auto send : all) (adjust.*send)();
  // The sink reports the social log as not initialised, so each call leaves exactly one entry. A
  // fatal check, because mSent[2] is read later.
  ASSERT_EQ(mSent.size(), 17u);
  std::set<std::string> tokens;
  for (const std::string& entry : mSent) {
    const std::string token = entry.substr(0, entry.find(' '));
    EXPECT_EQ(token.size(), 6u) << entry;
    EXPECT_EQ(token.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << entry;
    tokens.insert(token);
  }
  // The set drops duplicates, so two events sharing a token would make it smaller than 17.
  EXPECT_EQ(tokens.size(), 17u);

  // A copy, because the clear() below would invalidate a reference into mSent.
  const std::string buildFive = mSent[2];
  use(true);
  mSent.clear();
  adjust.game_build_5();
  // Attribution comes first, with the same token as before, and the social entry follows it.
  EXPECT_EQ(mSent, (std::vector<std::string>{buildFive, "social game_build_5"}));
  mSent.clear();
  testing::internal::CaptureStdout();
  adjust.send("game_build_6");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "AdjustManager: no event token for game_build_6; not sent\n");
  EXPECT_TRUE(mSent.empty());
}

std::vector<nlohmann::json> readLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  // Parsing without exceptions turns a malformed line into a discarded value, which the is_object
  // check in the test then rejects. A file that cannot be opened gives an empty list.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

TEST(EventsLogSinkTest, OneLinePerEventMovedAsideAtTheLimit) {
  TestSupport::TempDir dir;
  const std::string path = dir.file("events.jsonl");
  // A fixed clock makes the time and date fields predictable: this value is 08:00 UTC on
  // 2027-01-15.
  LocalClock::set(1'800'000'000);
  // Room for three lines of about 120 bytes.
  EventsLogSink sink(path, 400);
  // Three lines take about 360 of the 400 bytes. A fourth would reach about 480, so the full file
  // moves to ".1" and the last two lines start a new one.
  for (int i = 0; i < 5; ++i) sink.trackAttribution("game_build_" + std::to_string(i), "tok" + std::to_string(i) + "ab");
  // Restored before the first fatal check, so a failure cannot leave the clock fixed for later
  // tests.
  LocalClock::useSystemClock();
  const auto older = readLines(path + ".1");
  const auto newer = readLines(path);
  ASSERT_EQ(older.size(), 3u);
  ASSERT_EQ(newer.size(), 2u);
  // Older lines first, which brings back the order of writing, so index i matches the number in
  // the name.
  std::vector<nlohmann::json> all(older);
  all.insert(all.end(), newer.begin(), newer.end());
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_TRUE(all[i].is_object()) << i;
    EXPECT_EQ(all[i]["name"], "game_build_" + std::to_string(i));
    EXPECT_EQ(all[i]["token"], "tok" + std::to_string(i) + "ab");
    EXPECT_EQ(all[i]["time"], 1'800'000'000);
    EXPECT_EQ(all[i]["date"], "2027-01-15");
    EXPECT_EQ(all[i]["run"], sink.runId());
  }
  EXPECT_FALSE(sink.socialInitialised());
}

TEST(EventsLogSinkTest, AnUnwritableLogIsReportedOnceAndTheGameGoesOn) {
  TestSupport::TempDir dir;
  // The folder is not created, so the log file cannot be opened.
  EventsLogSink sink(dir.file("missing-folder/events.jsonl"));
  testing::internal::CaptureStdout();
  sink.trackAttribution("game_build_5", "b5n1rx");
  sink.trackAttribution("game_build_10", "b10w4e");
  const std::string log = testing::internal::GetCapturedStdout();
  // The exact match also shows that the second event adds no message of its own.
  EXPECT_EQ(log, "AdjustManager: cannot write the events log " + dir.file("missing-folder/events.jsonl") +
                     "; game_build_5 not recorded\n");
}
}  // namespace
