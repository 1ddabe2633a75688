#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

// A drawable widget: a colour, whether it takes pointer hits, and the quads it draws in its rectangle.
// Settings shared by every graphic: {"color": [r, g, b, a] | "#RRGGBBAA", "raycastTarget": bool}.
class Graphic : public Component {
 public:
  glm::vec4 color() const { return mColor; }
  void setColor(const glm::vec4& color) { mColor = color; }
  bool raycastTarget() const { return mRaycastTarget; }
  void setRaycastTarget(bool target) { mRaycastTarget = target; }

  ~Graphic() override;
  // Whether a pointer may still refer to this graphic (it is not destroyed).
  static bool isLive(const Graphic* graphic);

  // The quads in the widget's local plane for the given rectangle, colours already multiplied by `tint`.
  virtual void buildMesh(const UiRect& rect, const glm::vec4& tint, UiQuads& out) const = 0;
  virtual UiTexture texture() const = 0;

 protected:
  Graphic();
  Graphic(const Graphic& other);
  void configureGraphic(const nlohmann::json& settings, const char* owner);

 private:
  glm::vec4 mColor{1.0f};
  bool mRaycastTarget = true;
};

// Fades a whole subtree and can take it out of pointer hits. Settings: {"alpha": 0..1, "blocksRaycasts": bool}.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  void configure(const nlohmann::json& settings) override;
  float alpha() const { return mAlpha; }
  void setAlpha(float alpha);
  bool blocksRaycasts() const { return mBlocksRaycasts; }
  void setBlocksRaycasts(bool blocks) { mBlocksRaycasts = blocks; }

 private:
  float mAlpha = 1.0f;
  bool mBlocksRaycasts = true;
};

// Clips the drawing and the pointer hits of everything below it to its own rectangle (a scroll view's
// viewport). No settings.
class RectMask : public ComponentOf<RectMask> {
 public:
  static constexpr const char* kTypeName = "RectMask";
};
