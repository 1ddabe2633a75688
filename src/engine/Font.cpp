/*
 * Reads TrueType data through stb_truetype, answers metrics in ems and bakes glyph pictures into
 * one distance-field atlas. get loads each shared font on first request; glyph turns a character
 * into a glyph index and has bake draw that index once, and the result is cached. bake fills the
 * atlas in rows from a moving pen and raises the revision when it adds a picture. Until load has
 * succeeded, advance gives fallback widths and glyph a blank.
 */
#include "engine/Font.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"

#include <stb_truetype.h>

namespace {
constexpr float kBakeEm = 56.0f;  // atlas pixels per em
constexpr int kPadding = 8;       // atlas pixels of distance field around each glyph
constexpr unsigned char kOnEdge = 128;
// The field falls by 128 / 8 = 16 per atlas pixel, so from 128 on the outline it reaches 0 just at
// the padding's outer border.
constexpr float kDistancePerPixel = 128.0f / kPadding;
constexpr float kFallbackAdvance = 0.6f;
}  // namespace

// stbtt_fontinfo keeps a pointer into the font bytes instead of copying them, so both live
// together, on the heap, where their address stays put.
struct Font::Face {
  std::string data;
  stbtt_fontinfo info{};
};

namespace {
Font& face(int index) {
  static Font fonts[2];
  return fonts[index];
}
bool gTried[2] = {false, false};
}  // namespace

Font& Font::get(Style style) {
  const int index = style == Style::Bold ? 1 : 0;
  Font& font = face(index);
  // Marked before loading, so a file that fails is read and logged once, not at every call, until
  // retryMissing clears the mark.
  if (!gTried[index]) {
    gTried[index] = true;
    const char* path = index == 1 ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf";
    if (auto data = Resources::loadText(path))
      font.load(std::move(*data), path);
    else
      Log::write("Font: cannot read ", Resources::root(), "/", path, "; text in this font is not drawn");
  }
  return font;
}

void Font::retryMissing() {
  for (int index = 0; index < 2; ++index)
    if (!face(index).loaded()) gTried[index] = false;
}

Font::Font() = default;
Font::~Font() = default;

bool Font::load(std::string data, std::string_view origin) {
  auto face = std::make_unique<Face>();
  face->data = std::move(data);
  const auto* bytes = reinterpret_cast<const unsigned char*>(face->data.data());
  // The size check comes first because stb reads the header without knowing the length. No member
  // has changed yet, so a failed load leaves an earlier font in use.
  if (face->data.size() < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) < 0 || !stbtt_InitFont(&face->info, bytes, 0)) {
    Log::write("Font: ", origin, " is not a TrueType font; text in this font is not drawn");
    return false;
  }
  mFace = std::move(face);
  mScale = stbtt_ScaleForMappingEmToPixels(&mFace->info, kBakeEm);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&mFace->info, &ascent, &descent, &gap);
  // mScale gives atlas pixels and dividing by kBakeEm gives ems: at 2048 units per em, an ascent
  // of 1536 is 42 pixels, or 0.75 em.
  mAscent = static_cast<float>(ascent) * mScale / kBakeEm;
  mDescent = static_cast<float>(descent) * mScale / kBakeEm;
  mLineHeight = static_cast<float>(ascent - descent + gap) * mScale / kBakeEm;
  mAtlas.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  // Cached glyphs hold positions in the old atlas, so the caches and the pen start over with it.
  mAdvances.clear();
  mGlyphs.clear();
  mPenX = mPenY = 1;
  mRowHeight = 0;
  ++mAtlasRevision;
  mLoaded = true;
  return true;
}

// Half the byte range is 127.5; at 16 per pixel that is about 7.97 pixels, or 0.142 em.
float Font::distanceSpread() const { return 0.5f * 255.0f / kDistancePerPixel / kBakeEm; }

int Font::glyphIndex(char32_t codepoint) const {
  int index = stbtt_FindGlyphIndex(&mFace->info, static_cast<int>(codepoint));
  // Index 0 means the font lacks the character; the replacement character is tried next, then a
  // question mark.
  if (index == 0) index = stbtt_FindGlyphIndex(&mFace->info, 0xFFFD);
  if (index == 0) index = stbtt_FindGlyphIndex(&mFace->info, '?');
  return index;
}

float Font::advance(char32_t codepoint) const {
  if (!mLoaded) return codepoint == '\n' ? 0.0f : kFallbackAdvance;
  if (const auto found = mAdvances.find(codepoint); found != mAdvances.end()) return found->second;
  int advanceWidth = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&mFace->info, glyphIndex(codepoint), &advanceWidth, &bearing);
  const float advance = static_cast<float>(advanceWidth) * mScale / kBakeEm;
  mAdvances.emplace(codepoint, advance);
  return advance;
}

const Font::Glyph& Font::glyph(char32_t codepoint) {
  static const Glyph kBlank;
  if (!mLoaded) return kBlank;
  const int index = glyphIndex(codepoint);
  if (const auto found = mGlyphs.find(index); found != mGlyphs.end()) return found->second;
  // Characters that resolve to the same index share one picture. References into the map survive
  // later insertions, but not another load.
  return mGlyphs.emplace(index, bake(index)).first->second;
}

Font::Glyph Font::bake(int index) {
  Glyph baked;
  int width = 0, height = 0, xoff = 0, yoff = 0;
  unsigned char* field = stbtt_GetGlyphSDF(&mFace->info, mScale, index, kPadding, kOnEdge, kDistancePerPixel, &width,
                                           &height, &xoff, &yoff);
  if (!field) return baked;  // a blank
  // Each picture keeps a one-texel gap to the next. With the pen at 990, a width of 40 needs 1031
  // texels, so it starts a new row below the tallest picture of this one.
  if (mPenX + width + 1 > kAtlasSize) {
    mPenX = 1;
    mPenY += mRowHeight + 1;
    mRowHeight = 0;
  }
  // The blank returned here is cached too, so this glyph is not tried again; its advance still
  // counts in layout.
  if (mPenY + height + 1 > kAtlasSize) {
    stbtt_FreeSDF(field, nullptr);
    if (!mAtlasFullLogged) Log::write("Font: glyph atlas full; further characters are not drawn");
    mAtlasFullLogged = true;
    return baked;
  }
  for (int row = 0; row < height; ++row)
    std::memcpy(&mAtlas[static_cast<size_t>(mPenY + row) * kAtlasSize + mPenX], field + row * width,
                static_cast<size_t>(width));
  stbtt_FreeSDF(field, nullptr);
  baked.uvMin = {static_cast<float>(mPenX) / kAtlasSize, static_cast<float>(mPenY) / kAtlasSize};
  baked.uvMax = {static_cast<float>(mPenX + width) / kAtlasSize, static_cast<float>(mPenY + height) / kAtlasSize};
  // stb measures down from the baseline; text is laid out upwards.
  baked.offset = {static_cast<float>(xoff) / kBakeEm, -static_cast<float>(yoff + height) / kBakeEm};
  baked.size = {static_cast<float>(width) / kBakeEm, static_cast<float>(height) / kBakeEm};
  mPenX += width + 1;
  mRowHeight = std::max(mRowHeight, height);
  ++mAtlasRevision;
  return baked;
}
