/*
 * Does the SDK's per-frame work in a set order: keep-alive, queued reports, then the restart
 * check, so reports already waiting reach the game before a reload.
 */
#include "bridges/ads/VantorAdsScript.h"

#include "bridges/ads/VantorAds.h"
#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsQueue.h"
#include "engine/Log.h"
#include "engine/Time.h"

using VantorAdsSDK::VantorAdsBridge;

void VantorAdsScript::start() { timer = 0.0f; }

void VantorAdsScript::update() {
  // Until the SDK is up, its reports wait in the queue and no keep-alive time passes.
  if (!VantorAdsBridge::instance().isInitialized()) return;
  timer += Time::deltaTime();
  if (timer >= kUserAliveSeconds) {
    // Set to zero, not reduced by 120, so any overshoot is dropped: 120.4 restarts at 0, not 0.4.
    timer = 0.0f;
    VantorAdsBridge::instance().userAlive();
    Log::write("VantorAdsSDK userAlive");
  }
  VantorAdsSDK::VantorAdsQueue::getInstance().update();
  if (VantorAds::checkRestart()) {
    Log::write("VantorAdsSDK Restart");
    VantorAds::reload();
  }
}

void VantorAdsScript::onApplicationPause(bool paused) {
  // Only a resume goes further, and only once the SDK is up.
  if (paused || !VantorAdsBridge::instance().isInitialized()) return;
  VantorAdsBridge::instance().fixUnexpectedShutdown();
  Log::write("VantorAdsSDK fixUnexpectedShutdown");
}
