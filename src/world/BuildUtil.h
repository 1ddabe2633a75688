#pragma once

#include <string_view>

// The pace of construction (tick interval, blocks per tick, falling speed), the counters that batch
// the gold pop-ups of a site, and the two vibration calls.
class BuildUtil {
 public:
  static BuildUtil& getInstance();
  // Back to the values below (process-wide reset).
  void reset() { *this = BuildUtil(); }

  // Seconds per tick: 0.1 while touching, else 0.2.
  float getDropInterval(std::string_view type, bool touch, bool speedUp) const;
  // Units per second a block falls: 1.5 times faster while touching.
  float getDropSpeed(std::string_view type, bool touch, bool speedUp) const;
  // Blocks per tick: tracks always 1, everything else 4 with speed-up.
  int getDropCount(std::string_view type, bool touch, bool speedUp) const;

  // Start of a site: both counters back to 0, `gold` per gold event.
  void clearCount(double gold);
  // Counts one event towards the pop-up batch: 0 until the batch is full, then the batch's gold.
  double obstacleCount(bool touch, bool speedUp);
  double stationCount(bool touch, bool speedUp);
  static int batchSize(bool touch, bool speedUp);

  // The buzz of a landed or removed block, while vibration and build vibration are on and not loading:
  // 50 ms at 250 while the player touches the world, else 30 ms at 50.
  static void vibrate();
  // The device's default short buzz for a finished site, while vibration is on and not loading.
  static void handheldVibrate();

  float mDropSpeed = 10.0f;
  int mObstacleCount = 0;
  int mStationCount = 0;
  double mGold = 0.0;

 private:
  BuildUtil() = default;
  double countInto(int& counter, bool touch, bool speedUp) const;
};
