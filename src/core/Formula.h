#pragma once

#include <cstdint>

// The economy: income per second, gold of a site, offline income, gifts and the shown build speed.
// buildCount is always the player's number of sites started.
class Formula {
 public:
  static double buildBonusRate(int32_t buildCount);
  // Gold per second of one building kind.
  static double buildIncome(int32_t buildId, int32_t buildLevel, int32_t buildCount);
  // Gold one site of that kind pays in total.
  static double buildProducesGold(int32_t buildId, int32_t buildLevel, int32_t buildCount);
  // The gold of the build time a site has not used yet.
  static double offlineBuildIncome(int32_t buildId, int32_t buildLevel, int32_t buildCount, double buildTime);
  // Display value only; construction pace does not depend on it.
  static int32_t buildSpeed(int32_t buildLevel);
  static double droneGift(int32_t buildCount);
  static double freeBuildGift(int32_t buildCount);
  static double boxGift(int32_t buildCount);
};
