#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Command-line options of the game executable.
struct Options {
  bool showHelp = false;
  bool showVersion = false;
  bool headless = false;
  bool verbose = false;
  bool bench = false;       // unpaced frames, timed by the script command "bench"     // every log line on the terminal, not only warnings and errors
  std::string dataDir;      // empty: the user's data directory
  std::string assetDir;     // empty: "assets" beside the executable
  float frameSeconds = 1.0f / 30.0f;  // fixed frame time of headless runs
  bool fixedFrames = false;           // --dt given: a window run keeps that frame time too
  std::optional<std::uint32_t> seed;
  std::optional<std::int64_t> clock;  // local clock start, seconds
  std::string script;       // file, or "-" for standard input
  std::string screenshot;   // PNG written after `afterFrames` frames, then the game ends
  std::string exportSave;   // copy the save to this file and end
  std::string importSave;   // replace the save by this file once it checks out, and end
  std::string saveJournal;  // kill tests: every committed state of the store, one line each
  long long afterFrames = 0;
  long long maxFrames = -1;  // headless runs without a script stop here
  std::string ads = "desktop";     // the advert bridge's form: inert | desktop
  bool adsUpdateRequired = false;  // the desktop advert provider asks for a store update
  bool tutorial = true;            // off: every lesson counts as done (runs about other screens)
  int width = 540;
  int height = 960;
};

// Parses argv; on a bad option answers nothing and fills `error` with which option and what is valid.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
// One line pointing to --help, for after an error.
const char* optionsUsageLine();
// Every option and every script command, explained.
std::string optionsHelp();
