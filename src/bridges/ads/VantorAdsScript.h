#pragma once
#include "engine/Component.h"

// The advert SDK's per-frame step, once the SDK answers initialised: the keep-alive every 120 s of frame
// time, the delivery of the SDK's queued reports, and a reload when the SDK asks for one. On resume it lets
// the SDK repair what a shutdown behind its back may have left.
class VantorAdsScript : public ComponentOf<VantorAdsScript> {
 public:
  static constexpr const char* kTypeName = "VantorAdsScript";
  static constexpr float kUserAliveSeconds = 120.0f;

  void start() override;
  void update() override;
  // Pause (true) or resume (false) of the app.
  void onApplicationPause(bool paused) override;

  float timer = 0.0f;
};
