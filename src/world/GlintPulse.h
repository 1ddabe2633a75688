#pragma once
#include <glm/glm.hpp>

// The brightness pulse of the glint components: the colour's hue and saturation at a brightness (HSV value)
// that rises from the lowest to the highest and falls back, at rate x (max - min) per second.
class GlintPulse {
 public:
  // The first step: takes hue and saturation from `color` and starts at the lowest brightness, rising.
  void begin(const glm::vec4& color, float minBrightness, float maxBrightness);
  // One step of `seconds`; true when this step completed a pulse (the brightness came back down).
  bool step(float seconds, float rate, float minBrightness, float maxBrightness);
  // The colour at the current brightness, alpha 1.
  glm::vec4 color() const;

  float h = 0.0f, s = 0.0f, v = 0.0f;
  float deltaBrightness = 0.0f;

 private:
  bool mRising = true;
};

// Hue, saturation and value, each 0..1, as colour pickers use them.
glm::vec3 rgbToHsv(const glm::vec3& rgb);
glm::vec3 hsvToRgb(const glm::vec3& hsv);
