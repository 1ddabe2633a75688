#pragma once
#include <cstdint>
#include <string>

namespace VantorTools {
// The game's door to the device tools: each call goes to the one bridge, VNTToolsBridge::Instance().
class Tools {
 public:
  static std::string GetCountryCode();
  static std::string GetEthernetNetAddress();
  static void RestartAPP();
  static void Vibrate(std::int64_t milliseconds, std::int32_t amplitude);
};
}  // namespace VantorTools
