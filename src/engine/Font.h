#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A font from a TrueType file, for interface text and text in the world. Metrics (advances, ascent) are
// read straight from the font, so layout works without a GL context; glyph pictures are baked into a
// signed-distance atlas only when a glyph is first drawn, which keeps start-up short and covers every
// character the font has. Metrics are in ems (multiply by the font size).
class Font {
 public:
  enum class Style { Regular, Bold };

  struct Glyph {
    glm::vec2 offset{0.0f};  // lower-left corner of the picture from the pen on the baseline, y up
    glm::vec2 size{0.0f};    // zero for blanks
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  };

  // DejaVu Sans from "Fonts/DejaVuSans.ttf" / "Fonts/DejaVuSans-Bold.ttf", loaded on first use. When the
  // file is missing the font has fallback metrics and draws nothing (logged once).
  static Font& get(Style style);
  // A font whose file was missing is looked for again on its next use (the asset root may have changed).
  static void retryMissing();

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False with a log line when the data are not a font.
  bool load(std::string data, std::string_view origin);
  bool loaded() const { return mLoaded; }

  float advance(char32_t codepoint) const;
  float ascent() const { return mAscent; }
  float descent() const { return mDescent; }  // negative: below the baseline
  float lineHeight() const { return mLineHeight; }
  // Distance-field spread: the atlas value falls by 0.5 over this many ems outside the edge.
  float distanceSpread() const;

  // Bakes on first use; a character the font lacks shows as its replacement glyph.
  const Glyph& glyph(char32_t codepoint);

  int atlasSize() const { return kAtlasSize; }
  // One byte per texel: 128 on the outline, larger inside. Empty until a font is loaded.
  const std::vector<std::uint8_t>& atlas() const { return mAtlas; }
  // Grows whenever glyphs were added, so a renderer knows to upload again.
  std::uint64_t atlasRevision() const { return mAtlasRevision; }

 private:
  static constexpr int kAtlasSize = 1024;
  struct Face;
  int glyphIndex(char32_t codepoint) const;
  Glyph bake(int glyph);

  std::unique_ptr<Face> mFace;
  bool mLoaded = false;
  float mScale = 0.0f;  // font units to atlas pixels
  float mAscent = 0.76f, mDescent = -0.24f, mLineHeight = 1.16f;
  mutable std::unordered_map<char32_t, float> mAdvances;
  std::unordered_map<int, Glyph> mGlyphs;
  std::vector<std::uint8_t> mAtlas;
  std::uint64_t mAtlasRevision = 0;
  int mPenX = 1, mPenY = 1, mRowHeight = 0;
  bool mAtlasFullLogged = false;
};
