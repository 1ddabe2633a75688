#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"
#include "engine/Shader.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDrawList.h"

// Draws the canvases with OpenGL (ES 3.0 or desktop 3.3 core) as textured quads: sprites premultiplied and
// mipmapped from a few atlas pages, text from the fonts' distance-field atlases. Elements drawn with the same
// texture, program and clip go out in one draw wherever the order in which they overlap allows it, from one
// vertex buffer kept for the life of the context. Needs a current context; the interface draw pass makes one
// renderer on its first call.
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
  // What an element samples: a texture, where its coordinates go in it, and whether it is text.
  struct Source {
    unsigned texture = 0;
    UiAtlas::Place place;
    bool text = false;
  };
  // What one draw needs set.
  struct Kind {
    unsigned texture = 0;
    bool text = false;
    std::optional<UiRect> clip;
    bool operator==(const Kind& other) const {
      const bool sameClip = clip.has_value() == other.clip.has_value() &&
                            (!clip || (clip->min == other.clip->min && clip->size == other.clip->size));
      return texture == other.texture && text == other.text && sameClip;
    }
  };
  struct Run {
    int kind = 0;
    size_t firstQuad = 0, quads = 0;
  };
  Source sourceFor(const UiTexture& texture);
  unsigned fontTexture(const Font& font);
  // A texture of its own, for sprites too large for the atlas.
  unsigned ownTexture(const Sprite& sprite);
  void ensureIndexCapacity(size_t quads);

  Shader mTextShader, mSpriteShader;
  unsigned mVertexArray = 0, mVertexBuffer = 0, mIndexBuffer = 0;
  size_t mVertexCapacity = 0;  // bytes
  size_t mIndexQuads = 0;
  unsigned mWhite = 0;  // what plain-colour quads sample
  UiAtlas mAtlas;
  std::unordered_map<const void*, SpriteTexture> mSprites;
  std::unordered_map<const void*, FontTexture> mFonts;
  int mDrawCalls = 0;
  // Scratch of every frame.
  std::vector<size_t> mVisible;  // the elements drawn, as indices in the list
  std::vector<Kind> mKinds;
  std::vector<int> mElementKinds;
  std::vector<UiRect> mElementBounds;
  std::vector<UiAtlas::Place> mPlaces;
  UiQuads mStaging;
  std::vector<Run> mRuns;
};
