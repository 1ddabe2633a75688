/*
 * Packs sprites into shared texture pages and remembers where each one went. On first use place()
 * reserves a spot, builds the framed premultiplied picture, and uploads it with each smaller level
 * halved from the one before. Spots are not handed back singly: they last until the atlas is
 * destroyed or abandoned. Destroying it deletes GL textures, so if their context is gone abandon()
 * has to come first.
 */
#include "engine/ui/UiAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/Assets.h"

namespace {
int roundUp(int value, int step) { return (value + step - 1) / step * step; }
}  // namespace

UiAtlas::~UiAtlas() {
  for (Page& page : mPages) glDeleteTextures(1, &page.texture);
}

void UiAtlas::abandon() {
  mPages.clear();
  // The remembered places name textures of the lost context, so they have to go together with the
  // pages.
  mPlaced.clear();
}

// Clamping the source position makes the frame. A sprite 10 texels wide gets size.x = 32: columns
// 0 to 7 repeat its column 0, 8 to 17 hold the picture, and 18 to 31 repeat its column 9, so the
// rounding is filled as well.
std::vector<std::uint8_t> UiAtlas::framed(const Sprite& sprite, glm::ivec2 size) {
  std::vector<std::uint8_t> out(static_cast<size_t>(size.x) * size.y * 4);
  for (int y = 0; y < size.y; ++y) {
    const int sy = std::clamp(y - kPadding, 0, sprite.height - 1);
    for (int x = 0; x < size.x; ++x) {
      const int sx = std::clamp(x - kPadding, 0, sprite.width - 1);
      const std::uint8_t* from = &sprite.pixels()[(static_cast<size_t>(sy) * sprite.width + sx) * 4];
      std::uint8_t* to = &out[(static_cast<size_t>(y) * size.x + x) * 4];
      // Premultiplied, so filtering and mipmaps never bleed the colour of transparent texels.
      const unsigned alpha = from[3];
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
      for (int c = 0; c < 3; ++c) to[c] = static_cast<std::uint8_t>((from[c] * alpha + 127) / 255);
      to[3] = from[3];
    }
  }
  return out;
}

std::vector<std::uint8_t> UiAtlas::halve(const std::vector<std::uint8_t>& pixels, glm::ivec2 size) {
  const glm::ivec2 half = size / 2;
  std::vector<std::uint8_t> out(static_cast<size_t>(half.x) * half.y * 4);
  for (int y = 0; y < half.y; ++y)
    for (int x = 0; x < half.x; ++x)
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int dx, int dy) {
          return static_cast<unsigned>(pixels[(static_cast<size_t>(2 * y + dy) * size.x + 2 * x + dx) * 4 + c]);
        };
        // The + 2 rounds to nearest: 1, 2, 2, 2 average to (7 + 2) / 4 = 2.
        out[(static_cast<size_t>(y) * half.x + x) * 4 + c] =
            static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
      }
  return out;
}

// Each page fills one shelf at a time, and a closed shelf is not revisited. The largest sprite
// needs 1024 + 16 = 1040 texels a side, so two of them fit neither beside nor below each other in
// 2048 and take two pages. The returned pointer holds only until mPages grows again.
std::pair<UiAtlas::Page*, glm::ivec2> UiAtlas::reserve(glm::ivec2 size) {
  for (Page& page : mPages) {
    if (page.shelfX + size.x > kPageSize) {  // this shelf is full: the next starts below it
      page.shelfY += page.shelfHeight;
      page.shelfX = 0;
      page.shelfHeight = 0;
    }
    if (page.shelfY + size.y > kPageSize) continue;
    const glm::ivec2 at(page.shelfX, page.shelfY);
    page.shelfX += size.x;
    page.shelfHeight = std::max(page.shelfHeight, size.y);
    return {&page, at};
  }
  Page page;
  glGenTextures(1, &page.texture);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glTexStorage2D(GL_TEXTURE_2D, kLevels, GL_RGBA8, kPageSize, kPageSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
  // One mip level per pixel: sprites are drawn at close to a level's size, and blending two levels doubles
  // the software rasteriser's sampling for no visible gain.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A fresh page needs no size check, since place() turns away sprites over kLargest.
  page.shelfX = size.x;
  page.shelfHeight = size.y;
  mPages.push_back(page);
  return {&mPages.back(), glm::ivec2(0)};
}

std::optional<UiAtlas::Place> UiAtlas::place(const Sprite& sprite) {
  if (sprite.width > kLargest || sprite.height > kLargest || sprite.pixels().empty()) return std::nullopt;
  // A sprite freed and another decoded at the same address must not reuse the old place.
  if (const auto found = mPlaced.find(&sprite); found != mPlaced.end()) {
    const Entry& entry = found->second;
    // On a mismatch the sprite gets a new spot, and its entry is overwritten below.
    if (entry.path == sprite.path && entry.width == sprite.width && entry.height == sprite.height) return entry.place;
  }
  const glm::ivec2 size(roundUp(sprite.width + 2 * kPadding, kAlign), roundUp(sprite.height + 2 * kPadding, kAlign));
  const auto [page, at] = reserve(size);
  glBindTexture(GL_TEXTURE_2D, page->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> level = framed(sprite, size);
  for (int l = 0; l < kLevels; ++l) {
    // Position and size are multiples of 8, so the shifts are exact: a side of 32 becomes 16, 8
    // and 4.
    const glm::ivec2 levelSize = size >> l;
    glTexSubImage2D(GL_TEXTURE_2D, l, at.x >> l, at.y >> l, levelSize.x, levelSize.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    level.data());
    if (l + 1 < kLevels) level = halve(level, levelSize);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const float texel = 1.0f / static_cast<float>(kPageSize);
  // The rectangle leaves out the frame: a sprite 10 wide placed at x = 0 gets offset 8 / 2048 and
  // scale 10 / 2048.
  Place place{page->texture, glm::vec2(at + kPadding) * texel,
              glm::vec2(static_cast<float>(sprite.width), static_cast<float>(sprite.height)) * texel};
  mPlaced[&sprite] = {place, sprite.path, sprite.width, sprite.height};
  return place;
}
