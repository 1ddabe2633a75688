/*
 * Builds the quads that draw a sprite, or a plain coloured rectangle, in a widget's area.
 * configure() fills the shape and loads the sprite; buildMesh() passes both to buildShape(), which
 * picks nine-slice, partial fill, cropped or plain drawing. Throughout, y grows upwards in the
 * rectangle while v grows downwards in the picture, so the lower edge of a quad takes the larger
 * v.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiSettings.h"

namespace {
UiRect fitAspect(const UiRect& rect, const glm::vec2& spriteSize) {
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
  // The smaller ratio wins, so the whole sprite fits: 100 by 50 in a 200 by 200 rectangle scales
  // by 2 to 200 by 100, centred with 50 left above and below.
  const float scale = std::min(rect.size.x / spriteSize.x, rect.size.y / spriteSize.y);
  const glm::vec2 size = spriteSize * scale;
  return {rect.center() - size * 0.5f, size};
}

void addSliced(const Image::Shape& shape, const UiRect& rect, const glm::vec2& spriteSize, const glm::vec4& color,
               UiQuads& out) {
  // Border widths on screen; shrunk together when the rectangle is smaller than the two borders.
  glm::vec2 low = glm::vec2(shape.border.x, shape.border.y) * shape.borderScale;
  glm::vec2 high = glm::vec2(shape.border.z, shape.border.w) * shape.borderScale;
  // Each axis shrinks by itself: borders of 30 and 30 in a width of 40 become 20 and 20, which
  // leaves no middle column.
  for (int axis = 0; axis < 2; ++axis) {
    const float total = low[axis] + high[axis];
    if (total > rect.size[axis] && total > 0.0f) {
      const float shrink = rect.size[axis] / total;
      low[axis] *= shrink;
      high[axis] *= shrink;
    }
  }
  const float xs[4] = {rect.min.x, rect.min.x + low.x, rect.max().x - high.x, rect.max().x};
  const float ys[4] = {rect.min.y, rect.min.y + low.y, rect.max().y - high.y, rect.max().y};
  // Texture cuts use the unscaled border, so borderScale and shrinking resize the drawn corners
  // without changing which part of the picture they show. The sprite size must not be zero here;
  // buildShape() checks that.
  const float us[4] = {0.0f, shape.border.x / spriteSize.x, 1.0f - shape.border.z / spriteSize.x, 1.0f};
  // v runs from the top of the picture, y from the bottom of the rectangle.
  const float vs[4] = {1.0f, 1.0f - shape.border.y / spriteSize.y, shape.border.w / spriteSize.y, 0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !shape.fillCenter) continue;
      // Skips cells without area, such as those of a zero border or a middle that was squeezed
      // away.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      addQuad(out, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row + 1]},
              {us[column + 1], vs[row]}, color);
    }
  }
}

void addLinearFill(const Image::Shape& shape, const UiRect& rect, const glm::vec4& color, UiQuads& out) {
  const float amount = shape.fillAmount;
  glm::vec2 min = rect.min, max = rect.max();
  glm::vec2 uvMin(0.0f), uvMax(1.0f);
  if (shape.fillMethod == Image::FillMethod::Horizontal) {
    // Origin 1 fills from the right, or from the top when vertical; other values fill from the
    // left or bottom. The texture is cut along with the rectangle, so the picture is uncovered,
    // not squeezed: an amount of 0.25 from the right of 0..200 draws 150..200 with u from 0.75 to
    // 1.
    if (shape.fillOrigin == 1) {
      min.x = max.x - rect.size.x * amount;
      uvMin.x = 1.0f - amount;
    } else {
      max.x = min.x + rect.size.x * amount;
      uvMax.x = amount;
    }
  } else if (shape.fillOrigin == 1) {
    min.y = max.y - rect.size.y * amount;
    // The top of the picture is v = 0, so a fill from the top keeps v from 0 to the amount.
    uvMax.y = amount;
  } else {
    max.y = min.y + rect.size.y * amount;
    uvMin.y = 1.0f - amount;
  }
  addQuad(out, min, max, uvMin, uvMax, color);
}

// A pie swept from the origin edge: four quadrant fans, each a (possibly degenerate) quad from the centre.
void addRadialFill(const Image::Shape& shape, const UiRect& rect, const glm::vec4& color, UiQuads& out) {
  // Edge directions in sweep order, in the rectangle's normalised -1..1 square.
  static const glm::vec2 kClockwise[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  const int origin = std::clamp(shape.fillOrigin, 0, 3);
  // Origins are bottom, right, top, left; clockwise from the bottom that is entries 0, 3, 2, 1.
  const int start = (4 - origin) % 4;
  auto direction = [&](int step) {
    // Step reaches 4, so start - step can be as low as -4; adding 8 keeps the remainder from going
    // negative.
    const int index = shape.fillClockwise ? (start + step) % 4 : (start - step + 8) % 4;
    return kClockwise[index];
  };
  auto vertex = [&](const glm::vec2& n) {
    UiVertex v;
    v.position = rect.center() + n * rect.size * 0.5f;
    v.uv = {(n.x + 1.0f) * 0.5f, 1.0f - (n.y + 1.0f) * 0.5f};
    v.color = color;
    return v;
  };
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    // The amount is dealt out quadrant by quadrant: 0.6 gives 2.4 quadrants, so the shares are 1,
    // 1 and 0.4, and the fourth is 0 and ends the loop.
    const float share = std::clamp(shape.fillAmount * 4.0f - static_cast<float>(quadrant), 0.0f, 1.0f);
    if (share <= 0.0f) break;
    const glm::vec2 from = direction(quadrant);
    const glm::vec2 to = direction(quadrant + 1);
    const glm::vec2 corner = from + to;
    const float angle = share * 1.5707963f;
    glm::vec2 first, second;
    // Up to half a quadrant the sweep ends on the edge that starts at from, before the corner: a
    // share of 0.4 is 36 degrees and ends at from + 0.73 * to. Both last vertices coincide there,
    // so the quad collapses to a triangle.
    if (angle <= 0.7853982f) {
      first = second = from + std::tan(angle) * to;
    } else {
      // Past 45 degrees the outline turns at the corner and runs on towards to. At a full share
      // the tangent is 0 and the quad is the whole quarter.
      first = corner;
      second = to + std::tan(1.5707963f - angle) * from;
    }
    out.push_back(vertex({0.0f, 0.0f}));
    out.push_back(vertex(from));
    out.push_back(vertex(first));
    out.push_back(vertex(second));
  }
}

// The position of a name is cast to the enum, so each list of names must follow the order of the
// enum's values. A missing key returns the fallback silently, while an unknown name or a value
// that is not a string is logged first.
template <class Enum, size_t N>
Enum readChoice(const nlohmann::json& settings, const char* key, const char* const (&names)[N], Enum fallback) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  const std::string name = found->is_string() ? found->get<std::string>() : std::string();
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<Enum>(i);
  Log::write(Image::kTypeName, ": setting \"", key, "\" has an unknown value; using the default");
  return fallback;
}
}  // namespace

void Image::buildShape(const Shape& shape, const UiRect& rect, const glm::vec2& spriteSize, const glm::vec4& color,
                       UiQuads& out) {
  // Guards the divisions by the sprite size; without a sprite a sliced image is drawn as one plain
  // quad.
  const bool hasSprite = spriteSize.x > 0.0f && spriteSize.y > 0.0f;
  switch (shape.type) {
    case Type::Sliced:
      if (hasSprite) {
        addSliced(shape, rect, spriteSize, color, out);
        return;
      }
      break;
    case Type::Filled: {
      if (shape.fillAmount <= 0.0f) return;
      const UiRect area = shape.preserveAspect ? fitAspect(rect, spriteSize) : rect;
      if (shape.fillMethod == FillMethod::Radial360)
        addRadialFill(shape, area, color, out);
      else
        addLinearFill(shape, area, color, out);
      return;
    }
    case Type::Simple:
      break;
  }
  if (shape.cover && hasSprite && rect.size.x > 0.0f && rect.size.y > 0.0f) {
    // Crop the picture's longer side so it covers the rectangle without stretching.
    const float rectAspect = rect.size.x / rect.size.y;
    // A 200 by 100 sprite in a square has aspect 2 against 1, so half its width is visible, with u
    // from 0.25 to 0.75.
    const float spriteAspect = spriteSize.x / spriteSize.y;
    glm::vec2 visible(1.0f);
    if (spriteAspect > rectAspect)
      visible.x = rectAspect / spriteAspect;
    else
      visible.y = spriteAspect / rectAspect;
    const glm::vec2 uvMin = (glm::vec2(1.0f) - visible) * 0.5f;
    addQuad(out, rect.min, rect.max(), uvMin, uvMin + visible, color);
    return;
  }
  // Reached only when cover did not apply, so cover takes precedence over preserveAspect.
  const UiRect area = shape.preserveAspect ? fitAspect(rect, spriteSize) : rect;
  addQuad(out, area.min, area.max(), {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

void Image::configure(const nlohmann::json& settings) {
  configureGraphic(settings, kTypeName);
  // Without the key the current sprite stays; an empty path removes it.
  if (settings.contains("sprite")) {
    const std::string path = UiSettings::text(settings, "sprite", "", kTypeName);
    mSprite = path.empty() ? nullptr : SpriteCache::load(path);
  }
  static const char* const kTypes[] = {"Simple", "Sliced", "Filled"};
  static const char* const kMethods[] = {"Horizontal", "Vertical", "Radial360"};
  mShape.type = readChoice(settings, "imageType", kTypes, mShape.type);
  mShape.fillMethod = readChoice(settings, "fillMethod", kMethods, mShape.fillMethod);
  mShape.fillOrigin = static_cast<int>(UiSettings::number(settings, "fillOrigin", 0.0f, kTypeName));
  mShape.fillClockwise = UiSettings::flag(settings, "fillClockwise", mShape.fillClockwise, kTypeName);
  setFillAmount(UiSettings::number(settings, "fillAmount", mShape.fillAmount, kTypeName));
  mShape.border = UiSettings::vec4(settings, "border", mShape.border, kTypeName);
  mShape.borderScale = UiSettings::number(settings, "borderScale", mShape.borderScale, kTypeName);
  mShape.fillCenter = UiSettings::flag(settings, "fillCenter", mShape.fillCenter, kTypeName);
  mShape.preserveAspect = UiSettings::flag(settings, "preserveAspect", mShape.preserveAspect, kTypeName);
  mShape.cover = UiSettings::flag(settings, "cover", mShape.cover, kTypeName);
}

void Image::setFillAmount(float amount) {
  // NaN is caught first because std::clamp would let it through: every comparison with it is
  // false.
  mShape.fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::buildMesh(const UiRect& rect, const glm::vec4& tint, UiQuads& out) const {
  // A size of zero tells buildShape() that there is no sprite.
  const glm::vec2 spriteSize = mSprite ? glm::vec2(mSprite->width, mSprite->height) : glm::vec2(0.0f);
  buildShape(mShape, rect, spriteSize, color() * tint, out);
}
