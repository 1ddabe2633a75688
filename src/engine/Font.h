#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

// A font baked into a signed-distance atlas with stb_truetype, so text stays sharp at any size and can
// have an outline. Metrics are in ems: one em is the distance from the descent to the ascent line.
class Font {
 public:
  struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 offset{0.0f};  // lower-left corner of the quad from the pen, y up
    glm::vec2 size{0.0f};    // quad size; zero for blanks
    float advance = 0.0f;
  };

  // DejaVu Sans Bold from the packaged "Fonts/DejaVuSans-Bold.ttf", loaded on first use; empty when it is
  // missing (text is then not drawn, with one log line).
  static const Font& bold();

  // Loads a TrueType file's printable ASCII; false with a log line when the data are not a font.
  bool load(const std::string& fontData, std::string_view origin);
  bool loaded() const { return !mAtlas.empty(); }

  // Printable ASCII, anything else as '?'.
  const Glyph& glyph(char32_t codepoint) const;
  float ascent() const { return mAscent; }
  float lineHeight() const { return mLineHeight; }

  int atlasWidth() const { return mAtlasWidth; }
  int atlasHeight() const { return mAtlasHeight; }
  // One byte per texel: 128 on the outline, larger inside.
  const std::vector<std::uint8_t>& atlas() const { return mAtlas; }

  mutable unsigned texture = 0;  // owned by the renderer

 private:
  static constexpr char32_t kFirst = 32, kLast = 126;
  std::vector<Glyph> mGlyphs;
  std::vector<std::uint8_t> mAtlas;
  int mAtlasWidth = 0, mAtlasHeight = 0;
  float mAscent = 0.8f, mLineHeight = 1.0f;
};

// UTF-8 to code points; a broken sequence gives U+FFFD.
std::u32string decodeUtf8(std::string_view text);
