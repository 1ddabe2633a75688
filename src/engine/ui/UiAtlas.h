#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Sprite;

// Interface sprites packed into a few large textures, so that quads of different sprites can share a draw.
// Each sprite is premultiplied, framed by copies of its own edge texels and placed on a grid of kAlign
// texels, and its mip levels are made from it alone: neither filtering nor the smaller levels ever mix in a
// neighbour. Sprites too large for a page are left to textures of their own.
class UiAtlas {
 public:
  static constexpr int kPageSize = 2048;
  static constexpr int kLevels = 4;   // mip levels 0..3
  static constexpr int kAlign = 8;    // 1 << (kLevels - 1): every level's rectangle stays whole
  static constexpr int kPadding = 8;  // edge copies on each side: a texel of them left on the smallest level
  static constexpr int kLargest = 1024;  // sprites wider or taller than this keep their own texture

  // Where a sprite's picture is: a texture and the rectangle its 0..1 texture coordinates map into.
  struct Place {
    unsigned texture = 0;
    glm::vec2 uvOffset{0.0f}, uvScale{1.0f};
    glm::vec2 map(const glm::vec2& uv) const { return uvOffset + uv * uvScale; }
  };

  UiAtlas() = default;
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // The sprite's place, uploading it on first use; nothing when it is too large for a page.
  std::optional<Place> place(const Sprite& sprite);
  // The context its textures lived in is gone: forget them without deleting anything.
  void abandon();
  int pageCount() const { return static_cast<int>(mPages.size()); }

  // The sprite premultiplied and padded to `size` (its own size plus the frame, rounded up to kAlign), its
  // picture kPadding texels in from the top-left corner: level 0 of what goes into a page. Public for tests.
  static std::vector<std::uint8_t> framed(const Sprite& sprite, glm::ivec2 size);
  // The next mip level of an RGBA image of even width and height (2 x 2 texels averaged).
  static std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& pixels, glm::ivec2 size);

 private:
  struct Page {
    unsigned texture = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // the shelf being filled, left to right
  };
  struct Entry {
    Place place;
    std::string path;
    int width = 0, height = 0;
  };
  // A free kAlign-aligned spot of `size` texels, opening a new shelf or page as needed.
  std::pair<Page*, glm::ivec2> reserve(glm::ivec2 size);

  std::vector<Page> mPages;
  std::unordered_map<const Sprite*, Entry> mPlaced;
};
