#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bridges/ads/VantorAdsInterface.h"

namespace VantorAdsSDK {
// The forms of the bridge a desktop build can start with: "inert" (no adverts at all) or "desktop" (the
// game's own advert provider). The Android build installs VantorAdsAndroid instead.
struct FormSettings {
  // What the desktop provider's checkUpdate() answers.
  bool updateRequired = false;
  // The placements the desktop provider loads as soon as it is up.
  std::vector<std::string> placements;
};

bool isFormName(const std::string& form);
// Null for a name that is not a form.
std::unique_ptr<VantorAdsInterface> createInstance(const std::string& form, const FormSettings& settings);
}  // namespace VantorAdsSDK
