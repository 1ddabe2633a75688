#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>

#include "engine/ui/RectTransform.h"

class Canvas;
class GameObject;

// What a node of a canvas inherits from the nodes above it while the canvas is walked in drawing order.
struct CanvasNodeState {
  glm::mat4 toWorld{1.0f};
  float alpha = 1.0f;
  // Axis-aligned clip area in canvas world units, from the RectMasks above (and on) the node.
  std::optional<UiRect> clip;
  bool blocksRaycasts = true;
};

enum class CanvasWalkMode {
  Drawing,  // pressed buttons draw their subtree slightly smaller
  Hits,     // true transforms, for pointer hits
};

// Visits every active node below the canvas root, parents before children, siblings in order (the order
// they are drawn in, so later nodes lie on top).
void walkCanvas(const Canvas& canvas, CanvasWalkMode mode,
                const std::function<void(const GameObject& node, const CanvasNodeState& state)>& visit);

// The world-space bounds of a rectangle transformed by a matrix.
UiRect transformBounds(const UiRect& rect, const glm::mat4& toWorld);
