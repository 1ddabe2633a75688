#pragma once
#include <string>

// Where the analytics events go: the attribution service (by event token) and the social network's
// app-event log (by name). Chosen once at start; the game never sees the services' own failures.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void trackAttribution(const std::string& name, const std::string& token) = 0;
  // Whether the social SDK has finished its initialisation; app events are logged only then.
  virtual bool socialInitialised() const = 0;
  virtual void logSocialEvent(const std::string& name) = 0;
};

// Sends nothing anywhere: tests, and builds without analytics.
class InertAnalyticsSink : public AnalyticsSink {
 public:
  void trackAttribution(const std::string&, const std::string&) override {}
  bool socialInitialised() const override { return false; }
  void logSocialEvent(const std::string&) override {}
};
