/*
 * Works out the sky gradient from one background colour, and the colour seen in a direction, with
 * a glow around the sun.
 */
#include "engine/WorldLighting.h"

#include <algorithm>
#include <cmath>

WorldLighting::Sky WorldLighting::skyFrom(const glm::vec4& background) {
  const glm::vec3 base(background);
  Sky sky;
  sky.zenith = base * glm::vec3(0.62f, 0.78f, 0.95f);
  sky.horizon = glm::mix(base, glm::vec3(1.0f), 0.55f);
  sky.below = glm::mix(base, glm::vec3(0.93f, 0.96f, 1.0f), 0.25f);
  return sky;
}

glm::vec3 WorldLighting::skyColor(const Sky& sky, const glm::vec3& direction, const glm::vec3& towardsSun) {
  const glm::vec3 dir = glm::normalize(direction);
  const float h = dir.y;
  // The square root leaves the horizon colour quickly: at h = 0.25 the mix is already halfway to
  // the zenith.
  const glm::vec3 c = h >= 0.0f ? glm::mix(sky.horizon, sky.zenith, std::sqrt(std::min(h, 1.0f)))
                                : glm::mix(sky.horizon, sky.below, std::sqrt(std::min(-h * 1.6f, 1.0f)));
  const float s = std::max(glm::dot(dir, glm::normalize(towardsSun)), 0.0f);
  // Repeated squaring builds s to the 48th, a tight glow, and s to the 6th, a wide faint one.
  const float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  return glm::clamp(c + glm::vec3(1.0f, 0.95f, 0.8f) * (s16 * s16 * s16 * 0.35f + s4 * s2 * 0.06f), 0.0f, 1.0f);
}
