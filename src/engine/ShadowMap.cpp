/*
 * Renders scene depth from the sun's side and works out the projection for it. fit() is pure
 * arithmetic: it cuts the camera's view to a height band, measures the rest along the sun's axes
 * and snaps the resulting box to a coarse grid. ensure() must have succeeded before begin() or
 * beginFrom() binds the target; both leave the framebuffer and viewport set, so the caller has to
 * restore its own.
 */
#include "engine/ShadowMap.h"

#include <array>
#include <cmath>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Gl.h"
#include "engine/Log.h"

ShadowMap::~ShadowMap() {
  if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
  if (mTexture) glDeleteTextures(1, &mTexture);
}

// A size change gives the same texture name new storage. One refusal is remembered in
// mUnsupported, so later calls fail at once without retrying or logging again.
bool ShadowMap::ensure(int resolution) {
  if (resolution == mResolution && mFramebuffer) return true;
  if (mUnsupported) return false;
  if (!mTexture) glGenTextures(1, &mTexture);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (!mFramebuffer) glGenFramebuffers(1, &mFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mTexture, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour drawing and reading are both switched off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::write("ShadowMap: depth target of ", resolution, " pixels is not supported; drawing without shadows");
    glDeleteFramebuffers(1, &mFramebuffer);
    mFramebuffer = 0;
    mUnsupported = true;
    return false;
  }
  mResolution = resolution;
  return true;
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glViewport(0, 0, mResolution, mResolution);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::beginFrom(const ShadowMap& base) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, base.mFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
  // No clear is needed, as the copy overwrites the whole map. GL allows depth blits only with
  // GL_NEAREST and matching depth formats.
  glBlitFramebuffer(0, 0, mResolution, mResolution, 0, 0, mResolution, mResolution, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glViewport(0, 0, mResolution, mResolution);
}

ShadowMap::Fit ShadowMap::fit(const glm::mat4& cameraInverseViewProj, float lowY, float highY,
                              const glm::vec3& towardsSun, int resolution) {
  std::array<glm::vec3, 8> corners;
  int i = 0;
  for (float z : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) {
        const glm::vec4 p = cameraInverseViewProj * glm::vec4(x, y, z, 1.0f);
        // The inverse projection leaves a perspective w, and dividing by it gives the world
        // position. The loop order makes bits 0, 1 and 2 of the index stand for x, y and z.
        corners[i++] = glm::vec3(p) / p.w;
      }
  // The part of the view inside the height band: corners within it and where the view's edges cross it.
  std::vector<glm::vec3> points;
  auto inside = [&](const glm::vec3& p) { return p.y >= lowY - 1e-3f && p.y <= highY + 1e-3f; };
  for (const auto& c : corners)
    if (inside(c)) points.push_back(c);
  for (int a = 0; a < 8; ++a)
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Corners joined by an edge differ in one index bit. Setting a clear bit visits each of the
      // 12 edges once: corner 0 pairs with 1, 2 and 4, corner 1 with 3 and 5.
      const int b = a | bit;
      if (b == a) continue;
      const glm::vec3 p = corners[a], q = corners[b];
      for (float plane : {lowY, highY}) {
        // Only ends strictly on opposite sides count, which also keeps the divisor below from
        // being zero. From y 10 to y -10 with the plane at 0, the factor is -10 / -20 = 0.5.
        if ((p.y - plane) * (q.y - plane) >= 0.0f) continue;
        points.push_back(p + (q - p) * ((plane - p.y) / (q.y - p.y)));
      }
    }
  // A view that misses the band is fitted whole, so the bounds below stay finite.
  if (points.empty()) points.assign(corners.begin(), corners.end());

  const glm::vec3 sun = glm::normalize(towardsSun);
  // A nearly vertical sun would be parallel to the y axis and leave lookAt without a sideways
  // direction.
  const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 axes = glm::lookAtLH(glm::vec3(0.0f), -sun, up);
  glm::vec3 low(1e30f), high(-1e30f);
  for (const auto& p : points) {
    const glm::vec3 s = glm::vec3(axes * glm::vec4(p, 1.0f));
    low = glm::min(low, s);
    high = glm::max(high, s);
  }
  // Everything moves in whole steps, with a step to spare around the view: while the camera pans the sun's
  // view stays the same for many frames, and the depth maps drawn from it can be kept.
  // The centre moves in whole texels too, so the shadows' edges do not shimmer.
  constexpr float kStep = 4.0f;
  // An extent of 21 becomes 24 + 6 = 30 units, which leaves room for the rounding of the centre.
  const float size = std::ceil(std::max(high.x - low.x, high.y - low.y) / kStep) * kStep + 1.5f * kStep;
  const float texel = size / static_cast<float>(resolution);
  // At 30 units over 1024 texels, a step is 137 texels, about 4.01 units. The minimum of one texel
  // prevents a division by zero when texels are very coarse.
  const float centreStep = std::max(1.0f, std::round(kStep / texel)) * texel;
  const glm::vec2 centre = glm::round((glm::vec2(low) + glm::vec2(high)) * 0.5f / centreStep) * centreStep;
  const float half = size * 0.5f;
  // Casters up to the top of the band stand between the sun and the covered ground.
  const float reachTowardsSun = (highY - lowY) / std::max(sun.y, 0.2f) + 2.0f;
  // Depth grows away from the sun, so the room for casters is taken off the near side.
  const float nearest = std::floor((low.z - reachTowardsSun) / kStep) * kStep;
  const float farthest = std::ceil((high.z + 1.0f) / kStep) * kStep;
  const glm::mat4 projection =
      glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half, nearest, farthest);
  return {projection * axes, texel, size};
}

int ShadowMap::resolutionFor(float coverage, float texel, int most) {
  int resolution = 256;
  while (resolution < most && static_cast<float>(resolution) * texel < coverage) resolution *= 2;
  // Doubling can overshoot a limit that is no power of two: with `most` at 1000 it may reach 1024,
  // and 1000 is returned.
  return std::min(resolution, most);
}
