/*
 * Owns the process's single advert bridge in a function-local static, which setInstance replaces
 * and instance() fills with the inert form when it is empty.
 */
#include "bridges/ads/VantorAdsBridge.h"

#include <nlohmann/json.hpp>

namespace VantorAdsSDK {
namespace {
std::unique_ptr<VantorAdsInterface>& installed() {
  static std::unique_ptr<VantorAdsInterface> bridge;
  return bridge;
}
}  // namespace

VantorAdsInterface& VantorAdsBridge::instance() {
  std::unique_ptr<VantorAdsInterface>& bridge = installed();
  if (!bridge) bridge = std::make_unique<VantorAdsBridge>();
  return *bridge;
}

nlohmann::json VantorAdsBridge::dumpState() const { return {{"form", "inert"}}; }

// Null is accepted: the next instance() call then makes an inert bridge.
void VantorAdsBridge::setInstance(std::unique_ptr<VantorAdsInterface> bridge) { installed() = std::move(bridge); }
}  // namespace VantorAdsSDK
