#pragma once

#include <cstdint>

#include "engine/Component.h"

// Measures the frame rate over half-second windows of real time. Draws nothing; the build driver reads it.
class ShowFPS : public ComponentOf<ShowFPS> {
 public:
  static constexpr const char* kTypeName = "ShowFPS";

  void start() override;
  void update() override;
  // The last completed window's rate, truncated; 0 until a window has completed.
  int32_t getFPS() const { return static_cast<int32_t>(currFPS); }

  float updateInterval = 0.5f;
  double lastInterval = 0.0;
  int32_t frames = 0;
  float currFPS = 0.0f;
};
