#pragma once
#include <optional>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

class Canvas;

// The quads one graphic draws, with what they sample and the area they are clipped to.
struct UiElement {
  UiTexture texture;
  std::optional<UiRect> clip;  // canvas world units
  UiRect bounds;               // of its quads, in canvas world units (before clipping)
  size_t firstVertex = 0;
  size_t vertexCount = 0;
};

// Everything the canvases draw this frame, as canvas world quads (the same for any renderer), element by
// element in drawing order.
class UiDrawList {
 public:
  void build(const std::vector<Canvas*>& canvases);
  const UiQuads& vertices() const { return mVertices; }
  const std::vector<UiElement>& elements() const { return mElements; }
  // The last element that hides everything before it: one unclipped quad, plain or of a sprite without
  // transparent texels, drawn opaque over the whole of `view` (canvas world units). None when nothing
  // covers the view.
  std::optional<size_t> cover(const UiRect& view) const;
  // Leaves out the elements before `first` (a cover's index, so the picture does not change).
  void dropBefore(size_t first);

 private:
  void append(const UiTexture& texture, const std::optional<UiRect>& clip, const UiQuads& quads,
              const glm::mat4& toWorld);

  UiQuads mVertices;
  std::vector<UiElement> mElements;
  UiQuads mScratch;
};
