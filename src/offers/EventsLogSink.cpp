/*
 * Appends each event to a text file as one JSON object per line, opening and closing the file for
 * every event. Before a write the file is moved aside if the new line would take it past the
 * limit.
 */
#include "offers/EventsLogSink.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {
std::string newRunId() {
  std::random_device source;
  // Two numbers of eight hex digits each, plus the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", source(), source());
  return text;
}
}  // namespace

EventsLogSink::EventsLogSink(std::string path, std::uintmax_t limitBytes)
    : mPath(std::move(path)), mLimit(limitBytes), mRunId(newRunId()) {}

void EventsLogSink::rotateBefore(std::uintmax_t lineBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(mPath, error);
  // An error here usually means no log exists yet, so nothing needs moving. With a limit of 100, a
  // file of 90 bytes takes a line of 10 but is moved for one of 11.
  if (error || size + lineBytes <= mLimit) return;
  std::filesystem::rename(mPath, mPath + ".1", error);
  if (error) Log::write("AdjustManager: cannot move the full events log ", mPath, " aside (", error.message(), ")");
}

void EventsLogSink::trackAttribution(const std::string& name, const std::string& token) {
  const nlohmann::json event = {{"time", LocalClock::now()}, {"date", LocalClock::date()}, {"frame", Time::frameCount()},
                                {"name", name},              {"token", token},            {"run", mRunId}};
  const std::string line = event.dump() + "\n";
  rotateBefore(line.size());
  std::ofstream out(mPath, std::ios::app | std::ios::binary);
  out << line;
  // Closing flushes the buffer, so the test below also sees a write that failed only then.
  out.close();
  if (out) {
    mWriteFailed = false;
  } else if (!mWriteFailed) {
    // Once per stretch of failures: a full disk would otherwise log every event.
    Log::write("AdjustManager: cannot write the events log ", mPath, "; ", name, " not recorded");
    mWriteFailed = true;
  }
}
