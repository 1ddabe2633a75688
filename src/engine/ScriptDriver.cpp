#include "engine/ScriptDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {
std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

bool parseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty() && std::isfinite(value);
}
}  // namespace

ScriptDriver& ScriptDriver::instance() {
  static ScriptDriver driver;
  return driver;
}

ScriptDriver::ScriptDriver() { addBaseCommands(); }

void ScriptDriver::reset() {
  mCommands.clear();
  mInput.reset();
  mLineNumber = 0;
  mWaitFrames = 0;
  mWaitUntil = -1.0;
  mFinished = false;
  addBaseCommands();
}

void ScriptDriver::addCommand(std::string name, Command command) { mCommands[std::move(name)] = std::move(command); }

void ScriptDriver::setInput(std::unique_ptr<std::istream> input) {
  mInput = std::move(input);
  mFinished = false;
}

void ScriptDriver::addBaseCommands() {
  addCommand("frames", [this](const std::vector<std::string>& args) -> std::string {
    double count;
    if (args.size() != 1 || !parseNumber(args[0], count) || count < 0) return "usage: frames N";
    mWaitFrames = static_cast<long long>(count);
    return {};
  });
  addCommand("seconds", [this](const std::vector<std::string>& args) -> std::string {
    double seconds;
    if (args.size() != 1 || !parseNumber(args[0], seconds) || seconds < 0) return "usage: seconds S";
    mWaitUntil = Time::realtimeSinceStartup() + seconds;
    return {};
  });
  addCommand("pointer", [](const std::vector<std::string>& args) -> std::string {
    double x, y;
    if (args.size() != 3 || !parseNumber(args[1], x) || !parseNumber(args[2], y))
      return "usage: pointer down|up|move X Y";
    const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
    if (args[0] == "down") Input::setPointer(true, at);
    else if (args[0] == "up") Input::setPointer(false, at);
    else if (args[0] == "move") Input::movePointer(at);
    else return "usage: pointer down|up|move X Y";
    return {};
  });
  addCommand("clock", [](const std::vector<std::string>& args) -> std::string {
    double value;
    if (args.size() != 1) return "usage: clock +S | clock T";
    const bool relative = args[0].size() > 1 && (args[0][0] == '+' || args[0][0] == '-');
    if (!parseNumber(relative && args[0][0] == '+' ? args[0].substr(1) : args[0], value))
      return "usage: clock +S | clock T";
    if (relative) {
      if (!LocalClock::isFixed()) LocalClock::set(LocalClock::now());
      LocalClock::advance(value);
    } else {
      LocalClock::set(static_cast<std::int64_t>(value));
    }
    return {};
  });
  addCommand("dump", [](const std::vector<std::string>&) -> std::string {
    // A text that is not valid UTF-8 (a damaged name, say) shows U+FFFD instead of ending the run.
    Log::print("dump " + Dump::collect().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return {};
  });
  addCommand("echo", [](const std::vector<std::string>& args) -> std::string {
    std::string text;
    for (const auto& word : args) text += (text.empty() ? "" : " ") + word;
    Log::print(text);
    return {};
  });
  addCommand("quit", [](const std::vector<std::string>&) -> std::string {
    Engine::instance().requestQuit(0);
    return {};
  });
  addCommand("kill", [](const std::vector<std::string>&) -> std::string {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(0);
  });
}

std::string ScriptDriver::execute(const std::string& line) {
  const auto hash = line.find('#');
  std::vector<std::string> words = splitWords(hash == std::string::npos ? line : line.substr(0, hash));
  if (words.empty()) return {};
  const auto found = mCommands.find(words[0]);
  if (found == mCommands.end()) return "unknown command \"" + words[0] + "\"";
  const std::vector<std::string> args(words.begin() + 1, words.end());
  return found->second(args);
}

void ScriptDriver::beforeFrame() {
  if (!mInput || mFinished) return;
  if (mWaitFrames > 0) {
    --mWaitFrames;
    return;
  }
  if (mWaitUntil >= 0.0) {
    if (Time::realtimeSinceStartup() < mWaitUntil - 1e-9) return;
    mWaitUntil = -1.0;
  }
  std::string line;
  while (mWaitFrames == 0 && mWaitUntil < 0.0 && !Engine::instance().quitRequested()) {
    if (!std::getline(*mInput, line)) {
      mFinished = true;
      return;
    }
    ++mLineNumber;
    const std::string error = execute(line);
    if (!error.empty()) {
      Log::write("script: line ", mLineNumber, ": ", error);
      Engine::instance().requestQuit(2);
      mFinished = true;
      return;
    }
  }
  // The frame that ends the command's wait is one of the frames it asked for.
  if (mWaitFrames > 0) --mWaitFrames;
}
