#pragma once
#include <glm/glm.hpp>

// A depth texture seen from the sun, fitted around the part of the camera's view that gets shadows.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // (Re)creates the texture when the size changes; false when the context offers no depth target.
  bool ensure(int resolution);
  // Binds the map as the drawing target and clears it.
  void begin();

  // The sun's view-projection covering the camera's view from `cameraInverseViewProj` (clip -1..1) up to
  // `farFraction` of its depth range, with room towards the sun for casters outside the view. The square
  // coverage keeps its size and moves in whole texels, so shadows do not shimmer as the camera moves.
  struct Fit {
    glm::mat4 viewProj{1.0f};
    float texelSize = 0.0f;  // world units per shadow texel
  };
  static Fit fit(const glm::mat4& cameraInverseViewProj, float nearDepth, float farDepth, const glm::vec3& towardsSun,
                 int resolution);

  unsigned texture() const { return mTexture; }
  int resolution() const { return mResolution; }

 private:
  unsigned mFramebuffer = 0;
  unsigned mTexture = 0;
  int mResolution = 0;
  bool mUnsupported = false;
};
