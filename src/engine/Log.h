#pragma once
#include <sstream>
#include <string>
#include <string_view>

// Plain text log lines, to standard output and, once a file is opened, to the game's log file.
namespace Log {
void openFile(const std::string& path);
void closeFile();
void line(std::string_view text);
// A line to standard output only (script answers such as dumps), never split by a log line of another thread.
void print(std::string_view text);

// Booleans in log lines read "True"/"False".
inline const char* boolText(bool value) { return value ? "True" : "False"; }

template <class... Parts>
void write(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  line(out.str());
}
}  // namespace Log
