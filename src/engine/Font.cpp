#include "engine/Font.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"

#include <stb_truetype.h>

namespace {
constexpr float kBakePixels = 40.0f;  // em size in the atlas
constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;  // distance units per atlas pixel
constexpr int kAtlasSize = 512;
}  // namespace

const Font& Font::bold() {
  static const Font font = [] {
    Font loaded;
    const char* path = "Fonts/DejaVuSans-Bold.ttf";
    if (auto data = Resources::loadText(path))
      loaded.load(*data, path);
    else
      Log::write("Font: cannot read ", Resources::root(), "/", path, "; 3D text is not drawn");
    return loaded;
  }();
  return font;
}

bool Font::load(const std::string& fontData, std::string_view origin) {
  stbtt_fontinfo info;
  const auto* bytes = reinterpret_cast<const unsigned char*>(fontData.data());
  if (fontData.size() < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) < 0 || !stbtt_InitFont(&info, bytes, 0)) {
    Log::write("Font: ", origin, " is not a TrueType font; 3D text is not drawn");
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  mAscent = static_cast<float>(ascent) * scale / kBakePixels;
  mLineHeight = static_cast<float>(ascent - descent + gap) * scale / kBakePixels;

  mAtlasWidth = mAtlasHeight = kAtlasSize;
  mAtlas.assign(static_cast<size_t>(mAtlasWidth) * mAtlasHeight, 0);
  mGlyphs.assign(kLast - kFirst + 1, Glyph{});
  int penX = 1, penY = 1, rowHeight = 0;
  for (char32_t c = kFirst; c <= kLast; ++c) {
    Glyph& g = mGlyphs[c - kFirst];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale / kBakePixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), kPadding, kOnEdge, kDistanceScale,
                                               &w, &h, &xoff, &yoff);
    if (!sdf) continue;
    if (penX + w + 1 > mAtlasWidth) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (penY + h + 1 > mAtlasHeight) {
      stbtt_FreeSDF(sdf, nullptr);
      Log::write("Font: atlas full at U+", static_cast<unsigned>(c), " in ", origin);
      break;
    }
    for (int row = 0; row < h; ++row)
      std::memcpy(&mAtlas[static_cast<size_t>(penY + row) * mAtlasWidth + penX], sdf + row * w, w);
    stbtt_FreeSDF(sdf, nullptr);
    g.uvMin = {static_cast<float>(penX) / mAtlasWidth, static_cast<float>(penY) / mAtlasHeight};
    g.uvMax = {static_cast<float>(penX + w) / mAtlasWidth, static_cast<float>(penY + h) / mAtlasHeight};
    // stb's offsets run down from the baseline; ours run up.
    g.offset = {static_cast<float>(xoff) / kBakePixels, -static_cast<float>(yoff + h) / kBakePixels};
    g.size = {static_cast<float>(w) / kBakePixels, static_cast<float>(h) / kBakePixels};
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
  }
  return true;
}

const Font::Glyph& Font::glyph(char32_t codepoint) const {
  if (codepoint < kFirst || codepoint > kLast) codepoint = U'?';
  return mGlyphs[codepoint - kFirst];
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    i += ok ? extra + 1 : 1;
  }
  return out;
}
