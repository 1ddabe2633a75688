#pragma once
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

// Plain text log lines, to standard output and, once a file is opened, to the game's log file.
// The terminal shows lines from a chosen level up; the file keeps every line, with time and level.
namespace Log {
enum class Level { debug, info, warning, error };

// The file is moved aside to path + ".1" (replacing an older one) once it holds this much.
constexpr std::size_t kRotateBytes = 1024 * 1024;

void openFile(const std::string& path, std::size_t rotateBytes = kRotateBytes);
void closeFile();
// Lines below `lowest` stay off the terminal; everything shows by default.
void setTerminalLevel(Level lowest);
void line(std::string_view text, Level level = Level::info);
// A line to standard output only (script answers such as dumps), never split by a log line of another thread.
void print(std::string_view text);

// Booleans in log lines read "True"/"False".
inline const char* boolText(bool value) { return value ? "True" : "False"; }

template <class... Parts>
void at(Level level, const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  line(out.str(), level);
}
template <class... Parts>
void debug(const Parts&... parts) { at(Level::debug, parts...); }
template <class... Parts>
void write(const Parts&... parts) { at(Level::info, parts...); }
template <class... Parts>
void warning(const Parts&... parts) { at(Level::warning, parts...); }
template <class... Parts>
void error(const Parts&... parts) { at(Level::error, parts...); }
}  // namespace Log
