#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport {
// A fresh empty directory under the system temp folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return mPath; }
  std::string file(const std::string& name) const { return (mPath / name).string(); }

 private:
  std::filesystem::path mPath;
};

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
  // Every "dump {...}" line, parsed, in order.
  std::vector<nlohmann::json> dumps;
  std::vector<std::string> lines;
};

// Runs a shell command and gathers its output (standard error folded in) and exit code.
RunResult runCommand(const std::string& command);

// Runs the game binary headless with the script text on standard input.
RunResult runGame(const std::string& script, const std::vector<std::string>& extraArgs,
                  const std::string& dataDir);

// Puts the engine singletons back to a clean state (scene, hooks, time, input, script driver).
void resetEngine();

// Gives a test's package folder the packaged asset catalogue, which every package holds: the design data
// and the template keys are checked against it.
void copyCatalogue(const std::filesystem::path& packageDir);
}  // namespace TestSupport
