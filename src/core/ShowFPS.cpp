#include "core/ShowFPS.h"

#include "engine/Time.h"

namespace {
// Real time as the frame-rate meter reads it: single precision, widened.
double realTimeNow() { return static_cast<double>(static_cast<float>(Time::realtimeSinceStartup())); }
}  // namespace

void ShowFPS::start() {
  lastInterval = realTimeNow();
  frames = 0;
}

void ShowFPS::update() {
  ++frames;
  const double now = realTimeNow();
  if (lastInterval + updateInterval < now) {
    currFPS = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
  }
}
