#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

// Stacks the active child rectangles along one axis, first child at the top (or left), and can grow its own
// rectangle to hold them (a scroll view's content). Only the position along the axis is set; the children
// keep their own size and cross-axis place.
// Settings: {"direction": "Vertical" | "Horizontal", "spacing": n, "padding": [left, right, top, bottom],
//            "fitContent": true}.
class LayoutGroup : public ComponentOf<LayoutGroup> {
 public:
  static constexpr const char* kTypeName = "LayoutGroup";

  void configure(const nlohmann::json& settings) override;

  bool vertical() const { return mVertical; }
  float spacing() const { return mSpacing; }
  void arrange();

 private:
  bool mVertical = true;
  float mSpacing = 0.0f;
  glm::vec4 mPadding{0.0f};  // left, right, top, bottom
  bool mFitContent = false;
};
