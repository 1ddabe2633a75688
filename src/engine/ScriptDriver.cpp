/*
 * Reads a script line by line between frames and runs each line as a named command from a map.
 * Commands do not block: those that let time pass set a wait field, which stops the read loop in
 * beforeFrame(). Later calls count down or test that wait and read on once it is over. An error
 * text from reading or running a line is logged with its line number, asks the engine to quit and
 * ends the script.
 */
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
// Any run of white space separates words and quotes have no meaning, so an argument cannot hold a
// space.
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
  // The whole text must be used up: "12x" stops at the x and fails. Empty text needs its own test,
  // because there the end equals the start.
  return end == text.c_str() + text.size() && !text.empty() && std::isfinite(value);
}

// VALUE as a script writes it: a text without its JSON quotes, a number by its value (1 is 1.0), or JSON text.
bool matchesScriptValue(const nlohmann::json& value, const std::string& wanted) {
  if (value.dump() == wanted) return true;
  // A string is settled as text: the string "5" matches 5 but not 5.0.
  if (value.is_string()) return value.get<std::string>() == wanted;
  double number;
  return value.is_number() && parseNumber(wanted, number) && value.get<double>() == number;
}

bool inClockRange(double seconds) {
  return seconds >= static_cast<double>(LocalClock::kEarliestSeconds) &&
         seconds <= static_cast<double>(LocalClock::kLatestSeconds);
}
}  // namespace

ScriptDriver& ScriptDriver::instance() {
  static ScriptDriver driver;
  return driver;
}

ScriptDriver::ScriptDriver() { addBaseCommands(); }

// Commands added from outside go too and must be added again. The value and deadline of an until
// wait can stay, as they count only while mUntilPath is set.
void ScriptDriver::reset() {
  mCommands.clear();
  mInput.reset();
  mLineNumber = 0;
  mBytesRead = 0;
  mWaitFrames = 0;
  mWaitUntil = -1.0;
  mUntilPath.clear();
  mFinished = false;
  addBaseCommands();
}

// A name already in the map gets the new command, base commands included.
void ScriptDriver::addCommand(std::string name, Command command) { mCommands[std::move(name)] = std::move(command); }

void ScriptDriver::setInput(std::unique_ptr<std::istream> input) {
  mInput = std::move(input);
  mFinished = false;
  mBytesRead = 0;
}

void ScriptDriver::addBaseCommands() {
  addCommand("frames", [this](const std::vector<std::string>& args) -> std::string {
    double count;
    if (args.size() != 1 || !parseNumber(args[0], count) || count < 0) return "usage: frames N";
    if (count > static_cast<double>(kMostFrames)) return "frames: N is at most " + std::to_string(kMostFrames);
    // A fraction is cut off, so 2.7 waits 2 frames; 0 sets no wait and the next line runs before
    // the same frame.
    mWaitFrames = static_cast<long long>(count);
    return {};
  });
  addCommand("seconds", [this](const std::vector<std::string>& args) -> std::string {
    double seconds;
    if (args.size() != 1 || !parseNumber(args[0], seconds) || seconds < 0) return "usage: seconds S";
    mWaitUntil = Time::realtimeSinceStartup() + seconds;
    return {};
  });
  addCommand("until", [this](const std::vector<std::string>& args) -> std::string {
    double seconds;
    if (args.size() != 3 || !parseNumber(args[2], seconds) || seconds < 0 || seconds > 86400 * 7)
      return "usage: until PATH VALUE S (S in seconds, at most a week)";
    // Parsed here only to report a malformed path on its own line; untilDone() would take the
    // exception for a missing value and wait until the deadline.
    try {
      (void)nlohmann::json::json_pointer("/" + args[0]);
    } catch (const nlohmann::json::exception&) {
      return "until: bad PATH \"" + args[0] + "\" (names joined by /)";
    }
    // The first look at the dump comes in the next beforeFrame(), so a frame passes even if the
    // value is already there.
    mUntilPath = args[0];
    mUntilValue = args[1];
    mUntilDeadline = Time::realtimeSinceStartup() + seconds;
    return {};
  });
  addCommand("step", [this](const std::vector<std::string>& args) -> std::string {
    double seconds;
    if (args.size() != 1 || !parseNumber(args[0], seconds) || seconds <= 0 || seconds > 86400 * 7)
      return "usage: step S (seconds, above 0, at most a week)";
    Engine::instance().setNextFrameSeconds(static_cast<float>(seconds));
    // The 2 drops to 1 at the end of this beforeFrame() and to 0 in the next, so the following
    // line is read in the third.
    mWaitFrames = 2;  // this frame's wait ends at once; the long one is the next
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
    static const std::string kUsage = "usage: clock +S | clock -S | clock T (the clock stays within " +
                                      std::to_string(LocalClock::kEarliestSeconds) + " to " +
                                      std::to_string(LocalClock::kLatestSeconds) + ")";
    double value;
    if (args.size() != 1) return kUsage;
    // A leading sign always means a relative change. The minus stays in the number, so "clock -30"
    // adds -30 to the present time.
    const bool relative = args[0].size() > 1 && (args[0][0] == '+' || args[0][0] == '-');
    if (!parseNumber(relative && args[0][0] == '+' ? args[0].substr(1) : args[0], value)) return kUsage;
    const double target = relative ? static_cast<double>(LocalClock::now()) + value : value;
    // Tested while still a double, so a value too large for the integer conversion below is
    // refused first.
    if (!inClockRange(target)) return kUsage;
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
    // _Exit runs no destructors or exit handlers and need not flush streams, so output already
    // written is pushed out first.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(kKillExitCode);
  });
}

