#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/Assets.h"
#include "engine/ui/Graphic.h"

// A sprite (or plain colour) drawn in the widget's rectangle: stretched, nine-sliced (corners keep their
// size, edges and centre stretch) or filled to a share (horizontal, vertical or radial).
// Settings: {"sprite": "Images/...", "color", "raycastTarget", "imageType": "Simple" | "Sliced" | "Filled",
//   "fillMethod": "Horizontal" | "Vertical" | "Radial360", "fillOrigin": n, "fillClockwise": bool,
//   "fillAmount": 0..1, "border": [left, bottom, right, top] in sprite pixels, "borderScale": reference
//   units per sprite pixel of the border, "fillCenter": bool, "preserveAspect": bool,
//   "cover": bool}.
// fillOrigin: horizontal 0 left / 1 right; vertical 0 bottom / 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
class Image : public ComponentOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  // Everything about the picture except its colour; what the mesh is built from.
  struct Shape {
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    glm::vec4 border{0.0f};  // left, bottom, right, top, sprite pixels
    float borderScale = 1.0f;
    bool fillCenter = true;
    bool preserveAspect = false;  // the whole picture, centred, at its own aspect
    bool cover = false;           // fills the rectangle at the picture's aspect, cropping what overflows
  };
  // Quads for a picture of `spriteSize` pixels (zero when there is no sprite) in `rect`.
  static void buildShape(const Shape& shape, const UiRect& rect, const glm::vec2& spriteSize, const glm::vec4& color,
                         UiQuads& out);

  void configure(const nlohmann::json& settings) override;
  void buildMesh(const UiRect& rect, const glm::vec4& tint, UiQuads& out) const override;
  UiTexture texture() const override { return {mSprite.get(), nullptr}; }

  const std::shared_ptr<const Sprite>& sprite() const { return mSprite; }
  void setSprite(std::shared_ptr<const Sprite> sprite) { mSprite = std::move(sprite); }
  float fillAmount() const { return mShape.fillAmount; }
  // Kept within 0..1.
  void setFillAmount(float amount);
  Type type() const { return mShape.type; }
  const Shape& shape() const { return mShape; }

 private:
  std::shared_ptr<const Sprite> mSprite;
  Shape mShape;
};
