#pragma once
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/VibrationLog.h"

// The platform of a run without a window: it carries nothing out (no browser, no buzz) but logs and keeps
// every request, so tests and scripts can see what the game asked for (script command "platform").
class HeadlessPlatform : public Platform {
 public:
  struct Request {
    std::string service;  // "openURL", "vibrate", "quit"
    std::string detail;   // the address; "30 ms at 50"; the exit code
    bool operator==(const Request&) const = default;
  };

  bool openURL(const std::string& address) override;
  void vibrate(std::int64_t milliseconds, int amplitude) override;
  void quit(int exitCode = 0) override;

  // Oldest first; a long run keeps only the latest kMaxKept.
  const std::vector<Request>& requests() const { return mRequests; }
  void clearRequests() { mRequests.clear(); }
  static constexpr size_t kMaxKept = 256;

 private:
  void record(std::string service, std::string detail);
  std::vector<Request> mRequests;
  VibrationLog mVibrationLog;
};
