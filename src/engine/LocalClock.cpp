/*
 * Tells the local second and date from either the system clock or a settable value that replaces
 * it until useSystemClock(), and compares days as fixed-width text.
 */
#include "engine/LocalClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
bool gFixed = false;
// A double, so that frame times below a second add up: 59.9 reads as 59 through the floor in
// now(), and 0.2 more makes it 60.
double gFixedSeconds = 0.0;

std::int64_t systemLocalSeconds() {
  const std::time_t utc = std::time(nullptr);
  std::tm local{};
  localtime_r(&utc, &local);
  // tm_gmtoff counts seconds east of UTC, so a zone two hours ahead adds 7200.
  return static_cast<std::int64_t>(utc) + local.tm_gmtoff;
}
}  // namespace

namespace LocalClock {
std::int64_t now() {
  return gFixed ? static_cast<std::int64_t>(std::floor(gFixedSeconds)) : systemLocalSeconds();
}

std::string dateOf(std::int64_t localSeconds) {
  // The value is already local, so format it as if it were UTC.
  const std::time_t asUtc = static_cast<std::time_t>(localSeconds);
  std::tm parts{};
  gmtime_r(&asUtc, &parts);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  return text;
}

std::string date() { return dateOf(now()); }

bool isDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

bool isLaterDay(std::string_view today, std::string_view stored) {
  // Fixed-width dates order as their texts do.
  return !isDate(stored) || today > stored;
}

void set(std::int64_t localSeconds) {
  gFixed = true;
  gFixedSeconds = static_cast<double>(localSeconds);
}

void advance(double seconds) {
  // Does nothing while the system clock is in use.
  if (gFixed) gFixedSeconds += seconds;
}

void useSystemClock() { gFixed = false; }
bool isFixed() { return gFixed; }
}  // namespace LocalClock
