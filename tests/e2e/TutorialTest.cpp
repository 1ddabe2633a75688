/*
 * Drives the game through its first two lessons with scripted input and checks the state it dumps
 * at chosen moments. Each test joins script pieces into one string, runs the game on a fresh save
 * directory and reads the dumps by position, so adding or removing a dump shifts the indexes
 * checked after it. A press is followed by a few frames so that the game can react before the next
 * command. Counted log lines show which presses reached the game's own buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"

namespace {
const std::vector<std::string> kArgs = {"--seed", "7", "--clock", "1800000000"};
// Loading (one second) and the main screen's intro have run; the first lesson is up.
const char* kIntroDone = "frames 60\n";
const char* kDialogButton = "Other/UIHelp(Clone)/Button";
const char* kQuickBuildCopy = "Other/UIHelp(Clone)/Other/Item1";

std::string press(const std::string& path, int frames = 3) {
  return "press " + path + "\nframes " + std::to_string(frames) + "\n";
}
// Each text shown whole, then the next, up to the last one, which is left whole.
std::string readTexts(int count) {
  std::string script;
  // A press on a text still being typed completes it and a press on a complete one moves on, so
  // count texts take 2 * count - 1 presses: readTexts(5) sends nine.
  for (int i = 0; i < count; ++i) script += press(kDialogButton) + (i + 1 < count ? press(kDialogButton) : "");
  return script;
}

const nlohmann::json& help(const nlohmann::json& dump) { return dump.at("GameHelp"); }
std::string shownText(const nlohmann::json& dump) { return help(dump).value("Text", nlohmann::json::object()).value("text", ""); }

// Compares whole lines, so a line with anything before or after the text is not counted.
size_t countLines(const TestSupport::RunResult& run, const std::string& text) {
  return static_cast<size_t>(
      std::count_if(run.lines.begin(), run.lines.end(), [&](const std::string& line) { return line == text; }));
}

// The four numbers are compared one by one within 1e-4. A failed ASSERT ends just this helper, and
// the calling test goes on to its next check.
void expectCopyOverOriginal(const nlohmann::json& dump, const std::string& key) {
  const nlohmann::json& copy = help(dump).at("copies").at(key);
  ASSERT_TRUE(copy.at("copy").is_array()) << copy;
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(copy["copy"][i].get<double>(), copy["original"][i].get<double>(), 1e-4) << key << " corner " << i;
}

TEST(TutorialTest, LessonOneTypesItsTextsAndTheDialogButtonShowsThemWholeThenMovesOn) {
  TestSupport::TempDir data;
  const std::string script = std::string(kIntroDone) + "frames 9\ndump\n" + press(kDialogButton) + "dump\n" +
                             press(kDialogButton) + "dump\nquit\n";
  const auto run = TestSupport::runGame(script, kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 3u);
  const auto& typing = help(run.dumps[0]);
  EXPECT_EQ(typing["mType"], 1);
  EXPECT_EQ(typing["mSelf"], "UIHelp(Clone)");
  EXPECT_TRUE(typing["shown"].get<bool>());
  const std::string first = typing["mTextList"][0];
  const std::string partial = shownText(run.dumps[0]);
  // A character every 0.1 s: part of the first text so far.
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), first.size());
  // rfind with position 0 can match just at the start, so this asks whether the partial text is a
  // prefix of the full one.
  EXPECT_EQ(first.rfind(partial, 0), 0u);
  EXPECT_EQ(shownText(run.dumps[1]), first);
  EXPECT_EQ(help(run.dumps[1])["mListIndex"], 0);
  EXPECT_EQ(help(run.dumps[2])["mListIndex"], 1);
  EXPECT_LE(shownText(run.dumps[2]).size(), 1u);
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:BuildListItem index:0"), 0u);
}

// The lesson's progress shows in mStatus: 1 waits for the first quick build, 2 is read through two
// texts, 3 and 4 wait for the second and third quick builds, and 5 is read through the closing
// text. The script has to press in that order, as the copy is the target in phases 1, 3 and 4 and
// the dialog button in the others.
TEST(TutorialTest, LessonOnePassesThreeQuickBuildsOnceEachAndIsNotShownAgain) {
  TestSupport::TempDir data;
  std::string script = std::string(kIntroDone) + readTexts(5) + "dump\n";
  // The other buttons lie under the lesson; a finger held on the world beside the copy is no world touch.
  script += press("Main/Bottom/BuildMenu") + "pointer down 270 620\nframes 10\ndump\npointer up 270 620\nframes 2\n";
  script += press(kQuickBuildCopy) + "dump\n" + readTexts(2) + "dump\n";
  script += press(kQuickBuildCopy) + press(kQuickBuildCopy) + "dump\n";
  script += press(kDialogButton) + press(kDialogButton) + "dump\nquit\n";
  const auto run = TestSupport::runGame(script, kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 6u);

  const auto& target = run.dumps[0];
  EXPECT_EQ(help(target)["mStatus"], 1);
  EXPECT_TRUE(help(target)["Other"]["active"].get<bool>());
  EXPECT_TRUE(help(target)["Arrow"]["active"].get<bool>());
  EXPECT_FALSE(help(target)["Button"]["active"].get<bool>());
  expectCopyOverOriginal(target, "Item1");

  // Dumped while the finger is still down, since a world touch would show in PLAYER_TOUCH at that
  // moment and might be gone after the release.
  const auto& held = run.dumps[1];
  EXPECT_FALSE(held["Game"]["PLAYER_TOUCH"].get<bool>());
  EXPECT_TRUE(held["Player"]["mBuildQueue"].empty());
  EXPECT_NE(run.output.find("press: Main/Bottom/BuildMenu is covered by Canvas/Other/UIHelp"), std::string::npos);
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:BuildMenu index:0"), 0u);

  EXPECT_EQ(help(run.dumps[2])["mStatus"], 2);
  EXPECT_EQ(run.dumps[2]["Player"]["mBuildQueue"], nlohmann::json::array({1}));
  EXPECT_EQ(help(run.dumps[3])["mStatus"], 3);
  EXPECT_EQ(help(run.dumps[4])["mStatus"], 5);
  // Three presses on the copy give three orders of kind 1, all still in the queue.
  EXPECT_EQ(run.dumps[4]["Player"]["mBuildQueue"], nlohmann::json::array({1, 1, 1}));
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:BuildListItem index:0"), 3u);
  EXPECT_TRUE(help(run.dumps[5])["mSelf"].is_null());

  // Played again from the same save, the lesson stays done.
  const auto again = TestSupport::runGame(std::string(kIntroDone) + "frames 30\ndump\nquit\n", kArgs,
                                          data.path().string());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  ASSERT_EQ(again.dumps.size(), 1u);
  EXPECT_TRUE(help(again.dumps[0])["mSelf"].is_null());
  EXPECT_EQ(again.output.find("ui_teacher"), std::string::npos);
}

TEST(TutorialTest, LessonTwoFollowsTheUnlockNoticeAndOrdersTheSecondKindFromTheBuildMenu) {
  TestSupport::TempDir data;
  const std::string buildMenuCopy = "Other/UIHelp(Clone)/Other/BuildMenu";
  const std::string buildCopy = "Other/UIHelp(Clone)/Other/Button";
  // Lesson two needs lesson one behind it, so the script first plays that through: five texts, a
  // quick build, two texts, two quick builds and the closing text.
  std::string script = std::string(kIntroDone) + readTexts(5) + press(kQuickBuildCopy) + readTexts(2) +
                       press(kQuickBuildCopy) + press(kQuickBuildCopy) + press(kDialogButton) + press(kDialogButton);
  // The first site finishes and its resource unlocks the second kind; a tap closes the notice.
  script += "frames 900\ndump\npointer down 270 400\npointer up 270 400\nframes 5\ndump\n";
  script += readTexts(2) + "frames 3\n" + press(buildMenuCopy, 20) + "dump\n";
  // Each readTexts(1) shows a text whole and the press after it moves on, so two texts are passed
  // and mStatus goes from 2 to 4.
  script += readTexts(1) + press(kDialogButton) + readTexts(1) + press(kDialogButton) + "dump\n";
  script += press(buildCopy, 5) + "dump\nquit\n";
  const auto run = TestSupport::runGame(script, kArgs, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 5u);
  EXPECT_TRUE(run.dumps[0]["UnlockBuildMenu"]["mOpen"].get<bool>());
  EXPECT_TRUE(help(run.dumps[0])["mSelf"].is_null());
  EXPECT_EQ(help(run.dumps[1])["mType"], 2);
  EXPECT_EQ(help(run.dumps[1])["mSelf"], "UIHelp(Clone)");
  EXPECT_EQ(help(run.dumps[2])["mStatus"], 2);
  EXPECT_TRUE(run.dumps[2]["BuildMenu"]["Self"]["active"].get<bool>());
  // The copy already lies over the build button in phase 2, although the script presses it in
  // phase 4.
  expectCopyOverOriginal(run.dumps[2], "Button");
  EXPECT_EQ(help(run.dumps[3])["mStatus"], 4);
  expectCopyOverOriginal(run.dumps[3], "Button");
  EXPECT_TRUE(help(run.dumps[4])["mSelf"].is_null());
  // Just the newest entry is checked, because sites ordered in lesson one leave the queue as they
  // finish.
  EXPECT_EQ(run.dumps[4]["Player"]["mBuildQueue"].back(), 2);
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Main name:BuildMenu index:0"), 1u);
  EXPECT_EQ(countLines(run, "onButtonClickEvent:Build name:Build index:2"), 1u);
}

// With 45 frames and the 3 after the press, the menu is dumped at frame 48, before the lesson; 30
// more reach frame 78, past the 60 that cover loading and the intro.
TEST(TutorialTest, ALessonClosesTheBuildOrUpgradeMenuThatIsOpen) {
  struct Case {
    const char* button;
    const char* section;
    const char* closeLine;  // what the game hears, if anything
  };
  const Case cases[] = {{"Main/Bottom/BuildMenu", "BuildMenu", nullptr},
                        {"Main/Bottom/UpgradeMenu", "UpgradeMenu", "onButtonClickEvent:Upgrade name:Close index:0"}};
  for (const Case& c : cases) {
    TestSupport::TempDir data;
    // The menu opens before the intro has run out; the lesson opens when it has.
    const auto run = TestSupport::runGame(std::string("frames 45\n") + press(c.button) + "dump\nframes 30\ndump\nquit\n",
                                          kArgs, data.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_TRUE(run.dumps[0].at(c.section).at("Self").at("active").get<bool>()) << c.section;
    EXPECT_TRUE(help(run.dumps[0])["mSelf"].is_null());
    EXPECT_EQ(help(run.dumps[1])["mSelf"], "UIHelp(Clone)") << c.section;
    EXPECT_FALSE(run.dumps[1].at(c.section).at("Self").at("active").get<bool>()) << c.section;
    // The build menu's case has no closeLine, so for it the hidden menu is the whole check.
    if (c.closeLine) {
      EXPECT_EQ(countLines(run, c.closeLine), 1u) << c.section;
    }
  }
}
}  // namespace
