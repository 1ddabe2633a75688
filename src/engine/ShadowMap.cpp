#include "engine/ShadowMap.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Gl.h"
#include "engine/Log.h"

ShadowMap::~ShadowMap() {
  if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
  if (mTexture) glDeleteTextures(1, &mTexture);
}

bool ShadowMap::ensure(int resolution) {
  if (resolution == mResolution && mFramebuffer) return true;
  if (mUnsupported) return false;
  if (!mTexture) glGenTextures(1, &mTexture);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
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

ShadowMap::Fit ShadowMap::fit(const glm::mat4& cameraInverseViewProj, float nearDepth, float farDepth,
                              const glm::vec3& towardsSun, int resolution) {
  // The slice of the view between the two clip depths, as eight world points.
  std::array<glm::vec3, 8> corners;
  int i = 0;
  for (float z : {nearDepth, farDepth})
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) {
        const glm::vec4 p = cameraInverseViewProj * glm::vec4(x, y, z, 1.0f);
        corners[i++] = glm::vec3(p) / p.w;
      }
  glm::vec3 centre(0.0f);
  for (const auto& c : corners) centre += c / 8.0f;
  float radius = 0.0f;
  for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);

  const glm::vec3 sun = glm::normalize(towardsSun);
  const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 axes = glm::lookAtLH(glm::vec3(0.0f), -sun, up);
  // Snap the centre to whole texels in the sun's frame.
  const float texel = 2.0f * radius / static_cast<float>(resolution);
  glm::vec3 inSun = glm::vec3(axes * glm::vec4(centre, 1.0f));
  inSun.x = std::floor(inSun.x / texel) * texel;
  inSun.y = std::floor(inSun.y / texel) * texel;
  const float reachTowardsSun = radius + 60.0f;
  const glm::mat4 projection = glm::orthoLH_NO(inSun.x - radius, inSun.x + radius, inSun.y - radius, inSun.y + radius,
                                               inSun.z - reachTowardsSun, inSun.z + radius);
  return {projection * axes, texel};
}
