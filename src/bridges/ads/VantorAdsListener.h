#pragma once
#include <string>

namespace VantorAdsSDK {
// Where a platform form hands the SDK's three reports, on whatever thread the SDK makes them: each is
// logged under the form's name and queued for the main loop.
class VantorAdsListener {
 public:
  // `form` names the platform in the log lines ("Android", "Desktop").
  explicit VantorAdsListener(std::string form) : mForm(std::move(form)) {}

  void onRewarded(const std::string& displayId, const std::string& adapter, const std::string& type,
                  const std::string& placementId) const;
  void onClosed(const std::string& displayId, const std::string& adapter, const std::string& type,
                const std::string& placementId, bool isFixUnexpectedShutdown) const;
  void onSdkInitialized() const;

 private:
  std::string mForm;
};
}  // namespace VantorAdsSDK
