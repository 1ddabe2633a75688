#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "app/SaveJournal.h"
#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsForms.h"
#include "core/GameSetup.h"
#include "core/SaveCheck.h"
#include "core/ProcessState.h"
#include "engine/AppCommands.h"
#include "engine/AudioDevice.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/FrameBench.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ScriptDriver.h"
#include "engine/SdlBackend.h"
#include "engine/Time.h"
#include "offers/AdManager.h"
#include "offers/AdjustManager.h"
#include "offers/EventsLogSink.h"
#include "offers/GameHelp.h"

namespace {
bool attachScript(const std::string& source) {
  if (source.empty()) return true;
  if (source == "-") {
    // Standard input stays owned by the runtime; read it through a non-owning stream.
    ScriptDriver::instance().setInput(std::make_unique<std::istream>(std::cin.rdbuf()));
    return true;
  }
  // A directory opens as a file but reads as empty: the run would do nothing and report success.
  std::error_code notThere;
  if (std::filesystem::is_directory(source, notThere)) {
    Log::error("trackfall: --script ", source, " is a directory, not a script file");
    return false;
  }
  auto file = std::make_unique<std::ifstream>(source);
  if (!*file) {
    Log::error("trackfall: cannot read script ", source);
    return false;
  }
  ScriptDriver::instance().setInput(std::move(file));
  return true;
}

// --export-save and --import-save: the save moves and the game ends without starting.
int transferSave(const Options& options) {
  PrefStore& store = PrefStore::instance();
  const bool exporting = !options.exportSave.empty();
  const std::string problem =
      exporting ? store.exportTo(options.exportSave) : store.importFrom(options.importSave, SaveCheck::problem);
  if (!problem.empty()) {
    Log::error("trackfall: ", exporting ? "export" : "import", " failed: ", problem, "; nothing was changed");
    return 1;
  }
  Log::write("trackfall: save ", exporting ? "exported to " : "imported from ",
             exporting ? options.exportSave : options.importSave);
  return 0;
}

// The window, with sound, unless --headless; null when no window can be had (SdlBackend says why).
std::unique_ptr<Backend> makeBackend(const Options& options) {
  if (options.headless) return std::make_unique<HeadlessBackend>(options.frameSeconds);
  SdlBackend::Settings settings;
  settings.width = options.width;
  settings.height = options.height;
  // A capture advances by the fixed frame time, so the same run gives the same picture.
  if (!options.screenshot.empty() || options.fixedFrames) settings.fixedFrameSeconds = options.frameSeconds;
  // A benchmark: the game advances as at its pace, but no frame waits for the next.
  if (options.bench) {
    settings.fixedFrameSeconds = options.frameSeconds;
    settings.finishFrames = true;
  }
  auto window = SdlBackend::create(settings);
  if (window) AudioDevice::instance().open();
  return window;
}
}  // namespace

int main(int argc, char** argv) {
  ProcessState::reset();
  std::string error;
  const auto options = parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "trackfall: " << error << "\n" << optionsUsageLine() << "\n";
    return 2;
  }
  if (options->showHelp) {
    std::cout << optionsHelp();
    return 0;
  }
  if (options->showVersion) {
    std::cout << "trackfall " << TRACKFALL_VERSION << "\n";
    return 0;
  }
  // Headless and scripted runs print every line (scripts and their tests read them); a player's
  // terminal shows only what went wrong.
  if (!options->headless && options->script.empty() && !options->verbose) Log::setTerminalLevel(Log::Level::warning);
  if (options->seed) Random::seed(*options->seed);
  if (options->clock) LocalClock::set(*options->clock);
  Resources::setRoot(options->assetDir.empty() ? Paths::defaultAssetDirectory() : options->assetDir);
  const std::string dataDir = options->dataDir.empty() ? Paths::defaultDataDirectory() : options->dataDir;
  std::error_code noDirectory;  // then the store says what it cannot use
  std::filesystem::create_directories(dataDir, noDirectory);
  Log::openFile(dataDir + "/trackfall.log");
  AdjustManager::getInstance()->setSink(std::make_unique<EventsLogSink>(dataDir + "/events.jsonl"));
  PrefStore::instance().open(dataDir + "/prefs.sqlite3");
  if (!options->exportSave.empty() || !options->importSave.empty()) return transferSave(*options);
  if (!options->saveJournal.empty() && !SaveJournal::attach(PrefStore::instance(), options->saveJournal)) {
    Log::error("trackfall: cannot write the save journal ", options->saveJournal);
    return 2;
  }
  Screen::setSize(options->width, options->height);
  // Linked shader programs are kept beside the save: the second start draws its first frame sooner.
  ProgramCache::setDirectory(dataDir + "/programs");

  Engine& engine = Engine::instance();
  auto backend = makeBackend(*options);
  if (!backend) {
    Log::error("trackfall: no window could be opened; run with --headless to play without one");
    PrefStore::instance().close();
    Log::closeFile();
    return 1;
  }
  engine.setBackend(std::move(backend));
  if (options->bench) {
    FrameBench::measureEmptyFrames(engine, 60);
    FrameBench::install();
  }
  if (!attachScript(options->script)) return 2;
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });
  AppCommands::install();

  Dump::addSection("Engine", [&engine] {
    return nlohmann::json{{"frame", Time::frameCount()},
                          {"time", Time::realtimeSinceStartup()},
                          {"objects", engine.scene().liveObjectCount()},
                          {"clock", LocalClock::now()}};
  });
  VantorAdsSDK::VantorAdsBridge::setInstance(
      VantorAdsSDK::createInstance(options->ads, {options->adsUpdateRequired, AdManager::displayIds()}));
  GameHelp::Skip = !options->tutorial;
  GameSetup::registerComponents();
  if (!GameSetup::loadMainScene()) return 1;

  long long frames = 0;
  int exitCode = -1;
  while (engine.step()) {
    ++frames;
    if (!options->screenshot.empty() && frames >= options->afterFrames) {
      const bool saved = engine.backend().saveScreenshot(options->screenshot);
      Log::write(saved ? "trackfall: screenshot " : "trackfall: no window to capture; not written: ", options->screenshot,
                 " after ", frames, " frames");
      exitCode = saved ? 0 : 1;
      break;
    }
    // Headless runs end with their script; a window stays open until it is closed.
    const bool scriptDone = ScriptDriver::instance().hasInput() && ScriptDriver::instance().finished();
    if (scriptDone && !engine.backend().hasWindow()) break;
    if (options->maxFrames >= 0 && frames >= options->maxFrames) break;
  }
  AppCommands::takePendingShots();
  AudioDevice::instance().close();
  PrefStore::instance().close();
  Log::closeFile();
  return exitCode >= 0 ? exitCode : engine.exitCode();
}
