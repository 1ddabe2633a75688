#pragma once
#include <optional>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

class Canvas;

// A batch of quads that share a texture and a clip area, in drawing order.
struct UiBatch {
  UiTexture texture;
  std::optional<UiRect> clip;  // canvas world units
  size_t firstVertex = 0;
  size_t vertexCount = 0;
};

// Everything the canvases draw this frame, as canvas world quads (the same for any renderer).
class UiDrawList {
 public:
  void build(const std::vector<Canvas*>& canvases);
  const UiQuads& vertices() const { return mVertices; }
  const std::vector<UiBatch>& batches() const { return mBatches; }

 private:
  void append(const UiTexture& texture, const std::optional<UiRect>& clip, const UiQuads& quads,
              const glm::mat4& toWorld);

  UiQuads mVertices;
  std::vector<UiBatch> mBatches;
  UiQuads mScratch;
};
