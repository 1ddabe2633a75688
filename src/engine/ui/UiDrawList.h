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

 private:
  void append(const UiTexture& texture, const std::optional<UiRect>& clip, const UiQuads& quads,
              const glm::mat4& toWorld);

  UiQuads mVertices;
  std::vector<UiElement> mElements;
  UiQuads mScratch;
};
