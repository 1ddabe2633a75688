#pragma once
#include <cstdint>
#include <string>

namespace VantorTools {
// The four services of the device-tools plug-in, in its slot order.
class VNTToolsInterface {
 public:
  virtual ~VNTToolsInterface() = default;
  virtual std::string GetCountryCode() = 0;
  virtual std::string GetEthernetNetAddress() = 0;
  virtual void RestartAPP() = 0;
  virtual void Vibrate(std::int64_t milliseconds, std::int32_t amplitude) = 0;
};
}  // namespace VantorTools
