/*
 * Draws the world into an offscreen image and then lays that image over the window. begin makes or
 * reuses the GL objects for the wanted size and sample count and binds them, the caller draws, and
 * present resolves the samples if there are several and draws the copy. The first failure to make
 * an image sets mUnsupported, after which begin binds the window's framebuffer and returns false
 * without trying again.
 */
#include "engine/WorldTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/Gl.h"
#include "engine/Log.h"
#include "engine/RenderShaders.h"

WorldTarget::~WorldTarget() {
  release();
  if (mArray) glDeleteVertexArrays(1, &mArray);
}

// Leaves mArray and mCopy alone, as they do not depend on the size. The zero size left behind
// matches no result of sizeFor, so the next begin builds a new image.
void WorldTarget::release() {
  if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
  if (mColor) glDeleteTextures(1, &mColor);
  if (mDepth) glDeleteRenderbuffers(1, &mDepth);
  if (mMultiFramebuffer) glDeleteFramebuffers(1, &mMultiFramebuffer);
  if (mMultiColor) glDeleteRenderbuffers(1, &mMultiColor);
  if (mMultiDepth) glDeleteRenderbuffers(1, &mMultiDepth);
  mFramebuffer = mColor = mDepth = mMultiFramebuffer = mMultiColor = mMultiDepth = 0;
  mSamples = 0;
  mSize = glm::ivec2(0);
}

// Unlike release, this drops mArray as well, since its name means nothing in a new context; make
// generates another when it finds zero.
void WorldTarget::abandon() {
  mFramebuffer = mColor = mDepth = mArray = mMultiFramebuffer = mMultiColor = mMultiDepth = 0;
  mSamples = 0;
  mSize = glm::ivec2(0);
  mCopy.abandon();
}

glm::ivec2 WorldTarget::sizeFor(int width, int height, float scale) {
  // Rounds to the nearest pixel: a width of 1281 at scale 0.5 gives 641. Scales above 1 count as
  // 1.
  const float s = std::clamp(scale, 0.05f, 1.0f);
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)))};
}

bool WorldTarget::make(glm::ivec2 size, int samples) {
  release();
  if (!mArray) glGenVertexArrays(1, &mArray);
  if (!mCopy.id() && !mCopy.build("world image", RenderShaders::kPresentVertex, RenderShaders::kPresentFragment))
    return false;
  glGenTextures(1, &mColor);
  glBindTexture(GL_TEXTURE_2D, mColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, which this texture does not have; without this
  // line it would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the linear filter from blending in texels of the opposite edge along the border
  // of the window.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &mDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &mFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The plain texture is needed even with multisampling: the copy shader reads a texture, and the
  // samples live in renderbuffers, so present resolves them into it.
  if (complete && samples > 1) {
    glGenRenderbuffers(1, &mMultiColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mMultiColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &mMultiDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mMultiDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &mMultiFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mMultiFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mMultiColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mMultiDepth);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    mSamples = samples;
  }
  if (!complete) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Frees a half-made set, so mSize stays zero and no partial image is left to be taken for a
    // finished one.
    release();
    return false;
  }
  mSize = size;
  return true;
}

bool WorldTarget::begin(int width, int height, float scale, int samples) {
  const glm::ivec2 size = sizeFor(width, height, scale);
  // Rebuilds when the size or the sample count differs from the current image. Counts of 0 and 1
  // both compare as 0, because make leaves mSamples at 0 for them; otherwise asking for 1 would
  // rebuild the image each frame.
  if (mUnsupported || ((size != mSize || (samples > 1 ? samples : 0) != mSamples) && !make(size, samples))) {
    if (!mUnsupported)
      Log::write("WorldTarget: no world image of ", size.x, "x", size.y, (samples > 1 ? " multisampled" : ""),
                 "; drawing straight into the window");
    mUnsupported = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
  return true;
}

void WorldTarget::present(int width, int height) {
  if (mSamples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mMultiFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    // Source and destination rectangles are the same size because a multisample resolve may not
    // scale; the scaling happens in the draw below. Depth is not resolved, as the copy does not
    // use it.
    glBlitFramebuffer(0, 0, mSize.x, mSize.y, 0, 0, mSize.x, mSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  mCopy.use();
  glUniform1i(mCopy.uniform("uWorld"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mColor);
  // The array has no attributes set up, but a core profile context refuses to draw without one
  // bound.
  glBindVertexArray(mArray);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // Depth writes come back on, since a later depth clear would do nothing with the mask off. Depth
  // test, culling and blending stay off for whoever draws next.
  glDepthMask(GL_TRUE);
}
