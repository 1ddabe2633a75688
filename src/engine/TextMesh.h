#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/RenderRegistry.h"

class Font;

// Text drawn in the object's x-y plane (readable when looking along the object's forward axis).
// Settings: {"text": "...", "characterSize": line height in world units, "color": [r,g,b(,a)],
// "anchor": "UpperLeft" | "UpperCenter" | ... | "MiddleCenter" | ... | "LowerRight", "outline": [r,g,b,a],
// "overlay": false}. An overlay text is drawn over the interface (see Renderer::renderOverlay).
class TextMesh : public ComponentOf<TextMesh> {
 public:
  static constexpr const char* kTypeName = "TextMesh";
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  // One glyph's quad in the object's local plane and its place in the font atlas.
  struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
  };

  void configure(const nlohmann::json& settings) override;
  void onEnable() override { RenderRegistry<TextMesh>::add(*this); }
  void onDisable() override { RenderRegistry<TextMesh>::remove(*this); }
  ~TextMesh() override { RenderRegistry<TextMesh>::remove(*this); }

  const std::string& text() const { return mText; }
  void setText(std::string text) { mText = std::move(text); }
  glm::vec4 color() const { return mColor; }
  void setColor(const glm::vec4& color) { mColor = color; }
  glm::vec4 outlineColor() const { return mOutline; }
  float characterSize() const { return mCharacterSize; }
  void setCharacterSize(float size) { mCharacterSize = size; }
  Anchor anchor() const { return mAnchor; }
  void setAnchor(Anchor anchor) { mAnchor = anchor; }
  bool overlay() const { return mOverlay; }
  void setOverlay(bool overlay) { mOverlay = overlay; }

  // Lines split at "\n", each aligned by the anchor's column, the block placed so the anchor sits on the origin.
  // Bakes the font's glyphs it has not drawn before.
  std::vector<GlyphQuad> layout(Font& font) const;

 private:
  template <class T>
  friend class RenderRegistry;
  std::string mText;
  float mCharacterSize = 1.0f;
  glm::vec4 mColor{1.0f};
  glm::vec4 mOutline{0.0f, 0.0f, 0.0f, 0.0f};
  Anchor mAnchor = Anchor::MiddleCenter;
  bool mOverlay = false;
  RenderRegistrySlot mRegistrySlot;
};
