#pragma once
#include <cstdint>

// The game's one random source; seeded from the command line for repeatable runs.
namespace Random {
void seed(std::uint32_t value);
// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float value();
}  // namespace Random
