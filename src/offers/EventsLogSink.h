#pragma once
#include <cstdint>
#include <string>

#include "offers/AnalyticsSink.h"

// The desktop's analytics: every attribution event becomes one JSON line of the events log, which a player
// or designer can read, {"time": local seconds, "date", "frame", "name", "token", "run"}. Past the size limit
// the log moves to FILE.1 (replacing an older one) and a new log begins. There is no social SDK here.
class EventsLogSink : public AnalyticsSink {
 public:
  static constexpr std::uintmax_t kDefaultLimit = 1 << 20;
  explicit EventsLogSink(std::string path, std::uintmax_t limitBytes = kDefaultLimit);

  void trackAttribution(const std::string& name, const std::string& token) override;
  bool socialInitialised() const override { return false; }
  void logSocialEvent(const std::string&) override {}

  const std::string& path() const { return mPath; }
  const std::string& runId() const { return mRunId; }

 private:
  void rotateBefore(std::uintmax_t lineBytes);

  std::string mPath;
  std::uintmax_t mLimit;
  std::string mRunId;  // tells the runs in one log apart
  bool mWriteFailed = false;
};
