/*
 * Walks a canvas tree depth first and gives each visited node the matrix, opacity, clip area and
 * hit blocking it has gathered from its ancestors and itself. walkCanvas() seeds the state with
 * the root's matrix, and walkNode() extends it before calling the visitor and descending. The
 * state is passed by value, so what one branch changes never reaches its siblings.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {
std::optional<UiRect> intersect(const std::optional<UiRect>& a, const UiRect& b) {
  if (!a) return b;
  const glm::vec2 min = glm::max(a->min, b.min);
  // Rectangles that do not overlap give a size of zero, never a negative one: for 0..2 and 5..6
  // both ends become 5.
  const glm::vec2 max = glm::max(min, glm::min(a->max(), b.max()));
  return UiRect{min, max - min};
}

void walkNode(const GameObject& node, CanvasNodeState state, CanvasWalkMode mode,
              const std::function<void(const GameObject&, const CanvasNodeState&)>& visit) {
  // Checking the node's own flag is enough: walkCanvas() has checked the root's hierarchy, and an
  // inactive node's children are never reached.
  if (!node.activeSelf()) return;
  state.toWorld = state.toWorld * node.localMatrix();
  if (mode == CanvasWalkMode::Drawing)
    if (const auto* button = node.getComponent<Button>(); button && button->enabled() && button->visualScale() != 1.0f) {
      // Scaling about the rectangle's centre keeps the button in place while it shrinks; the
      // matrix is inherited, so its children shrink with it.
      const glm::vec3 centre(nodeRect(node).center(), 0.0f);
      state.toWorld = glm::translate(state.toWorld, centre) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(button->visualScale())) *
                      glm::translate(glm::mat4(1.0f), -centre);
    }
  if (const auto* group = node.getComponent<CanvasGroup>(); group && group->enabled()) {
    state.alpha *= group->alpha();
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
  }
  // Comes after the matrix is complete, because the clip is kept in world units, and before the
  // visit, so the mask's own node is clipped too.
  if (const auto* mask = node.getComponent<RectMask>(); mask && mask->enabled())
    state.clip = intersect(state.clip, transformBounds(nodeRect(node), state.toWorld));
  visit(node, state);
  for (const auto& child : node.children()) walkNode(*child, state, mode, visit);
}
}  // namespace

UiRect transformBounds(const UiRect& rect, const glm::mat4& toWorld) {
  const glm::vec2 points[4] = {rect.min, {rect.min.x, rect.max().y}, rect.max(), {rect.max().x, rect.min.y}};
  glm::vec2 min(1e30f), max(-1e30f);
  for (const glm::vec2& p : points) {
    const glm::vec2 world(toWorld * glm::vec4(p, 0.0f, 1.0f));
    min = glm::min(min, world);
    max = glm::max(max, world);
  }
  return {min, max - min};
}

void walkCanvas(const Canvas& canvas, CanvasWalkMode mode,
                const std::function<void(const GameObject&, const CanvasNodeState&)>& visit) {
  const GameObject* root = canvas.gameObject();
  if (!root || !root->activeInHierarchy()) return;
  CanvasNodeState state;
  state.toWorld = root->localToWorldMatrix();
  for (const auto& child : root->children()) walkNode(*child, state, mode, visit);
}
