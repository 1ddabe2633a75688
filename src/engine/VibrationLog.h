#pragma once
#include <cstdint>

// Log lines for buzzes, which come with every landed block: the first one of a burst is logged, then at
// most one line every ten seconds, counting those in between.
class VibrationLog {
 public:
  // `how` says what became of it ("rumbled controller ...", "headless: recorded, no device").
  void note(std::int64_t milliseconds, int amplitude, const char* how);

 private:
  static constexpr double kSecondsBetweenLines = 10.0;
  double mLastLine = -1e9;  // real seconds since start
  int mUnlogged = 0;
};
