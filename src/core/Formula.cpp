/*
 * Works out the game's gold amounts from the tuning values and base gold in Config, storing
 * nothing itself. Income per second is the base: multiplied by the build time it gives a site's
 * gold, from which two of the gifts are scaled.
 */
#include "core/Formula.h"

#include <algorithm>

#include "core/Config.h"
#include "core/Player.h"
#include "core/Util.h"

namespace {
// Every product saturates, so no amount becomes infinite (or, as 0 times infinity, NaN).
double times(double a, double b) { return Util::saturate(a * b); }

// Kind 1's site gold scaled by the highest unlocked kind and a gift factor.
double giftOfFirstKind(int32_t buildCount, double rate) {
  const Player& player = Player::getInstance();
  // With a site gold of 100, a highest kind of 3 and a rate of 2, the gift is 600.
  return times(times(Formula::buildProducesGold(1, player.getBuildLevel(1), buildCount), player.getFreeBuildId()), rate);
}
}  // namespace

double Formula::buildBonusRate(int32_t buildCount) { return Util::doublePow(Config::GLOBAL_BUILD_BONUS_RATE, buildCount); }

double Formula::buildIncome(int32_t buildId, int32_t buildLevel, int32_t buildCount) {
  const double gold = Config::getInstance().getBuild(buildId).gold;
  // One evolution per ten levels: level 9 has none, level 25 has two.
  const int32_t evolutions = buildLevel / 10;
  const double evolve = evolutions != 0 ? Util::doublePow(Config::GLOBAL_GOLD_IN_EVO_RATE, evolutions) : 1.0;
  return times(gold, times(times(Util::doublePow(Config::GLOBAL_GOLD_IN_LVUP_RATE, buildLevel),
                                 Util::doublePow(Config::GLOBAL_BUILD_BONUS_RATE, buildCount)),
                           evolve));
}

double Formula::buildProducesGold(int32_t buildId, int32_t buildLevel, int32_t buildCount) {
  return times(buildIncome(buildId, buildLevel, buildCount), Config::GLOBAL_BUILD_TIME);
}

double Formula::offlineBuildIncome(int32_t buildId, int32_t buildLevel, int32_t buildCount, double buildTime) {
  // With a build time of 30 and 12 used, 18 seconds are paid; with 40 used the result is 0, not
  // negative.
  return times(buildIncome(buildId, buildLevel, buildCount), std::max(Config::GLOBAL_BUILD_TIME - buildTime, 0.0));
}

int32_t Formula::buildSpeed(int32_t buildLevel) {
  // Only the last digit of the level counts: level 17 gives 70 / 3 = 23, and level 20 gives 0,
  // back to the maximum.
  const int32_t t = ((buildLevel % 10) * 10) / 3;
  const int32_t v = Config::GLOBAL_BUILD_SPEED_MAX - t;
  if (v < Config::GLOBAL_BUILD_SPEED_MIN) return Config::GLOBAL_BUILD_SPEED_MIN;
  return std::min(v, Config::GLOBAL_BUILD_SPEED_MAX);
}

double Formula::droneGift(int32_t buildCount) { return giftOfFirstKind(buildCount, Config::GLOBAL_PLANE_BOUNS_RATE); }

double Formula::freeBuildGift(int32_t buildCount) { return giftOfFirstKind(buildCount, Config::GLOBAL_BIG_BOX_RATE); }

double Formula::boxGift(int32_t buildCount) {
  return times(Util::doublePow(Config::GLOBAL_BUILD_BONUS_RATE, buildCount), Config::GLOBAL_SMALL_BOX_RATE);
}
