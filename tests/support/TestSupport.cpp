/*
 * Prepares the test process and runs the game as a child of it. Namespace-scope initialisers
 * choose quiet devices and register the reset listener during static initialisation. runGame
 * writes the script, builds a shell command and hands it to runCommand, which gathers the output
 * and splits it into lines and parsed dumps.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "ResetBetweenTests.h"
#include "engine/EngineState.h"

namespace fs = std::filesystem;

namespace {
// Tests never need a screen or a sound card: SDL's offscreen driver (Mesa EGL) and OpenAL Soft's null
// device stand in, unless the caller chose others.
const bool kQuietDevices = [] {
  // The final 0 keeps a value that is already set; children started through popen inherit these
  // variables.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();

// Resets before each case, and after the last so that static destruction meets a clean process.
class ResetListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { TestSupport::resetProcessState(); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { TestSupport::resetProcessState(); }
};
const bool kResetInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
  return true;
}();
}  // namespace

namespace TestSupport {
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device seed;
  // The pid separates concurrent processes, the counter separates directories within one, and the
  // random number avoids leftovers under a reused pid.
  mPath = fs::temp_directory_path() /
          ("trackfall-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(seed()));
  fs::create_directories(mPath);
}

TempDir::~TempDir() {
  // The error_code overload does not throw on a failed removal; an exception leaving a destructor
  // would terminate the program.
  std::error_code error;
  fs::remove_all(mPath, error);
}

RunResult runGame(const std::string& script, const std::vector<std::string>& extraArgs, const std::string& dataDir) {
  const fs::path scriptFile = fs::path(dataDir) / "script.txt";
  fs::create_directories(dataDir);
  // The temporary stream closes when this statement ends, so the script is written out before the
  // child starts.
  std::ofstream(scriptFile) << script;
  std::ostringstream command;
  command << "'" << TRACKFALL_BINARY << "' --headless --assets '" << TRACKFALL_ASSET_DIR << "' --data-dir '"
          << dataDir << "' --script '" << scriptFile.string() << "'";
  for (const auto& arg : extraArgs) command << " '" << arg << "'";
  return runCommand(command.str());
}

RunResult runCommand(const std::string& command) {
  RunResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 65536> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    result.lines.push_back(line);
    // Matches the prefix at position 0 only: 'dump {"a":1}' parses '{"a":1}'. With exceptions off,
    // malformed JSON still adds an entry, a discarded value.
    if (line.rfind("dump ", 0) == 0) result.dumps.push_back(nlohmann::json::parse(line.substr(5), nullptr, false));
  }
  return result;
}

void resetEngine() { EngineState::resetFrameLoop(); }

void copyCatalogue(const std::filesystem::path& packageDir) {
  // packageDir must already exist, since copy_file creates no directories; overwriting allows
  // repeated calls.
  std::filesystem::copy_file(std::filesystem::path(TRACKFALL_ASSET_DIR) / "Catalogue.json", packageDir / "Catalogue.json",
                             std::filesystem::copy_options::overwrite_existing);
}
}  // namespace TestSupport
