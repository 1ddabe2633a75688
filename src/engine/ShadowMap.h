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
  // Binds the map as the drawing target holding a copy of `base`'s depth (of the same resolution), so what is
  // drawn now adds to what was drawn there.
  void beginFrom(const ShadowMap& base);

  // The sun's view-projection covering what the camera sees (`cameraInverseViewProj`, clip -1..1) of the
  // world's height band [lowY, highY], with room towards the sun for casters outside the view. The
  // coverage grows and moves in whole steps of about four units (the moves in whole texels, so shadows do not
  // shimmer), with room to spare: a camera that pans leaves it the same for many frames.
  struct Fit {
    glm::mat4 viewProj{1.0f};
    float texelSize = 0.0f;  // world units per shadow texel
    float coverage = 0.0f;   // world units across the covered square
  };
  static Fit fit(const glm::mat4& cameraInverseViewProj, float lowY, float highY, const glm::vec3& towardsSun,
                 int resolution);
  // The power of two from 256 up to `most` whose texels come closest to (no coarser than) `texel`.
  static int resolutionFor(float coverage, float texel, int most);

  // The context the map lived in is gone: forget it without deleting anything.
  void abandon() {
    mFramebuffer = mTexture = 0;
    mResolution = 0;
  }

  unsigned texture() const { return mTexture; }
  int resolution() const { return mResolution; }

 private:
  unsigned mFramebuffer = 0;
  unsigned mTexture = 0;
  int mResolution = 0;
  bool mUnsupported = false;
};
