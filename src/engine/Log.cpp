/*
 * Writes log lines to standard output and to a file that is moved aside once it reaches a size
 * limit. line() applies the level filter to the terminal only, then stamps the text and appends it
 * to the file if one is open. One mutex guards the file handle, its byte count and the terminal
 * level, and keeps lines of different threads whole.
 */
#include "engine/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace {
std::mutex gLogLock;
FILE* gLogFile = nullptr;
std::string gLogPath;
std::size_t gRotateBytes = Log::kRotateBytes;
std::size_t gFileBytes = 0;
Log::Level gTerminalLevel = Log::Level::debug;

const char* levelName(Log::Level level) {
  switch (level) {
    case Log::Level::debug: return "debug";
    case Log::Level::info: return "info";
    case Log::Level::warning: return "warning";
    case Log::Level::error: return "error";
  }
  return "";
}

// Opens the log at gLogPath for appending, first moving it aside when it is full. Under the lock.
void openCurrentFile() {
  std::error_code noFile;
  const auto size = std::filesystem::file_size(gLogPath, noFile);
  // A file that does not exist yet yields an error code, not an exception, and counts as empty.
  gFileBytes = noFile ? 0 : static_cast<std::size_t>(size);
  if (gFileBytes >= gRotateBytes) {
    std::error_code cannotMove;
    std::filesystem::rename(gLogPath, gLogPath + ".1", cannotMove);
    gFileBytes = 0;
  }
  gLogFile = std::fopen(gLogPath.c_str(), "a");
  // Printed directly, because line() would lock the mutex that the caller already holds.
  if (!gLogFile) std::fprintf(stdout, "Log: cannot open %s\n", gLogPath.c_str());
}
}  // namespace

namespace Log {
void openFile(const std::string& path, std::size_t rotateBytes) {
  std::lock_guard lock(gLogLock);
  if (gLogFile) std::fclose(gLogFile);
  gLogPath = path;
  gRotateBytes = rotateBytes;
  openCurrentFile();
}

void closeFile() {
  std::lock_guard lock(gLogLock);
  if (gLogFile) std::fclose(gLogFile);
  gLogFile = nullptr;
}

void print(std::string_view text) {
  std::lock_guard lock(gLogLock);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void setTerminalLevel(Level lowest) {
  std::lock_guard lock(gLogLock);
  gTerminalLevel = lowest;
}

void line(std::string_view text, Level level) {
  std::lock_guard lock(gLogLock);
  if (level >= gTerminalLevel) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (!gLogFile) return;
  // The file's time is the system's, whatever clock the game runs on.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  const std::size_t stampLength = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  const std::string head = std::string(stamp, stampLength) + levelName(level) + " ";
  std::fwrite(head.data(), 1, head.size(), gLogFile);
  std::fwrite(text.data(), 1, text.size(), gLogFile);
  std::fputc('\n', gLogFile);
  std::fflush(gLogFile);
  // Counting here spares asking the file system for the size at each line; the 1 is the newline.
  gFileBytes += head.size() + text.size() + 1;
  // Checked after the write, so the line that crosses the limit ends the old file whole.
  if (gFileBytes >= gRotateBytes) {
    std::fclose(gLogFile);
    openCurrentFile();
  }
}
}  // namespace Log
