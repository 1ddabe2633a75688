/*
 * Checks the packaged fonts and the text layout built on them. Markup is parsed into runs,
 * Text::layoutRuns() places them in a rectangle, and the glyph pens, line widths and final font
 * size are compared with values worked out from the font's own metrics, so no glyph width is
 * hard-coded. The last test goes through a Text component loaded from JSON instead, which also
 * covers preferredWidth() and the mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestScene.h"
#include "engine/Font.h"
#include "engine/ui/Text.h"

namespace {
class UiTextTest : public UiSceneTest {
 protected:
  static std::vector<RichTextRun> runs(const char* text) { return RichText::parse(text, glm::vec4(1.0f)); }
  const Font& font() { return Font::get(Font::Style::Bold); }
};

TEST_F(UiTextTest, PackagedFontsCoverLatinText) {
  for (auto style : {Font::Style::Regular, Font::Style::Bold}) {
    Font& face = Font::get(style);
    ASSERT_TRUE(face.loaded());
    EXPECT_GT(face.advance(U'W'), face.advance(U'i'));
    EXPECT_GT(face.ascent(), 0.5f);
    EXPECT_LT(face.descent(), 0.0f);
    // Accented letters have pictures of their own, not the replacement glyph.
    for (char32_t c : {U'\u00E9', U'\u00DF', U'\u0142', U'\u0151'}) {
      const Font::Glyph& glyph = face.glyph(c);
      EXPECT_GT(glyph.size.x, 0.0f) << static_cast<unsigned>(c);
      EXPECT_NE(glyph.uvMin, face.glyph(U'\uFFFD').uvMin) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(face.glyph(U' ').size.x, 0.0f);
  }
}

TEST_F(UiTextTest, AlignsLinesInsideTheRectangle) {
  const UiRect rect{{-200, -50}, {400, 100}};
  // Font metrics are for a font size of 1, so each is multiplied by the size of 40 set below.
  const float width = (font().advance(U'A') + font().advance(U'B')) * 40.0f;
  struct Case {
    int horizontal, vertical;
    float firstX;
    float baseline;
  };
  const float ascent = font().ascent() * 40.0f;
  const float block = (font().ascent() - font().descent()) * 40.0f;
  // The rectangle spans -200 to 200 across and -50 to 50 upwards, with y growing towards the top.
  // Top alignment puts the first baseline one ascent below 50; centring puts half the block above
  // 0; bottom alignment starts the block at -50 + block.
  const Case cases[] = {
      {0, 0, -200.0f, 50.0f - ascent},
      {1, 1, -width / 2.0f, block / 2.0f - ascent},
      {2, 2, 200.0f - width, -50.0f + block - ascent},
  };
  for (const auto& c : cases) {
    Text::Style style;
    style.fontSize = 40.0f;
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    const Text::Layout layout = Text::layoutRuns(runs("AB"), font(), style, rect);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_NEAR(layout.glyphs[0].pen.x, c.firstX, 1e-3f) << c.horizontal;
    EXPECT_NEAR(layout.glyphs[0].pen.y, c.baseline, 1e-3f) << c.vertical;
    EXPECT_NEAR(layout.glyphs[1].pen.x - layout.glyphs[0].pen.x, font().advance(U'A') * 40.0f, 1e-3f);
  }
}

TEST_F(UiTextTest, WrapsAtBlanksAndShrinksToFit) {
  Text::Style style;
  style.fontSize = 40.0f;
  const float wordWidth = (font().advance(U'a') * 4.0f) * 40.0f;
  // Six letters fit at size 40. Two words of four do not fit side by side, so three words need
  // three lines, while twelve unbroken letters split into two lines of six.
  const UiRect narrow{{0, -100}, {wordWidth * 1.5f, 200}};
  struct Case {
    const char* name;
    const char* text;
    bool wrap, shrink;
    size_t lines;
    bool shrunk;
  };
  const Case cases[] = {
      {"no wrap overflows", "aaaa aaaa aaaa", false, false, 1, false},
      {"wraps at blanks", "aaaa aaaa aaaa", true, false, 3, false},
      {"explicit breaks", "aaaa\naaaa", false, false, 2, false},
      {"long word breaks inside", "aaaaaaaaaaaa", true, false, 2, false},
      {"shrinks a long line", "aaaa aaaa aaaa", false, true, 1, true},
      {"short text keeps its size", "aa", false, true, 1, false},
  };
  for (const auto& c : cases) {
    style.wrap = c.wrap;
    style.shrinkToFit = c.shrink;
    style.horizontal = 0;
    const Text::Layout layout = Text::layoutRuns(runs(c.text), font(), style, narrow);
    EXPECT_EQ(layout.lineWidths.size(), c.lines) << c.name;
    EXPECT_EQ(layout.fontSize < 40.0f, c.shrunk) << c.name;
    // With neither option a line may run past the box, so that case has no width limit to check.
    if (c.wrap || c.shrink) {
      for (float line : layout.lineWidths) EXPECT_LE(line, narrow.size.x + 1e-3f) << c.name;
    }
  }
}

TEST_F(UiTextTest, MarkupColoursGlyphsAndIsNotMeasured) {
  load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Price", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
      {"type": "Text", "font": "Bold", "fontSize": 50, "color": [1, 1, 1, 1],
       "text": "12 + <color=#FF0000FF>3</color>"}]}]})");
  auto* text = node("Canvas/Price").getComponent<Text>();
  const Text::Layout layout = text->layout();
  // Blanks get a glyph in the layout too: "12 + 3" makes six, with the red digit at index 5.
  ASSERT_EQ(layout.glyphs.size(), 6u);
  EXPECT_EQ(layout.glyphs[5].codepoint, U'3');
  EXPECT_EQ(layout.glyphs[5].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(layout.glyphs[0].color, glm::vec4(1.0f));
  float sum = 0.0f;
  for (char32_t c : std::u32string(U"12 + 3")) sum += text->glyphAdvance(c);
  EXPECT_NEAR(text->preferredWidth(), sum, 1e-3f);

  // One quad per visible character, a second set under it for the shadow.
  UiQuads quads;
  text->buildMesh(text->gameObject()->getComponent<RectTransform>()->rect(), glm::vec4(1.0f), quads);
  EXPECT_EQ(quads.size(), 4u * 4u);
}
}  // namespace
