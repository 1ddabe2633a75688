#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Shader.h"
#include "engine/ui/UiDrawList.h"

// Draws the canvases with OpenGL (ES 3.0 or desktop 3.3 core) as batched, textured quads: sprites with
// premultiplied alpha and mipmaps, text from the fonts' distance-field atlases. Needs a current context;
// the interface draw pass makes one renderer on its first call.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ready() const { return mTextShader.id() != 0 && mSpriteShader.id() != 0; }
  // The context its GL objects lived in is gone: forget them without deleting anything.
  void abandon();
  void render(const UiDrawList& list, int width, int height);
  int lastDrawCalls() const { return mDrawCalls; }

 private:
  struct SpriteTexture {
    unsigned texture = 0;
    std::string path;
    int width = 0, height = 0;
  };
  struct FontTexture {
    unsigned texture = 0;
    std::uint64_t revision = 0;
  };
  unsigned textureFor(const UiTexture& texture);
  void ensureIndexCapacity(size_t quads);

  Shader mTextShader, mSpriteShader;
  unsigned mVertexArray = 0, mVertexBuffer = 0, mIndexBuffer = 0;
  size_t mIndexQuads = 0;
  unsigned mWhite = 0;
  std::unordered_map<const void*, SpriteTexture> mSprites;
  std::unordered_map<const void*, FontTexture> mFonts;
  int mDrawCalls = 0;
};
