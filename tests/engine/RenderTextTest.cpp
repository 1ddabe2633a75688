/*
 * Checks where laid-out text falls around its anchor, how the character size scales it, and when
 * glyph pictures are added to the font's atlas. The fixture loads one font file for the whole
 * suite; each layout call builds a fresh mesh and returns its quads, which the position tests
 * reduce to a bounding box. The last test uses a font of its own that fails to load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/Font.h"
#include "engine/TextMesh.h"

namespace {
struct Bounds {
  // Starts inside out, so the first quad sets both corners; an empty list leaves low above high.
  glm::vec2 low{1e9f}, high{-1e9f};
};
Bounds boundsOf(const std::vector<TextMesh::GlyphQuad>& quads) {
  Bounds b;
  for (const auto& q : quads) {
    b.low = glm::min(b.low, q.min);
    b.high = glm::max(b.high, q.max);
  }
  return b;
}

class RenderTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    ASSERT_TRUE(font().load(data.str(), "DejaVuSans-Bold"));
  }
  // A function-local static, so glyphs baked by one test are still in the atlas for the next.
  static Font& font() {
    static Font shared;
    return shared;
  }
  std::vector<TextMesh::GlyphQuad> layout(const char* text, TextMesh::Anchor anchor, float size = 1.0f) {
    TextMesh mesh;
    mesh.setText(text);
    mesh.setAnchor(anchor);
    mesh.setCharacterSize(size);
    return mesh.layout(font());
  }
};

// Quads carry the distance field's margin (about an eighth of the character size) around each glyph's ink.
constexpr float kMargin = 0.2f;

TEST_F(RenderTextTest, TheAnchorSitsOnTheOrigin) {
  const Bounds centre = boundsOf(layout("+1.5K", TextMesh::Anchor::MiddleCenter));
  EXPECT_NEAR(centre.low.x, -centre.high.x, kMargin);
  EXPECT_LT(centre.low.y, 0.0f);
  EXPECT_GT(centre.high.y, 0.0f);

  const Bounds upperLeft = boundsOf(layout("+1.5K", TextMesh::Anchor::UpperLeft));
  EXPECT_NEAR(upperLeft.low.x, 0.0f, kMargin);
  EXPECT_NEAR(upperLeft.high.y, 0.0f, kMargin);

  const Bounds lowerRight = boundsOf(layout("+1.5K", TextMesh::Anchor::LowerRight));
  EXPECT_NEAR(lowerRight.high.x, 0.0f, kMargin);
  EXPECT_NEAR(lowerRight.low.y, 0.0f, kMargin + 0.25f);  // the line's descent lies below the glyphs' ink
}

// The character size is the ascent-to-descent height, which for DejaVu (no line gap) is the line height.
TEST_F(RenderTextTest, CharacterSizeIsTheLineHeight) {
  for (float size : {1.0f, 2.5f}) {
    const Bounds upper = boundsOf(layout("88", TextMesh::Anchor::UpperLeft, size));
    const Bounds lower = boundsOf(layout("88", TextMesh::Anchor::LowerLeft, size));
    // Moving the anchor from the line's top to its bottom lifts the quads by one line height. The
    // difference cancels the quads' margin, so the tolerance can be far below kMargin.
    EXPECT_NEAR(lower.low.y - upper.low.y, size, 1e-3f) << size;
    const Bounds lines = boundsOf(layout("88\n88", TextMesh::Anchor::UpperLeft, size));
    EXPECT_NEAR(upper.low.y - lines.low.y, size, 1e-3f) << size;
    EXPECT_NEAR(lines.high.x - lines.low.x, upper.high.x - upper.low.x, 1e-4f) << size;
  }
  const Bounds one = boundsOf(layout("88", TextMesh::Anchor::MiddleCenter, 1.0f));
  const Bounds two = boundsOf(layout("88", TextMesh::Anchor::MiddleCenter, 2.0f));
  EXPECT_NEAR(two.high.x - two.low.x, 2.0f * (one.high.x - one.low.x), 1e-3f);
}

TEST_F(RenderTextTest, DrawsEveryCharacterTheFontHasAndBakesItOnce) {
  EXPECT_EQ(layout("a b", TextMesh::Anchor::MiddleCenter).size(), 2u);  // the blank has no quad
  // Asking for the replacement glyph here bakes it before any revision is noted, so the character
  // the font lacks can leave the revision unchanged.
  const glm::vec2 replacement = font().glyph(U'\uFFFD').uvMin;
  struct Case {
    const char* text;
    bool replaced;
  };
  for (const Case& c : {Case{"\xE2\x82\xAC", false}, Case{"\xC5\x82", false}, Case{"\xE4\xB8\x80", true}}) {
    // The first two characters must not have been laid out earlier in the suite, or the revision
    // would not rise.
    const std::uint64_t before = font().atlasRevision();
    const auto quads = layout(c.text, TextMesh::Anchor::MiddleCenter);
    ASSERT_EQ(quads.size(), 1u) << c.text;
    EXPECT_EQ(quads[0].uvMin == replacement, c.replaced) << c.text;
    EXPECT_EQ(font().atlasRevision() > before, !c.replaced) << c.text;  // a new picture means a new upload
    EXPECT_EQ(layout(c.text, TextMesh::Anchor::MiddleCenter)[0].uvMin, quads[0].uvMin) << c.text;
  }
  // Both characters are in the atlas by now, so laying them out together adds nothing.
  const std::uint64_t baked = font().atlasRevision();
  layout("\xE2\x82\xAC\xC5\x82", TextMesh::Anchor::MiddleCenter);
  EXPECT_EQ(font().atlasRevision(), baked);
}

TEST(RenderFontTest, DamagedFontDataDrawsNothing) {
  // A failed load leaves an object that can still be asked for metrics, glyphs and layout.
  Font broken;
  EXPECT_FALSE(broken.load("not a font at all", "broken.ttf"));
  EXPECT_FALSE(broken.loaded());
  // Fallback metrics keep layout going; there is nothing to draw or upload.
  EXPECT_GT(broken.advance(U'1'), 0.0f);
  EXPECT_GT(broken.ascent() - broken.descent(), 0.0f);
  EXPECT_EQ(broken.glyph(U'1').size, glm::vec2(0.0f));
  EXPECT_TRUE(broken.atlas().empty());
  TextMesh mesh;
  mesh.setText("123");
  EXPECT_TRUE(mesh.layout(broken).empty());
}
}  // namespace
