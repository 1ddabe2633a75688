#pragma once
#include <memory>
#include <string>

#include "bridges/tools/VNTToolsInterface.h"

namespace VantorTools {
// The form used where the plug-in is absent: the region of the user's locale, a placeholder address, and
// no restart or vibration. Holds the process's one bridge, made by CreateInstance() on first use: the
// Android form in a phone build, the desktop form elsewhere.
class VNTToolsBridge : public VNTToolsInterface {
 public:
  static VNTToolsInterface& Instance();
  // Tests and the start-up put their own form in; null puts the platform's own back.
  static void SetInstance(std::unique_ptr<VNTToolsInterface> bridge);
  static std::unique_ptr<VNTToolsInterface> CreateInstance();

  // "DE" from a locale such as "de_DE.UTF-8" (LC_ALL, else LC_MESSAGES, else LANG); "US" without one.
  std::string GetCountryCode() override;
  std::string GetEthernetNetAddress() override { return kNoAddress; }
  void RestartAPP() override {}
  void Vibrate(std::int64_t, std::int32_t) override {}

  static constexpr const char* kNoAddress = "0.0.0.0";
};
}  // namespace VantorTools
