/*
 * Maps a form name to a new bridge object; isFormName and the branches of createInstance must list
 * the same names, or a name accepted by one would give null from the other.
 */
#include "bridges/ads/VantorAdsForms.h"

#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/desktop/VantorAdsDesktop.h"

namespace VantorAdsSDK {
bool isFormName(const std::string& form) { return form == "inert" || form == "desktop"; }

std::unique_ptr<VantorAdsInterface> createInstance(const std::string& form, const FormSettings& settings) {
  if (form == "inert") return std::make_unique<VantorAdsBridge>();
  if (form == "desktop") return std::make_unique<VantorAdsDesktop>(VantorAdsDesktop::Settings{settings.updateRequired, settings.placements});
  return nullptr;
}
}  // namespace VantorAdsSDK
