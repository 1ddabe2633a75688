#include "engine/WorldLighting.h"

WorldLighting::Sky WorldLighting::skyFrom(const glm::vec4& background) {
  const glm::vec3 base(background);
  Sky sky;
  sky.zenith = base * glm::vec3(0.62f, 0.78f, 0.95f);
  sky.horizon = glm::mix(base, glm::vec3(1.0f), 0.55f);
  sky.below = glm::mix(base, glm::vec3(0.93f, 0.96f, 1.0f), 0.25f);
  return sky;
}
