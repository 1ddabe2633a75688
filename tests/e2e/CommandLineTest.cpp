/*
 * Runs the built game through shell commands and judges it by its exit code and printed text. Help
 * and version requests end with 0, bad options and unreadable scripts with 2, and a scripted kill
 * with 3. Command lines start from game(), while runGame is used where a run needs a script fed to
 * it. Tests that store data point the game at a temporary directory of their own. The last test
 * compares what reaches the console with what reaches the log file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"

namespace {
using TestSupport::TempDir;

// Single quotes keep a path with spaces as one shell word; a path that itself holds a single quote
// would end the word early.
std::string game() { return std::string("'") + TRACKFALL_BINARY + "' --assets '" + TRACKFALL_ASSET_DIR + "'"; }

TEST(CommandLineTest, HelpExplainsEveryFlagAndScriptCommand) {
  for (const char* flag : {"--help", "-h"}) {
    const auto run = TestSupport::runCommand(game() + " " + flag);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The names starting with a line break and two spaces match only at the start of an indented
    // line. Without that, "--frames N" would also satisfy the check for the script command "frames
    // N".
    for (const char* named : {"--headless", "--verbose", "--data-dir DIR", "--assets DIR", "--dt SECONDS", "--seed N",
                              "--clock LOCAL_SECONDS", "--script FILE|-", "--frames N", "--screenshot FILE.png",
                              "--after-frames N", "--size WIDTHxHEIGHT", "--version", "--export-save FILE",
                              "--import-save FILE", "--ads inert|desktop", "\n  frames N", "\n  seconds S", "\n  pointer down|up|move X Y",
                              "\n  press PATH", "\n  order ID", "\n  clock ", "\n  dump", "\n  view PATH", "\n  echo TEXT",
                              "\n  quit", "\n  kill", "exit code 3"})
      EXPECT_NE(run.output.find(named), std::string::npos) << flag << ": " << named;
  }
  const auto version = TestSupport::runCommand(game() + " --version");
  EXPECT_EQ(version.exitCode, 0);
  // rfind from position 0 tests for a prefix: "trackfall 1.4" passes and "trackfall 2.0" does not.
  EXPECT_EQ(version.output.rfind("trackfall 1.", 0), 0u) << version.output;
}

TEST(CommandLineTest, BadOptionsSayWhichAndWhatIsValid) {
  // The arguments are pasted unquoted, so "--clock -5" reaches the game as two words. The two huge
  // clocks differ: the first does not fit in 64 bits, the second does but lies above the stated
  // range. 4294967296 is one more than 32 unsigned bits can hold.
  const std::pair<const char*, const char*> cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--data-dir", "--data-dir needs a value: DIR"},
      {"--clock 99999999999999999999", "bad value \"99999999999999999999\" for --clock: expected a whole number from 0"},
      {"--clock 9223372036854775807", "for --clock: expected a whole number from 0 to 253402300799"},
      {"--clock -5", "for --clock"},
      {"--dt 0", "for --dt: expected seconds above 0 and at most 1"},
      {"--dt nan", "for --dt"},
      {"--seed 4294967296", "for --seed"},
      {"--frames 1e3", "for --frames"},
      {"--size 10x10", "for --size: expected WIDTHxHEIGHT, each from 64 to 8192"},
      {"--size 540x960x3", "for --size"},
      {"--bogus --data-dir", "unknown option \"--bogus\""},  // the name is checked before any value is taken
  };
  for (const auto& [args, message] : cases) {
    const auto run = TestSupport::runCommand(game() + " --headless " + args);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << args << "\n" << run.output;
    EXPECT_NE(run.output.find("usage: trackfall"), std::string::npos) << args;
  }
}

TEST(CommandLineTest, ScriptsThatCannotBeReadEndWithExitCodeTwo) {
  TempDir data;
  // /dev/zero never ends and never sends a line break, so a reader without a length limit would
  // not return from its first line.
  const std::pair<std::string, const char*> cases[] = {
      {data.path().string(), "is a directory"},
      {"/dev/zero", "script: line 1: the line is longer than 64 KiB"},
      {data.file("absent.txt"), "cannot read script"},
  };
  for (const auto& [script, message] : cases) {
    const auto run = TestSupport::runCommand(game() + " --headless --data-dir '" + data.file("d") + "' --script '" +
                                             script + "'");
    EXPECT_EQ(run.exitCode, 2) << script << "\n" << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(message), std::string::npos) << script << "\n" << run.output.substr(0, 2000);
  }
}

TEST(CommandLineTest, KillEndsWithItsOwnExitCode) {
  TempDir data;
  EXPECT_EQ(TestSupport::runGame("frames 2\nkill\n", {}, data.path().string()).exitCode, 3);
  EXPECT_EQ(TestSupport::runGame("frames 2\nquit\n", {}, data.path().string()).exitCode, 0);
}

TEST(CommandLineTest, WindowShowsProblemsOnlyWhileTheLogFileKeepsEverything) {
  TempDir data;
  const std::string windowed = "env -u ALSOFT_DRIVERS " + game() + " --data-dir '" + data.file("d") + "' --frames 3";
  const auto quiet = TestSupport::runCommand(windowed);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("getPref"), std::string::npos) << quiet.output;
  EXPECT_EQ(quiet.output.find("key:Build1:Level1"), std::string::npos) << quiet.output;
  // No sound card here: the ALSA library is never asked, so it prints nothing.
  EXPECT_EQ(quiet.output.find("ALSA lib"), std::string::npos) << quiet.output;
  EXPECT_LE(quiet.lines.size(), 2u) << quiet.output;

  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. If the log is absent the string is empty and both searches below fail.
  std::ifstream file(data.file("d") + "/trackfall.log");
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find(" debug getPref "), std::string::npos);
  EXPECT_NE(logged.find(" info SdlBackend: "), std::string::npos);

  const auto verbose = TestSupport::runCommand(windowed + " --verbose");
  EXPECT_NE(verbose.output.find("getPref"), std::string::npos);
  // A directory not used before: no gold is stored in it yet, which is why the value is logged as
  // null.
  const auto headless = TestSupport::runGame("frames 3\nquit\n", {}, data.file("h"));
  EXPECT_NE(headless.output.find("getPref PlayerGold:null"), std::string::npos);
}
}  // namespace
