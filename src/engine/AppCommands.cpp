/*
 * Registers three script commands that act on the engine as a device would. Each handler returns
 * an empty text once it has done its work and otherwise a message saying why not. The app and
 * platform commands finish at once, while screenshot only queues a path in a shared list, which
 * takePendingShots empties after the scene step through the hook that install adds.
 */
#include "engine/AppCommands.h"

#include <iostream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/Log.h"
#include "engine/ScriptDriver.h"

namespace {
std::string app(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "usage: app pause|resume|focus|unfocus|lose-context";
  if (args.size() != 1) return kUsage;
  Backend& backend = Engine::instance().backend();
  const std::string& what = args[0];
  if (what == "pause") backend.postAppEvent(AppEvent::Paused);
  else if (what == "resume") backend.postAppEvent(AppEvent::Resumed);
  else if (what == "focus") backend.postAppEvent(AppEvent::FocusGained);
  else if (what == "unfocus") backend.postAppEvent(AppEvent::FocusLost);
  else if (what == "lose-context") {
    // Unlike the posted events above, this call reports whether it did anything, so a run without
    // a graphics context gets its own message.
    if (!backend.loseGraphicsContext()) return "app lose-context: no graphics context in this run";
  } else {
    return kUsage;
  }
  return {};
}

std::string platform(const std::vector<std::string>& args) {
  if (!args.empty()) return "usage: platform";
  // The cast gives null for any other platform, which is how a windowed run is told apart.
  const auto* headless = dynamic_cast<const HeadlessPlatform*>(&Engine::instance().platform());
  if (!headless) return "platform: only a headless run keeps the requests (a window carries them out)";
  nlohmann::json list = nlohmann::json::array();
  for (const auto& request : headless->requests())
    list.push_back({{"service", request.service}, {"detail", request.detail}});
  std::cout << "platform " << list.dump() << std::endl;
  return {};
}

// Shots asked for in this frame, taken once its scene step has run.
std::vector<std::string>& pendingShots() {
  // Built on first use and shared by the command, the hook and install.
  static std::vector<std::string> shots;
  return shots;
}
}  // namespace

void AppCommands::takePendingShots() {
  for (const std::string& path : pendingShots()) {
    if (Engine::instance().backend().saveScreenshot(path))
      Log::write("screenshot ", path);
    else
      Log::warning("screenshot: not written (no window in this run, or the file cannot be written): ", path);
  }
  // Emptied whether or not the saves worked, so a failed shot is not tried again and a second call
  // in the same frame saves nothing twice.
  pendingShots().clear();
}

namespace {
std::string screenshot(const std::vector<std::string>& args) {
  if (args.size() != 1) return "usage: screenshot FILE.png";
  pendingShots().push_back(args[0]);
  // The shot is of the lines before it: the next ones run once it is taken.
  ScriptDriver::instance().endFrameLines();
  return {};
}
}  // namespace

namespace AppCommands {
void install() {
  ScriptDriver::instance().addCommand("app", app);
  ScriptDriver::instance().addCommand("platform", platform);
  ScriptDriver::instance().addCommand("screenshot", screenshot);
  // Drops paths still queued from before, so they are not saved by the hook added next.
  pendingShots().clear();
  Engine::instance().addAfterSceneHook(AppCommands::takePendingShots);
}
}  // namespace AppCommands
