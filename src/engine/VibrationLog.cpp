/*
 * Thins out log lines by real time: a call within ten seconds of the last written line only raises
 * a count, which the next written line reports and clears.
 */
#include "engine/VibrationLog.h"

#include "engine/Log.h"
#include "engine/Time.h"

void VibrationLog::note(std::int64_t milliseconds, int amplitude, const char* how) {
  const double now = Time::realtimeSinceStartup();
  if (now - mLastLine < kSecondsBetweenLines) {
    ++mUnlogged;
    return;
  }
  if (mUnlogged > 0)
    Log::write("Platform: vibrate ", milliseconds, " ms at ", amplitude, " (", how, "), ", mUnlogged,
               " more since the last line");
  else
    Log::write("Platform: vibrate ", milliseconds, " ms at ", amplitude, " (", how, ")");
  mLastLine = now;
  mUnlogged = 0;
}
