/*
 * Draws numbers from one generator, made on first use with a seed from the system; seed() restarts
 * its sequence, so a run repeats only if the calls also come in the same order.
 */
#include "engine/Random.h"

#include <random>

namespace {
std::mt19937& engine() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}
}  // namespace

namespace Random {
void seed(std::uint32_t value) { engine().seed(value); }

int range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine());
}

float range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine());
}

float value() { return range(0.0f, 1.0f); }
}  // namespace Random
