/*
 * Hands vibration requests to the engine's platform, passing duration and strength through
 * unchanged.
 */
#include "bridges/tools/VNTToolsDesktop.h"

#include "engine/Engine.h"

namespace VantorTools {
void VNTToolsDesktop::Vibrate(std::int64_t milliseconds, std::int32_t amplitude) {
  Engine::instance().platform().vibrate(milliseconds, amplitude);
}
}  // namespace VantorTools
