#pragma once
#include <glm/glm.hpp>

// The look of the outdoors: one sun, hemisphere ambient, the sky gradient and the fog towards it.
struct WorldLighting {
  glm::vec3 towardsSun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.25f));
  glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
  glm::vec3 ambientSky{0.56f, 0.60f, 0.68f};
  glm::vec3 ambientGround{0.40f, 0.37f, 0.36f};
  float fogStart = 45.0f;  // world units from the camera
  float fogEnd = 140.0f;
  float shadowDistance = 70.0f;  // shadows are drawn up to this distance from the camera
  int shadowResolution = 2048;  // 0: no shadows

  // Sky colours from the camera's background colour: a deeper zenith, a bright hazy horizon, and a soft
  // tone below the horizon where the world ends.
  struct Sky {
    glm::vec3 zenith, horizon, below;
  };
  static Sky skyFrom(const glm::vec4& background);
};
