/*
 * Reads a text's settings and turns the text into positioned glyph quads. layout() goes over the
 * decoded characters twice: once to sum each line's width, then to place the glyphs, since a
 * centred or right-aligned line cannot start before its width is known. Both passes must split
 * lines and add advances alike, or the alignment drifts.
 */
#include "engine/TextMesh.h"

#include <algorithm>
#include <array>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/Utf8.h"

namespace {
// Indexed by the Anchor value in both directions, so the order must match the enum's.
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
}

void TextMesh::configure(const nlohmann::json& settings) {
  mText = RenderSettings::text(settings, "text", mText, kTypeName);
  mCharacterSize = RenderSettings::number(settings, "characterSize", mCharacterSize, kTypeName);
  mColor = RenderSettings::color(settings, "color", mColor, kTypeName);
  mOutline = RenderSettings::color(settings, "outline", mOutline, kTypeName);
  const std::string anchorName =
      RenderSettings::text(settings, "anchor", kAnchorNames[static_cast<int>(mAnchor)], kTypeName);
  const auto found = std::find(kAnchorNames.begin(), kAnchorNames.end(), anchorName);
  if (found != kAnchorNames.end())
    mAnchor = static_cast<Anchor>(found - kAnchorNames.begin());
  else
    Log::write("TextMesh: unknown anchor \"", anchorName, "\", keeping ", kAnchorNames[static_cast<int>(mAnchor)]);
  if (const auto overlay = settings.find("overlay"); overlay != settings.end() && overlay->is_boolean())
    mOverlay = overlay->get<bool>();
}

std::vector<TextMesh::GlyphQuad> TextMesh::layout(Font& font) const {
  std::vector<GlyphQuad> quads;
  // The character size is the ascent-to-descent height, not the font's em.
  const float height = font.ascent() - font.descent();
  // Written as a negated comparison so that a NaN height is refused as well, before it becomes a
  // divisor.
  if (!font.loaded() || mText.empty() || !(height > 0.0f)) return quads;
  const std::u32string text = decodeUtf8(mText);
  const float unit = mCharacterSize / height;
  const float lineHeight = font.lineHeight() * unit;
  // Line widths first, for the alignment.
  std::vector<float> widths(1, 0.0f);
  for (char32_t c : text) {
    if (c == U'\n')
      widths.push_back(0.0f);
    else
      widths.back() += font.advance(c) * unit;
  }
  // The enum runs row by row in threes: MiddleRight is 5, giving column 2 and row 1.
  const int column = static_cast<int>(mAnchor) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(mAnchor) / 3;      // 0 upper, 1 middle, 2 lower
  const float blockHeight = lineHeight * static_cast<float>(widths.size());
  const float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;
  size_t line = 0;
  float penX = -widths[0] * static_cast<float>(column) * 0.5f;
  float baseline = top - font.ascent() * unit;
  for (char32_t c : text) {
    if (c == U'\n') {
      ++line;
      penX = -widths[line] * static_cast<float>(column) * 0.5f;
      baseline -= lineHeight;
      continue;
    }
    const Font::Glyph& g = font.glyph(c);
    // A glyph without width, such as a space, gets no quad but still moves the pen.
    if (g.size.x > 0.0f) {
      GlyphQuad q;
      q.min = glm::vec2(penX, baseline) + g.offset * unit;
      q.max = q.min + g.size * unit;
      q.uvMin = g.uvMin;
      q.uvMax = g.uvMax;
      quads.push_back(q);
    }
    penX += font.advance(c) * unit;
  }
  return quads;
}
