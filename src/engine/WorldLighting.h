#pragma once
#include <glm/glm.hpp>

// The look of the outdoors: one sun, hemisphere ambient, the sky gradient and the fog towards it.
struct WorldLighting {
  glm::vec3 towardsSun = glm::normalize(glm::vec3(-0.8f, 1.2f, 0.15f));
  glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
  glm::vec3 ambientSky{0.56f, 0.60f, 0.68f};
  glm::vec3 ambientGround{0.40f, 0.37f, 0.36f};
  float fogStart = 45.0f;  // world units from the camera
  float fogEnd = 140.0f;
  float shadowDistance = 70.0f;  // shadows are drawn up to this distance from the camera
  float shadowHeight = 30.0f;    // and for the lowest this many units of the world
  int shadowResolution = 2048;  // the most texels a side of the sun's depth map has; 0: no shadows
  // Shadow texels follow the zoom: about this many across the covered square, each between the finest
  // and the coarsest size in world units.
  float shadowTexelsAcross = 500.0f;
  float shadowTexelFinest = 0.015f, shadowTexelCoarsest = 0.25f;

  // Sky colours from the camera's background colour: a deeper zenith, a bright hazy horizon, and a soft
  // tone below the horizon where the world ends.
  struct Sky {
    glm::vec3 zenith, horizon, below;
  };
  static Sky skyFrom(const glm::vec4& background);
  // The sky's colour in a direction, as the shaders work it out.
  static glm::vec3 skyColor(const Sky& sky, const glm::vec3& direction, const glm::vec3& towardsSun);
};
