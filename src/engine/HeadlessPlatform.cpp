/*
 * Stands in for a device by turning each accepted request into a short text entry in a bounded
 * list, along with a log line or a vibration note.
 */
#include "engine/HeadlessPlatform.h"

#include "engine/Log.h"
#include "engine/VibrationLog.h"

bool HeadlessPlatform::openURL(const std::string& address) {
  // Refused addresses return before record, so they never appear among the requests.
  if (!isOpenableAddress(address)) return false;
  record("openURL", address);
  Log::write("Platform: openURL ", address, " (headless: recorded, not opened)");
  return true;
}

void HeadlessPlatform::vibrate(std::int64_t milliseconds, int amplitude) {
  record("vibrate", std::to_string(milliseconds) + " ms at " + std::to_string(amplitude));
  mVibrationLog.note(milliseconds, amplitude, "headless: recorded, no device");
}

void HeadlessPlatform::quit(int exitCode) {
  record("quit", std::to_string(exitCode));
  Log::write("Platform: quit ", exitCode, " (headless: recorded)");
  Platform::quit(exitCode);
}

void HeadlessPlatform::record(std::string service, std::string detail) {
  // At 256 entries the oldest is dropped before the new one goes in.
  if (mRequests.size() >= kMaxKept) mRequests.erase(mRequests.begin());
  mRequests.push_back({std::move(service), std::move(detail)});
}
