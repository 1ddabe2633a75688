/*
 * Turns coloured runs of text into placed glyphs, and those into quads. layoutRuns does the
 * placing: it splits the runs into lines, wraps them, measures them in ems, settles the font size
 * and only then scales to the widget's units. Drawing and measuring both go through it, so they
 * use the same advances. No layout is kept between calls, so a setter only has to store its value.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiSettings.h"

namespace {
struct Character {
  char32_t codepoint;
  glm::vec4 color;
};
using Line = std::vector<Character>;

float lineWidth(const Line& line, const Font& font) {
  float width = 0.0f;
  for (const Character& c : line) width += font.advance(c.codepoint);
  return width;
}

// Greedy word wrap in ems: break at the last blank that keeps the line inside, else inside the word.
std::vector<Line> wrapLine(const Line& line, const Font& font, float maxWidth) {
  // With advances of 1 and a maxWidth of 4, "ab cd" overflows at 'd': the line is cut at the blank
  // (index 2), "ab" goes out, and "c" is carried over to become "cd". The blank at the cut belongs
  // to neither piece. An empty line still gives one empty piece, so blank lines survive wrapping.
  std::vector<Line> out;
  Line current;
  float width = 0.0f;
  int lastBlank = -1;
  for (const Character& c : line) {
    const float advance = font.advance(c.codepoint);
    // A blank never starts a new line; it may hang past the edge. The empty check lets a character
    // wider than the whole line stand alone instead of putting out an empty line before it.
    if (width + advance > maxWidth && !current.empty() && c.codepoint != ' ') {
      if (lastBlank >= 0) {
        Line rest(current.begin() + lastBlank + 1, current.end());
        current.resize(static_cast<size_t>(lastBlank));
        out.push_back(std::move(current));
        current = std::move(rest);
      } else {
        out.push_back(std::move(current));
        current.clear();
      }
      width = lineWidth(current, font);
      // The carried-over part begins after the last blank, so it holds none, and the old index
      // would point into the line already put out.
      lastBlank = -1;
    }
    if (c.codepoint == ' ') lastBlank = static_cast<int>(current.size());
    current.push_back(c);
    width += advance;
  }
  out.push_back(std::move(current));
  return out;
}

// The name is a row word followed by a column word: "LowerLeft" gives vertical 2 and horizontal 0.
// When nothing matches, both outputs keep their values.
bool readAlignment(const std::string& name, int& horizontal, int& vertical) {
  static const char* const kRows[] = {"Upper", "Middle", "Lower"};
  static const char* const kColumns[] = {"Left", "Center", "Right"};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      if (name == std::string(kRows[row]) + kColumns[column]) {
        horizontal = column;
        vertical = row;
        return true;
      }
  return false;
}
}  // namespace

Text::Layout Text::layoutRuns(const std::vector<RichTextRun>& runs, const Font& font, const Style& style,
                              const UiRect& rect) {
  // There is at least one line even for empty text, which keeps lines.size() - 1 below from
  // wrapping around.
  std::vector<Line> lines(1);
  for (const RichTextRun& run : runs)
    for (char32_t c : run.text) {
      if (c == '\n')
        lines.emplace_back();
      else if (c != '\r')
        lines.back().push_back({c, run.color});
    }

  Layout result;
  // A size of zero or less becomes 0, and the size > 0 tests then skip the steps that would divide
  // by it or scale it.
  float size = std::max(style.fontSize, 0.0f);
  if (style.wrap && size > 0.0f) {
    std::vector<Line> wrapped;
    for (const Line& line : lines)
      for (Line& piece : wrapLine(line, font, rect.size.x / size)) wrapped.push_back(std::move(piece));
    lines = std::move(wrapped);
  }
  // Measured after wrapping, because widths[i] must belong to the final lines[i] when the lines
  // are aligned.
  std::vector<float> widths;
  float widest = 0.0f;
  for (const Line& line : lines) {
    widths.push_back(lineWidth(line, font));
    widest = std::max(widest, widths.back());
  }
  const float lineAdvance = font.lineHeight() * style.lineSpacing;
  // Line advances count only between baselines; the outer edges add ascent minus descent. Three
  // lines with an advance of 1.2 and an ascent-to-descent span of 1 make 2 * 1.2 + 1 = 3.4 ems.
  const float blockEms = static_cast<float>(lines.size() - 1) * lineAdvance + (font.ascent() - font.descent());
  // The second test sees the size left by the first, so it can only shrink further: 10 ems at size
  // 40 in a width of 200 gives 20, then 2 ems in a height of 30 gives 15. Wrapped text is fitted
  // by height alone and keeps the breaks found at the original size.
  if (style.shrinkToFit && size > 0.0f) {
    if (!style.wrap && widest * size > rect.size.x && widest > 0.0f) size = rect.size.x / widest;
    if (blockEms * size > rect.size.y && blockEms > 0.0f) size = rect.size.y / blockEms;
  }
  result.fontSize = size;

  const float blockHeight = blockEms * size;
  // y grows upwards. For a rectangle from 0 to 100 and a block 40 high, the top lies at 100, 70 or
  // 40 for upper, middle and lower.
  float top = rect.max().y;
  if (style.vertical == 1) top = rect.center().y + blockHeight * 0.5f;
  if (style.vertical == 2) top = rect.min.y + blockHeight;
  float baseline = top - font.ascent() * size;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float width = widths[i] * size;
    result.lineWidths.push_back(width);
    float x = rect.min.x;
    if (style.horizontal == 1) x = rect.center().x - width * 0.5f;
    if (style.horizontal == 2) x = rect.max().x - width;
    for (const Character& c : lines[i]) {
      result.glyphs.push_back({c.codepoint, {x, baseline}, c.color});
      x += font.advance(c.codepoint) * size;
    }
    baseline -= lineAdvance * size;
  }
  return result;
}

Text::Text() { setRaycastTarget(false); }

void Text::configure(const nlohmann::json& settings) {
  configureGraphic(settings, kTypeName);
  mText = UiSettings::text(settings, "text", mText, kTypeName);
  const std::string fontName = UiSettings::text(settings, "font", "Regular", kTypeName);
  if (fontName != "Regular" && fontName != "Bold")
    Log::write(kTypeName, ": font \"", fontName, "\" is neither Regular nor Bold; using Regular");
  mFontStyle = fontName == "Bold" ? Font::Style::Bold : Font::Style::Regular;
  mStyle.fontSize = UiSettings::number(settings, "fontSize", mStyle.fontSize, kTypeName);
  if (settings.contains("alignment")) {
    const std::string alignment = UiSettings::text(settings, "alignment", "MiddleCenter", kTypeName);
    if (!readAlignment(alignment, mStyle.horizontal, mStyle.vertical))
      Log::write(kTypeName, ": alignment \"", alignment, "\" is unknown; using MiddleCenter");
  }
  mRichText = UiSettings::flag(settings, "richText", mRichText, kTypeName);
  mStyle.wrap = UiSettings::flag(settings, "wrap", mStyle.wrap, kTypeName);
  mStyle.shrinkToFit = UiSettings::flag(settings, "shrinkToFit", mStyle.shrinkToFit, kTypeName);
  mStyle.lineSpacing = UiSettings::number(settings, "lineSpacing", mStyle.lineSpacing, kTypeName);
  mOutlineColor = UiSettings::color(settings, "outlineColor", mOutlineColor, kTypeName);
  // Limited to 0 to 0.12 em, so a setting of 0.5 ends as 0.12.
  mOutlineWidth = std::clamp(UiSettings::number(settings, "outlineWidth", mOutlineWidth, kTypeName), 0.0f, 0.12f);
  mShadowColor = UiSettings::color(settings, "shadowColor", mShadowColor, kTypeName);
  mShadowOffset = UiSettings::vec2(settings, "shadowOffset", mShadowOffset, kTypeName);
}

std::vector<RichTextRun> Text::runs() const {
  return mRichText ? RichText::parse(mText, color()) : RichText::plain(mText, color());
}

float Text::glyphAdvance(char32_t codepoint) const { return font().advance(codepoint) * mStyle.fontSize; }

float Text::preferredWidth() const {
  // With wrapping and shrinking off, the rectangle affects only positions, not line widths, so an
  // empty one will do.
  Style unbounded = mStyle;
  unbounded.wrap = false;
  unbounded.shrinkToFit = false;
  const Layout measured = layoutRuns(runs(), font(), unbounded, UiRect{});
  return measured.lineWidths.empty() ? 0.0f : *std::max_element(measured.lineWidths.begin(), measured.lineWidths.end());
}

Text::Layout Text::layout() const {
  const auto* rectTransform = gameObject() ? gameObject()->getComponent<RectTransform>() : nullptr;
  return layoutRuns(runs(), font(), mStyle, rectTransform ? rectTransform->rect() : UiRect{});
}

void Text::buildMesh(const UiRect& rect, const glm::vec4& tint, UiQuads& out) const {
  Font& face = font();
  if (!face.loaded() || mText.empty()) return;
  const Layout placed = layoutRuns(runs(), face, mStyle, rect);
  const float size = placed.fontSize;
  // Outline width in distance-field units: the field falls by 0.5 over the font's spread.
  const float outline = mOutlineColor.a > 0.0f ? mOutlineWidth / face.distanceSpread() * 0.5f : 0.0f;
  auto emit = [&](const glm::vec2& shift, bool shadow) {
    // Runs once for the shadow and once for the text itself, over the same placed glyphs.
    for (const PlacedGlyph& g : placed.glyphs) {
      const Font::Glyph& picture = face.glyph(g.codepoint);
      // Glyphs without a picture need no quad; the layout has already moved the pen past them.
      if (picture.size.x <= 0.0f) continue;
      const glm::vec2 min = g.pen + picture.offset * size + shift;
      // The shadow takes its alpha from the glyph as well, so text faded by markup fades its
      // shadow: 0.5 for the shadow, 0.5 for the glyph and 0.5 for the tint give 0.125.
      const glm::vec4 fill = (shadow ? glm::vec4(glm::vec3(mShadowColor), mShadowColor.a * g.color.a) : g.color) * tint;
      const glm::vec4 edge = (shadow ? fill : mOutlineColor * glm::vec4(glm::vec3(tint), tint.a * g.color.a));
      const size_t first = out.size();
      addQuad(out, min, min + picture.size * size, picture.uvMin, picture.uvMax, fill);
      // addQuad sets no outline, so it is filled in afterwards on just the vertices added for this
      // glyph.
      for (size_t i = first; i < out.size(); ++i) {
        out[i].outlineColor = edge;
        out[i].outlineWidth = outline;
      }
    }
  };
  // The shadow goes first so that the text is drawn over it.
  if (mShadowColor.a > 0.0f) emit(mShadowOffset * size, true);
  emit(glm::vec2(0.0f), false);
}
