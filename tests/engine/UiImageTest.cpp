/*
 * Checks the quads that Image::buildShape produces for filled, sliced, aspect-keeping and cropping
 * images, working on plain numbers with no scene or canvas set up. Each geometry test fills in a
 * Shape, passes it with a rectangle and a sprite size, and reads back the vertices, four to a
 * quad, clockwise from the bottom-left corner. Positions have y pointing up, while v grows
 * downwards from the top of the picture. Where the split into quads does not matter, the covered
 * area is compared instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Image.h"

namespace {
// Sums the area of the quads, so a test can check coverage without knowing how a shape was cut up.
// Overlapping quads count twice and so show up as too much area; a collapsed quad adds nothing.
float quadsArea(const UiQuads& quads) {
  float area = 0.0f;
  // The q + 3 bound keeps the last access inside the vector: an empty list gives 0 and an
  // incomplete last quad is ignored.
  for (size_t q = 0; q + 3 < quads.size(); q += 4) {
    // Two triangles of the fan 0-1-2, 0-2-3.
    auto triangle = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
      // Half the cross product of two edges. Without the absolute value, clockwise triangles would
      // come out negative.
      return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    area += triangle(quads[q].position, quads[q + 1].position, quads[q + 2].position);
    area += triangle(quads[q].position, quads[q + 2].position, quads[q + 3].position);
  }
  return area;
}

TEST(UiImageTest, FillAmountIsKeptWithinZeroAndOne) {
  struct Case {
    float set, expected;
  };
  // NaN has to end up as 0. It compares false with both limits, so a plain clamp would let it
  // through.
  const Case cases[] = {{0.5f, 0.5f},   {0.0f, 0.0f},  {1.0f, 1.0f},
                        {-0.2f, 0.0f},  {1.7f, 1.0f},  {std::numeric_limits<float>::infinity(), 1.0f},
                        {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    Image image;
    image.setFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.expected) << c.set;
  }
}

TEST(UiImageTest, LinearFillsCoverTheirShareFromTheOrigin) {
  const UiRect rect{{-50, -10}, {100, 20}};
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    glm::vec2 min, max;
    float uMin, uMax, vTop, vBottom;
  };
  // Origin 0 fills from the left or bottom, origin 1 from the right or top. The top tenth of a 20
  // high rectangle is 2 units, so y runs from 10 - 2 = 8 to 10. The uv range is cut by the same
  // share, so the picture is revealed, not squeezed.
  const Case cases[] = {
      {"left quarter", Image::FillMethod::Horizontal, 0, 0.25f, {-50, -10}, {-25, 10}, 0, 0.25f, 0, 1},
      {"right quarter", Image::FillMethod::Horizontal, 1, 0.25f, {25, -10}, {50, 10}, 0.75f, 1, 0, 1},
      {"bottom half", Image::FillMethod::Vertical, 0, 0.5f, {-50, -10}, {50, 0}, 0, 1, 0.5f, 1},
      {"top tenth", Image::FillMethod::Vertical, 1, 0.1f, {-50, 8}, {50, 10}, 0, 1, 0, 0.1f},
      {"full", Image::FillMethod::Horizontal, 0, 1.0f, {-50, -10}, {50, 10}, 0, 1, 0, 1},
  };
  for (const auto& c : cases) {
    Image::Shape shape;
    shape.type = Image::Type::Filled;
    shape.fillMethod = c.method;
    shape.fillOrigin = c.origin;
    shape.fillAmount = c.amount;
    UiQuads quads;
    Image::buildShape(shape, rect, {512, 48}, glm::vec4(1.0f), quads);
    // Fatal on a mismatch, because the checks below index all four vertices.
    ASSERT_EQ(quads.size(), 4u) << c.name;
    // Corners: bottom-left, top-left, top-right, bottom-right.
    EXPECT_NEAR(quads[0].position.x, c.min.x, 1e-4f) << c.name;
    EXPECT_NEAR(quads[0].position.y, c.min.y, 1e-4f) << c.name;
    EXPECT_NEAR(quads[2].position.x, c.max.x, 1e-4f) << c.name;
    EXPECT_NEAR(quads[2].position.y, c.max.y, 1e-4f) << c.name;
    EXPECT_NEAR(quads[0].uv.x, c.uMin, 1e-5f) << c.name;
    EXPECT_NEAR(quads[2].uv.x, c.uMax, 1e-5f) << c.name;
    EXPECT_NEAR(quads[1].uv.y, c.vTop, 1e-5f) << c.name;
    EXPECT_NEAR(quads[0].uv.y, c.vBottom, 1e-5f) << c.name;
  }
  // A fill of zero must give no quads at all, not one of zero width.
  Image::Shape empty;
  empty.type = Image::Type::Filled;
  empty.fillAmount = 0.0f;
  UiQuads none;
  Image::buildShape(empty, rect, {512, 48}, glm::vec4(1.0f), none);
  EXPECT_TRUE(none.empty());
}

TEST(UiImageTest, RadialFillSweepsItsShareOfTheArea) {
  const UiRect square{{-50, -50}, {100, 100}};
  // The amounts are multiples of an eighth because only there does the angle's share equal the
  // square's area share: each 45 degree wedge is 50 * 50 / 2 = 1250, an eighth of 10000. At 0.3
  // the sweep would cover about 2906, not 3000.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 1.0f}) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool clockwise : {true, false}) {
        Image::Shape shape;
        shape.type = Image::Type::Filled;
        shape.fillMethod = Image::FillMethod::Radial360;
        shape.fillOrigin = origin;
        shape.fillClockwise = clockwise;
        shape.fillAmount = amount;
        UiQuads quads;
        Image::buildShape(shape, square, {128, 128}, glm::vec4(1.0f), quads);
        EXPECT_NEAR(quadsArea(quads), amount * 10000.0f, 1.0f) << amount << " origin " << origin;
        // Swept vertices lie on the square's border, so this also relies on contains accepting
        // points on the edges.
        for (const UiVertex& v : quads) EXPECT_TRUE(square.contains(v.position));
      }
    }
  }
  // A quarter from the top, clockwise, is the top-right quadrant.
  Image::Shape quarter;
  // fillClockwise is left alone, so this case also pins its default to clockwise.
  quarter.type = Image::Type::Filled;
  quarter.fillMethod = Image::FillMethod::Radial360;
  quarter.fillOrigin = 2;
  quarter.fillAmount = 0.25f;
  UiQuads quads;
  Image::buildShape(quarter, square, {128, 128}, glm::vec4(1.0f), quads);
  for (const UiVertex& v : quads) {
    EXPECT_GE(v.position.x, -1e-4f);
    EXPECT_GE(v.position.y, -1e-4f);
  }
}

TEST(UiImageTest, SlicedImageKeepsItsCornersAndShrinksThemWhenTooSmall) {
  struct Case {
    const char* name;
    UiRect rect;
    float borderScale;
    float xs[4];
    size_t quads;
  };
  // A 30 wide rectangle cannot hold two 20 wide corners, so they shrink to 15 each. The middle
  // column then has no width and is dropped, leaving 2 columns by 3 rows, 6 quads.
  const Case cases[] = {
      {"wide", {{-150, -50}, {300, 100}}, 1.0f, {-150, -130, 130, 150}, 9},
      {"half-size corners", {{-150, -50}, {300, 100}}, 0.5f, {-150, -140, 140, 150}, 9},
      {"narrower than two corners", {{-15, -50}, {30, 100}}, 1.0f, {-15, 0, 0, 15}, 6},
  };
  for (const auto& c : cases) {
    Image::Shape shape;
    shape.type = Image::Type::Sliced;
    shape.border = {20, 20, 20, 20};
    shape.borderScale = c.borderScale;
    UiQuads quads;
    Image::buildShape(shape, c.rect, {100, 100}, glm::vec4(1.0f), quads);
    EXPECT_EQ(quads.size(), c.quads * 4) << c.name;
    // The bottom-left corner piece spans the first two x stops and samples the sprite's 20-pixel border.
    EXPECT_NEAR(quads[0].position.x, c.xs[0], 1e-4f) << c.name;
    EXPECT_NEAR(quads[2].position.x, c.xs[1], 1e-4f) << c.name;
    // 20 of the sprite's 100 pixels, however large the corner is drawn.
    EXPECT_NEAR(quads[2].uv.x, 0.2f, 1e-5f) << c.name;
    EXPECT_NEAR(quads.back().position.x, c.xs[3], 1e-4f) << c.name;
    EXPECT_NEAR(quadsArea(quads), c.rect.size.x * c.rect.size.y, 1e-2f) << c.name;
  }
}

TEST(UiImageTest, PreserveAspectCentresThePicture) {
  Image::Shape shape;
  shape.preserveAspect = true;
  UiQuads quads;
  // The scale is the smaller of 200 / 64 and 100 / 64, so the picture becomes 100 by 100 and
  // leaves 50 free on either side.
  Image::buildShape(shape, {{-100, -50}, {200, 100}}, {64, 64}, glm::vec4(1.0f), quads);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_FLOAT_EQ(quads[0].position.x, -50.0f);
  EXPECT_FLOAT_EQ(quads[2].position.x, 50.0f);
  EXPECT_FLOAT_EQ(quads[2].position.y, 50.0f);
}

TEST(UiImageTest, CoverCropsThePictureToFillTheRectangle) {
  struct Case {
    glm::vec2 sprite;
    UiRect rect;
    glm::vec2 uvMin, uvMax;
  };
  // The 1080 by 1920 sprite is scaled by 1920 / 1080 to a height of about 3413, of which 1920 or
  // 0.5625 is visible. Half of the rest, 0.21875, is cut from the top and from the bottom.
  const Case cases[] = {
      {{200, 100}, {{-50, -50}, {100, 100}}, {0.25f, 0.0f}, {0.75f, 1.0f}},
      {{100, 200}, {{-50, -50}, {100, 100}}, {0.0f, 0.25f}, {1.0f, 0.75f}},
      {{1080, 1920}, {{-960, -960}, {1920, 1920}}, {0.0f, 0.21875f}, {1.0f, 0.78125f}},
      {{100, 100}, {{-50, -50}, {100, 100}}, {0.0f, 0.0f}, {1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    Image::Shape shape;
    shape.cover = true;
    UiQuads quads;
    Image::buildShape(shape, c.rect, c.sprite, glm::vec4(1.0f), quads);
    ASSERT_EQ(quads.size(), 4u);
    // Cropping changes only the uv range, so the corners must match the rectangle exactly.
    EXPECT_EQ(quads[0].position, c.rect.min);
    EXPECT_EQ(quads[2].position, c.rect.max());
    EXPECT_NEAR(quads[1].uv.x, c.uvMin.x, 1e-5f);  // top-left corner
    EXPECT_NEAR(quads[1].uv.y, c.uvMin.y, 1e-5f);
    EXPECT_NEAR(quads[3].uv.x, c.uvMax.x, 1e-5f);  // bottom-right corner
    EXPECT_NEAR(quads[3].uv.y, c.uvMax.y, 1e-5f);
  }
}
}  // namespace
