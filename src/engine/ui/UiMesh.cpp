#include "engine/ui/UiMesh.h"

void addQuad(UiQuads& quads, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
             const glm::vec2& uvMax, const glm::vec4& color) {
  // Texture rows run top to bottom, so the top of the quad takes the smaller v.
  quads.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
  quads.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
  quads.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
  quads.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
}
