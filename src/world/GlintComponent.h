#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "world/GlintPulse.h"

// What both glint components share: the pulse's colour, brightness range and rate, and the material keyword
// and colour they drive, read from the same scene settings. A copy takes the settings only.
class GlintComponent : public Component {
 public:
  glm::vec4 color{1.0f};
  float minBrightness = 0.0f;
  float maxBrightness = 0.5f;
  float rate;
  std::string _keyword = "_EMISSION";
  std::string _colorName = "_EmissionColor";
  GlintPulse mPulse;

 protected:
  explicit GlintComponent(float defaultRate) : rate(defaultRate) {}
  GlintComponent(const GlintComponent&) = default;
  // Reads the shared settings; `owner` names the component in log lines about bad values.
  void configureGlint(const nlohmann::json& settings, const char* owner);
};
