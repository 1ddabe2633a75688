#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Font.h"
#include "engine/TextMesh.h"

namespace {
struct Bounds {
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

// Quads carry the distance field's margin (an eighth of an em) around each glyph's ink.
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

TEST_F(RenderTextTest, SizeScalesAndLinesStack) {
  const Bounds one = boundsOf(layout("88", TextMesh::Anchor::MiddleCenter, 1.0f));
  const Bounds two = boundsOf(layout("88", TextMesh::Anchor::MiddleCenter, 2.0f));
  EXPECT_NEAR(two.high.x - two.low.x, 2.0f * (one.high.x - one.low.x), 1e-3f);
  const Bounds lines = boundsOf(layout("88\n88", TextMesh::Anchor::MiddleCenter, 1.0f));
  EXPECT_NEAR(lines.high.y - lines.low.y, (one.high.y - one.low.y) + font().lineHeight(), 0.02f);
  EXPECT_EQ(layout("a b", TextMesh::Anchor::MiddleCenter).size(), 2u);  // the blank has no quad
  EXPECT_EQ(layout("\xE2\x82\xAC", TextMesh::Anchor::MiddleCenter).size(), 1u);  // outside ASCII: '?'
}

TEST(RenderFontTest, DamagedFontDataDrawsNothing) {
  Font broken;
  EXPECT_FALSE(broken.load("not a font at all", "broken.ttf"));
  EXPECT_FALSE(broken.loaded());
  TextMesh mesh;
  mesh.setText("123");
  EXPECT_TRUE(mesh.layout(broken).empty());
}
}  // namespace
