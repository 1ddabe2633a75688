#include <fstream>
#include <iostream>
#include <memory>

#include "app/Options.h"
#include "core/GameSetup.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ScriptDriver.h"
#include "engine/Time.h"

namespace {
bool attachScript(const std::string& source) {
  if (source.empty()) return true;
  if (source == "-") {
    // Standard input stays owned by the runtime; read it through a non-owning stream.
    ScriptDriver::instance().setInput(std::make_unique<std::istream>(std::cin.rdbuf()));
    return true;
  }
  auto file = std::make_unique<std::ifstream>(source);
  if (!*file) {
    Log::write("trackfall: cannot read script ", source);
    return false;
  }
  ScriptDriver::instance().setInput(std::move(file));
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "trackfall: " << error << "\n" << optionsUsage();
    return 2;
  }
  if (options->seed) Random::seed(*options->seed);
  if (options->clock) LocalClock::set(*options->clock);
  Resources::setRoot(options->assetDir.empty() ? Paths::executableDirectory() + "/assets" : options->assetDir);
  const std::string dataDir = options->dataDir.empty() ? Paths::defaultDataDirectory() : options->dataDir;
  PrefStore::instance().open(dataDir + "/prefs.sqlite3");
  Log::openFile(dataDir + "/trackfall.log");
  Screen::setSize(options->width, options->height);

  Engine& engine = Engine::instance();
  engine.setBackend(std::make_unique<HeadlessBackend>(options->frameSeconds));
  if (!attachScript(options->script)) return 2;
  engine.addBeforeSceneHook([] { ScriptDriver::instance().beforeFrame(); });

  Dump::addSection("Engine", [&engine] {
    return nlohmann::json{{"frame", Time::frameCount()},
                          {"time", Time::realtimeSinceStartup()},
                          {"objects", engine.scene().liveObjectCount()},
                          {"clock", LocalClock::now()}};
  });
  GameSetup::registerComponents();
  if (!GameSetup::loadMainScene()) return 1;

  long long frames = 0;
  while (engine.step()) {
    ++frames;
    // Headless runs end with their script; a window stays open until it is closed.
    const bool scriptDone = ScriptDriver::instance().hasInput() && ScriptDriver::instance().finished();
    if (scriptDone && !engine.backend().hasWindow()) break;
    if (options->maxFrames >= 0 && frames >= options->maxFrames) break;
  }
  PrefStore::instance().close();
  Log::closeFile();
  return engine.exitCode();
}
