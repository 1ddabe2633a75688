#pragma once
#include "bridges/tools/VNTToolsBridge.h"

namespace VantorTools {
// The desktop's device tools: a buzz goes to the platform's vibration (a connected game controller
// rumbles); the rest answers as the inert form does.
class VNTToolsDesktop : public VNTToolsBridge {
 public:
  void Vibrate(std::int64_t milliseconds, std::int32_t amplitude) override;
};
}  // namespace VantorTools
