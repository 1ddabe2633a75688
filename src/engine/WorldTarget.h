#pragma once
#include <glm/glm.hpp>

#include "engine/Shader.h"

// Where the world is drawn: an image of its own at a share of the window's pixels, multisampled where the
// context offers it (its edge smoothing), then resolved and laid over the whole window, filtered as it is
// scaled up. The interface is drawn after it at the window's own resolution, so text and sprites stay sharp.
class WorldTarget {
 public:
  WorldTarget() = default;
  ~WorldTarget();
  WorldTarget(const WorldTarget&) = delete;
  WorldTarget& operator=(const WorldTarget&) = delete;

  // The world image's size for a window: its width and height times `scale` (at least one pixel).
  static glm::ivec2 sizeFor(int width, int height, float scale);

  // Binds the world image, sized for the window, as the drawing target; false (the window's own framebuffer
  // bound) when the context cannot make one, and the world is then drawn straight into the window.
  // `samples` above 1: drawn multisampled, then resolved (the context's edge smoothing).
  bool begin(int width, int height, float scale, int samples = 0);
  unsigned framebuffer() const { return mSamples > 1 ? mMultiFramebuffer : mFramebuffer; }
  glm::ivec2 size() const { return mSize; }
  // Draws the world image over the whole window (bound on return).
  void present(int width, int height);
  int samples() const { return mSamples; }

  // The context its objects lived in is gone: forget them without deleting anything.
  void abandon();

 private:
  bool make(glm::ivec2 size, int samples);
  void release();

  unsigned mFramebuffer = 0, mColor = 0, mDepth = 0, mArray = 0;
  // Multisampled drawing target, resolved into mFramebuffer's texture.
  unsigned mMultiFramebuffer = 0, mMultiColor = 0, mMultiDepth = 0;
  int mSamples = 0;
  glm::ivec2 mSize{0};
  bool mUnsupported = false;
  Shader mCopy;
};
