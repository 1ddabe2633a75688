/*
 * Runs a brightness up and down between two limits and turns it into a colour. begin() splits a
 * colour into hue and saturation and must precede step(), since the brightness span it stores is
 * what makes the value move. step() changes only the brightness, and color() converts back to RGB.
 */
#include "world/GlintPulse.h"

#include <algorithm>
#include <cmath>

void GlintPulse::begin(const glm::vec4& color, float minBrightness, float maxBrightness) {
  const glm::vec3 hsv = rgbToHsv(glm::vec3(color));
  h = hsv.x;
  s = hsv.y;
  v = minBrightness;
  deltaBrightness = maxBrightness - minBrightness;
  mRising = true;
}

bool GlintPulse::step(float seconds, float rate, float minBrightness, float maxBrightness) {
  // With a range of 0 to 0.5 and rate 1, a step of 0.1 s moves the brightness by 0.05, so a rise
  // takes about a second.
  const float d = deltaBrightness * seconds * rate;
  if (mRising) {
    v += d;
    // The turn comes after the limit is passed and v is not clamped, so it may overshoot by up to
    // one step.
    if (v > maxBrightness) mRising = false;
    return false;
  }
  v -= d;
  if (v > minBrightness) return false;
  mRising = true;
  return true;
}

glm::vec4 GlintPulse::color() const { return glm::vec4(hsvToRgb({h, s, v}), 1.0f); }

glm::vec3 rgbToHsv(const glm::vec3& rgb) {
  const float high = std::max({rgb.r, rgb.g, rgb.b});
  const float low = std::min({rgb.r, rgb.g, rgb.b});
  const float range = high - low;
  float hue = 0.0f;
  // Greys have no range; hue stays 0 and the division by zero is avoided.
  if (range > 0.0f) {
    if (high == rgb.r)
      hue = (rgb.g - rgb.b) / range;
    else if (high == rgb.g)
      hue = 2.0f + (rgb.b - rgb.r) / range;
    else
      hue = 4.0f + (rgb.r - rgb.g) / range;
    hue /= 6.0f;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
    if (hue < 0.0f) hue += 1.0f;
  }
  return {hue, high > 0.0f ? range / high : 0.0f, high};
}

glm::vec3 hsvToRgb(const glm::vec3& hsv) {
  const float value = hsv.z;
  if (hsv.y <= 0.0f) return glm::vec3(value);
  // The remainder folds hue 1 back onto hue 0, both red.
  const float sector = std::fmod(hsv.x * 6.0f, 6.0f);
  const int index = static_cast<int>(std::floor(sector));
  const float f = sector - static_cast<float>(index);
  const float p = value * (1.0f - hsv.y), q = value * (1.0f - hsv.y * f), t = value * (1.0f - hsv.y * (1.0f - f));
  switch (index) {
    case 0: return {value, t, p};
    case 1: return {q, value, p};
    case 2: return {p, value, t};
    case 3: return {p, q, value};
    case 4: return {t, p, value};
    default: return {value, p, q};
  }
}
