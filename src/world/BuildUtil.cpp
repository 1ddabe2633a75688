/*
 * Sets the pace of construction and turns single build events into batched gold sums. clearCount()
 * opens a site by fixing the gold per event; obstacleCount() and stationCount() then feed separate
 * counters through countInto(), which pays once a batch is full. The counters and gold live in the
 * one shared instance, so they describe one site at a time.
 */
#include "world/BuildUtil.h"

#include "bridges/tools/Tools.h"
#include "core/GameFlags.h"
#include "engine/Engine.h"

BuildUtil& BuildUtil::getInstance() {
  static BuildUtil instance;
  return instance;
}

float BuildUtil::getDropInterval(std::string_view, bool touch, bool) const { return touch ? 0.1f : 0.2f; }

float BuildUtil::getDropSpeed(std::string_view, bool touch, bool) const {
  return touch ? mDropSpeed * 1.5f : mDropSpeed;
}

int BuildUtil::getDropCount(std::string_view type, bool, bool speedUp) const {
  if (type == "Tracks") return 1;
  return speedUp ? 4 : 1;
}

void BuildUtil::clearCount(double gold) {
  mObstacleCount = 0;
  mStationCount = 0;
  mGold = gold;
}

int BuildUtil::batchSize(bool touch, bool speedUp) {
  if (touch && speedUp) return 12;
  if (touch) return 3;
  if (speedUp) return 4;
  return 1;
}

double BuildUtil::countInto(int& counter, bool touch, bool speedUp) const {
  ++counter;
  // The batch size is read anew for each event. With seven events counted at size 12, letting go
  // of the touch under speed-up makes it 4, so the eighth closes the batch and pays for all 8.
  if (counter < batchSize(touch, speedUp)) return 0.0;
  const int reached = counter;
  counter = 0;
  return mGold * reached;
}

double BuildUtil::obstacleCount(bool touch, bool speedUp) { return countInto(mObstacleCount, touch, speedUp); }

double BuildUtil::stationCount(bool touch, bool speedUp) { return countInto(mStationCount, touch, speedUp); }

void BuildUtil::vibrate() {
  if (!GameFlags::VIBRATE || !GameFlags::BUILD_VIBRATE || GameFlags::Loading) return;
  if (GameFlags::PLAYER_TOUCH)
    VantorTools::Tools::Vibrate(50, 250);
  else
    VantorTools::Tools::Vibrate(30, 50);
}

void BuildUtil::handheldVibrate() {
  if (!GameFlags::VIBRATE || GameFlags::Loading) return;
  Engine::instance().platform().vibrateShort();
}
