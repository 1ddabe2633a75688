/*
 * Keeps the current listener in an unowned pointer that is never null.
 */
#include "world/WorldEvents.h"

namespace {
WorldEvents gInert;
WorldEvents* gListener = &gInert;
}  // namespace

WorldEvents& WorldEvents::listener() { return *gListener; }

void WorldEvents::setListener(WorldEvents* listener) { gListener = listener ? listener : &gInert; }
