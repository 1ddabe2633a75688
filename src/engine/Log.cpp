#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex gLogLock;
FILE* gLogFile = nullptr;
}  // namespace

namespace Log {
void openFile(const std::string& path) {
  std::lock_guard lock(gLogLock);
  if (gLogFile) std::fclose(gLogFile);
  gLogFile = std::fopen(path.c_str(), "a");
  if (!gLogFile) std::fprintf(stdout, "Log: cannot open %s\n", path.c_str());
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

void line(std::string_view text) {
  std::lock_guard lock(gLogLock);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (gLogFile) {
    std::fwrite(text.data(), 1, text.size(), gLogFile);
    std::fputc('\n', gLogFile);
    std::fflush(gLogFile);
  }
}
}  // namespace Log
