/*
 * Forwards each static call to whichever bridge VNTToolsBridge::Instance() holds at that moment,
 * so one put in with SetInstance() serves the next call.
 */
#include "bridges/tools/Tools.h"

#include "bridges/tools/VNTToolsBridge.h"

namespace VantorTools {
std::string Tools::GetCountryCode() { return VNTToolsBridge::Instance().GetCountryCode(); }
std::string Tools::GetEthernetNetAddress() { return VNTToolsBridge::Instance().GetEthernetNetAddress(); }
void Tools::RestartAPP() { VNTToolsBridge::Instance().RestartAPP(); }
void Tools::Vibrate(std::int64_t milliseconds, std::int32_t amplitude) {
  VNTToolsBridge::Instance().Vibrate(milliseconds, amplitude);
}
}  // namespace VantorTools
