#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

// A text widget: one font and size, aligned in its rectangle, with colour markup, an optional outline and
// drop shadow (distance-field text), word wrap and shrinking to fit.
// Settings: {"text", "font": "Regular" | "Bold", "fontSize": reference units per em, "color",
//   "alignment": "UpperLeft" | "UpperCenter" | ... | "MiddleCenter" | ... | "LowerRight", "richText": bool,
//   "wrap": bool, "shrinkToFit": bool, "lineSpacing": n, "outlineColor", "outlineWidth": ems,
//   "shadowColor", "shadowOffset": [x, y] ems, "raycastTarget"}.
class Text : public ComponentOf<Text, Graphic> {
 public:
  static constexpr const char* kTypeName = "Text";

  struct Style {
    float fontSize = 40.0f;
    int horizontal = 1;  // 0 left, 1 centre, 2 right
    int vertical = 1;    // 0 upper, 1 middle, 2 lower
    bool wrap = false;
    bool shrinkToFit = false;
    float lineSpacing = 1.0f;
  };
  // A character placed on its line: its pen position on the baseline, in the widget's local plane.
  struct PlacedGlyph {
    char32_t codepoint = 0;
    glm::vec2 pen{0.0f};
    glm::vec4 color{1.0f};
  };
  struct Layout {
    std::vector<PlacedGlyph> glyphs;
    float fontSize = 0.0f;  // after shrinking
    std::vector<float> lineWidths;
  };
  static Layout layoutRuns(const std::vector<RichTextRun>& runs, const Font& font, const Style& style,
                           const UiRect& rect);

  Text();
  void configure(const nlohmann::json& settings) override;
  void buildMesh(const UiRect& rect, const glm::vec4& tint, UiQuads& out) const override;
  UiTexture texture() const override { return {nullptr, &font()}; }

  const std::string& text() const { return mText; }
  void setText(std::string text) { mText = std::move(text); }
  float fontSize() const { return mStyle.fontSize; }
  void setFontSize(float size) { mStyle.fontSize = size; }
  Font& font() const { return Font::get(mFontStyle); }
  const Style& style() const { return mStyle; }

  // Advance of one character at the widget's font size, in reference units (for text measuring).
  float glyphAdvance(char32_t codepoint) const;
  // Width of the widest line as drawn at the set font size, markup removed.
  float preferredWidth() const;
  Layout layout() const;

 private:
  std::vector<RichTextRun> runs() const;

  std::string mText;
  Font::Style mFontStyle = Font::Style::Regular;
  Style mStyle;
  bool mRichText = true;
  glm::vec4 mOutlineColor{0.0f};
  float mOutlineWidth = 0.0f;
  glm::vec4 mShadowColor{0.0f};
  glm::vec2 mShadowOffset{0.0f};
};
