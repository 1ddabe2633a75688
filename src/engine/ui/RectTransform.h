#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"

class GameObject;

// An axis-aligned rectangle in an object's local x-y plane, in canvas reference units.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool contains(const glm::vec2& point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

// Where a rectangle sits inside its parent's: its size and the point of the parent's local space that
// its anchored position is measured from (the anchor reference point).
struct RectPlacement {
  glm::vec2 size{0.0f};
  glm::vec2 anchorReference{0.0f};
};

// A widget's layout box, driven by anchors (fractions of the parent's rectangle), a pivot (fraction of its
// own), the pivot's offset from the anchors (anchored position) and the size beyond the anchors' span
// (size delta). The object's local position is the pivot in the parent's local space, so moving the object
// by its transform and setting the anchored position stay in step.
// Settings: {"anchorMin": [x, y], "anchorMax": [x, y], "anchor": [x, y] (both), "pivot": [x, y],
//            "anchoredPosition": [x, y], "sizeDelta": [w, h], "stretch": true (anchors 0..1, size delta 0)}.
class RectTransform : public ComponentOf<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  static RectPlacement place(const UiRect& parentRect, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                             const glm::vec2& pivot, const glm::vec2& sizeDelta);

  RectTransform() = default;
  // A copy keeps the anchored position, so an instantiated widget lays out like its template.
  RectTransform(const RectTransform& other);

  void configure(const nlohmann::json& settings) override;
  void awake() override;

  glm::vec2 anchorMin() const { return mAnchorMin; }
  glm::vec2 anchorMax() const { return mAnchorMax; }
  glm::vec2 pivot() const { return mPivot; }
  glm::vec2 sizeDelta() const { return mSizeDelta; }
  void setAnchors(const glm::vec2& anchorMin, const glm::vec2& anchorMax);
  void setPivot(const glm::vec2& pivot);
  void setSizeDelta(const glm::vec2& sizeDelta);

  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(const glm::vec2& position);

  // The rectangle in the object's own local space, pivot at the origin.
  UiRect rect() const;
  // The four corners in world space (canvas units): bottom-left, top-left, top-right, bottom-right.
  void worldCorners(glm::vec3 (&corners)[4]) const;

  // Recomputes size and anchor reference from the parent's current rectangle. With the same parent as last
  // time the anchored position is kept; after a move to another parent the world position is kept.
  void applyLayout();

 private:
  UiRect parentRect() const;
  // Size, anchor reference and parent of a placement just made.
  void keepPlacement(const RectPlacement& placement);

  glm::vec2 mAnchorMin{0.5f};
  glm::vec2 mAnchorMax{0.5f};
  glm::vec2 mPivot{0.5f};
  glm::vec2 mSizeDelta{100.0f, 100.0f};
  // Until the first layout the anchored position waits here. If the object was moved between being
  // copied and being laid out (instantiated at a position), the move wins.
  glm::vec2 mPendingPosition{0.0f};
  bool mPlaced = false;
  bool mHasCopiedLocal = false;
  glm::vec2 mCopiedLocal{0.0f};
  glm::vec2 mSize{100.0f, 100.0f};
  glm::vec2 mAnchorReference{0.0f};
  Handle<const GameObject> mLayoutParent;
};

// The rectangle of any canvas node in its local space: its RectTransform's, or for a plain node the
// parent's rectangle as seen from the node.
UiRect nodeRect(const GameObject& node);
