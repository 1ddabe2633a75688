/*
 * Keeps the frame clock in file-level variables shared by all callers: beginFrame replaces the
 * frame time but adds to the running real time, and reset also returns the pacing settings to
 * their defaults, so a chosen target rate does not survive it.
 */
#include "engine/Time.h"

namespace {
float gDeltaTime = 0.0f;
double gRealtime = 0.0;
std::int64_t gFrameCount = 0;
int gTargetFrameRate = -1;
int gVSyncCount = 0;
}  // namespace

namespace Time {
float deltaTime() { return gDeltaTime; }
double realtimeSinceStartup() { return gRealtime; }
std::int64_t frameCount() { return gFrameCount; }
int targetFrameRate() { return gTargetFrameRate; }
void setTargetFrameRate(int fps) { gTargetFrameRate = fps; }
int vSyncCount() { return gVSyncCount; }
void setVSyncCount(int count) { gVSyncCount = count; }

void beginFrame(float deltaSeconds, double realSeconds) {
  gDeltaTime = deltaSeconds;
  gRealtime += realSeconds;
  ++gFrameCount;
}

void reset() {
  gDeltaTime = 0.0f;
  gRealtime = 0.0;
  gFrameCount = 0;
  gTargetFrameRate = -1;
  gVSyncCount = 0;
}
}  // namespace Time
