#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"

class GameObject;
class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging, with inertia after release and a rubber band
// at the ends. The viewport should carry a RectMask so the content is clipped to it.
// Settings: {"content": path below this object (default "Viewport/Content"), "viewport": path (default
//   "Viewport"), "horizontal": bool, "vertical": bool, "inertia": bool, "decelerationRate": share of the
//   speed kept per second, "elastic": bool}.
class ScrollRect : public ComponentOf<ScrollRect> {
 public:
  static constexpr const char* kTypeName = "ScrollRect";

  ScrollRect();
  ScrollRect(const ScrollRect& other);
  ~ScrollRect() override;

  void configure(const nlohmann::json& settings) override;
  void update() override;

  // Dragging, with the pointer's movement in canvas world units.
  void beginDrag();
  void drag(const glm::vec2& worldDelta);
  void endDrag();
  bool dragging() const { return mDragging; }

  // How far the content lies outside the positions that fill the viewport (reference units of the
  // content's parent); zero when it is in bounds.
  glm::vec2 outOfBounds() const;
  glm::vec2 velocity() const { return mVelocity; }
  RectTransform* content() const;
  RectTransform* viewport() const;

  static bool isLive(const ScrollRect* scrollRect);

 private:
  glm::vec2 axisMask() const { return {mHorizontal ? 1.0f : 0.0f, mVertical ? 1.0f : 0.0f}; }
  void moveContent(const glm::vec2& delta);

  std::string mContentPath = "Viewport/Content";
  std::string mViewportPath = "Viewport";
  bool mHorizontal = false;
  bool mVertical = true;
  bool mInertia = true;
  float mDecelerationRate = 0.135f;
  bool mElastic = true;
  bool mDragging = false;
  glm::vec2 mVelocity{0.0f};
  glm::vec2 mDragMovement{0.0f};
};
