/*
 * Counts GL contexts in one process-wide number that starts at zero.
 */
#include "engine/GraphicsContext.h"

namespace {
std::uint64_t gGeneration = 0;
}

namespace GraphicsContext {
std::uint64_t generation() { return gGeneration; }
void markNew() { ++gGeneration; }
}  // namespace GraphicsContext