std::string ScriptDriver::execute(const std::string& line) {
  // A NUL would cut the line short for the number parsers: "frames 1\0junk" must not read as "frames 1".
  if (line.find('\0') != std::string::npos) return "the line holds a NUL byte";
  // The comment is cut off before splitting, so # ends the line even inside a word: "echo a#b"
  // prints a.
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
  // For "frames 3", the call that reads it leaves 2; the next two calls count down to 0 and
  // return, and the one after reads on.
  if (mWaitFrames > 0) {
    --mWaitFrames;
    return;
  }
  if (mWaitUntil >= 0.0) {
    // The small tolerance keeps a rounding error in the times from costing one more frame.
    if (Time::realtimeSinceStartup() < mWaitUntil - 1e-9) return;
    mWaitUntil = -1.0;
  }
  if (!mUntilPath.empty() && !untilDone()) return;
  std::string line;
  // Lines that set no wait all run before the same frame; a quit request also stops the reading.
  while (mWaitFrames == 0 && mWaitUntil < 0.0 && mUntilPath.empty() && !Engine::instance().quitRequested()) {
    bool ended = false;
    ++mLineNumber;
    std::string error = readLine(line, ended);
    if (ended) {
      // Running out of lines only marks the script finished; it does not ask the engine to quit.
      mFinished = true;
      return;
    }
    if (error.empty()) error = execute(line);
    if (!error.empty()) {
      Log::error("script: line ", mLineNumber, ": ", error);
      Engine::instance().requestQuit(2);
      mFinished = true;
      return;
    }
  }
  // The frame that ends the command's wait is one of the frames it asked for.
  if (mWaitFrames > 0) --mWaitFrames;
}

bool ScriptDriver::untilDone() {
  const nlohmann::json state = Dump::collect();
  std::string now = "none";
  // A path absent from the dump reads as "none", so "until PATH none 5" can wait for something to
  // disappear.
  bool matched = mUntilValue == now;
  try {
    const nlohmann::json::json_pointer pointer("/" + mUntilPath);
    if (state.contains(pointer)) {
      now = state[pointer].dump();
      matched = matchesScriptValue(state[pointer], mUntilValue);
    }
  } catch (const nlohmann::json::exception&) {
    // A name where the dump holds a list: nothing there.
  }
  if (matched) {
    mUntilPath.clear();
    return true;
  }
  // The deadline is tested after the match, so a value that arrives just as time runs out still
  // counts.
  if (Time::realtimeSinceStartup() < mUntilDeadline - 1e-9) return false;
  Log::warning("script: line ", mLineNumber, ": until ", mUntilPath, " ", mUntilValue, ": still ", now,
               " when its time ran out");
  mUntilPath.clear();
  return true;
}

std::string ScriptDriver::readLine(std::string& line, bool& ended) {
  line.clear();
  std::streambuf* source = mInput->rdbuf();
  for (;;) {
    // Taking one character at a time enforces the limits while reading, before an overlong line is
    // stored whole.
    const int c = source ? source->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // A last line without a newline is still run: ended stays false for it, and the next call
      // reports the end.
      ended = line.empty();
      return {};
    }
    if (++mBytesRead > kLongestScript)
      return "the script is longer than " + std::to_string(kLongestScript / (1024 * 1024)) + " MiB";
    if (c == '\n') return {};
    // Tested after the newline, so a line of exactly kLongestLine characters still passes.
    if (line.size() == kLongestLine)
      return "the line is longer than " + std::to_string(kLongestLine / 1024) + " KiB";
    line.push_back(static_cast<char>(c));
  }
}
