#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The device's local wall clock as whole seconds from 1970-01-01 00:00 local time (no zone conversion).
// Runs on the system clock unless a start value is set; once set it advances with frame time only,
// so tests and scripts control it exactly.
namespace LocalClock {
std::int64_t now();
// "yyyy-MM-dd" of now().
std::string date();
std::string dateOf(std::int64_t localSeconds);
// Whether the text has the form "yyyy-MM-dd".
bool isDate(std::string_view text);
// Whether today is a later day than a stored "yyyy-MM-dd". A clock set back never makes a day new again
// (daily limits would hand out a second round); a stored text that is no date counts as long past.
bool isLaterDay(std::string_view today, std::string_view stored);

// The range a clock may be set to: 1970-01-01 00:00:00 to 9999-12-31 23:59:59.
constexpr std::int64_t kEarliestSeconds = 0;
constexpr std::int64_t kLatestSeconds = 253'402'300'799;

// Fixes the clock at a value; from then on it moves only through advance().
void set(std::int64_t localSeconds);
void advance(double seconds);
// Back to the system clock.
void useSystemClock();
bool isFixed();
}  // namespace LocalClock
