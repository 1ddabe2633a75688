#pragma once
#include <glm/glm.hpp>
#include <vector>

class Sprite;
class Font;

// One corner of a widget quad. Positions are in the widget's local plane while a widget builds its mesh and
// in canvas world units in a draw list. Colours are straight (not premultiplied) RGBA.
struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  // Distance-field text only: the outline colour and the distance below the glyph edge where it ends.
  glm::vec4 outlineColor{0.0f};
  float outlineWidth = 0.0f;
};

// What a quad samples: a sprite, a font's glyph atlas, or (both null) plain white.
struct UiTexture {
  const Sprite* sprite = nullptr;
  const Font* font = nullptr;
  bool operator==(const UiTexture&) const = default;
};

// Quads of four vertices each, in the order bottom-left, top-left, top-right, bottom-right (or any fan
// that starts at the first corner); drawn as the triangles 0-1-2 and 0-2-3.
using UiQuads = std::vector<UiVertex>;

void addQuad(UiQuads& quads, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
             const glm::vec2& uvMax, const glm::vec4& color);
