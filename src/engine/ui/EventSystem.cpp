/*
 * Turns the mouse state of each frame into button presses, clicks and scroll drags. process() lays
 * out the canvases first, so that hit tests see current rectangles, and then handles press, hold
 * and release in that order. A press remembers the graphic it hit, the nearest button and the
 * nearest scroll view; these are checked for liveness before later use, as widgets can be
 * destroyed in between. Once the pointer travels far enough on a scroll view, the drag takes over
 * and the button is dropped.
 */
#include "engine/ui/EventSystem.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace {
// Pointer travel, as a share of the screen height, after which a press on a scroll view becomes a drag.
constexpr float kDragThreshold = 0.012f;

template <class T>
T* nearestAbove(GameObject* node, const GameObject* stop) {
  // Starts at the node itself and stops short of the stop object, passing over disabled
  // components.
  for (GameObject* at = node; at && at != stop; at = at->parent())
    if (auto* found = at->getComponent<T>(); found && found->enabled()) return found;
  return nullptr;
}

bool isWithin(const GameObject* node, const GameObject* ancestor) {
  return node && ancestor && (node == ancestor || node->isChildOf(*ancestor));
}
}  // namespace

EventSystem& EventSystem::instance() {
  static EventSystem system;
  return system;
}

void EventSystem::reset() {
  mPressGraphic = nullptr;
  mPressButton = nullptr;
  mDragTarget = nullptr;
  mDragging = false;
}

void EventSystem::layoutCanvases() {
  for (Canvas* canvas : Canvas::all()) canvas->layout();
}

std::vector<EventSystem::Hit> EventSystem::raycastAll(const glm::vec2& screen) const {
  std::vector<Hit> hits;
  const glm::vec2 point(Canvas::screenToWorldPoint(screen));
  for (Canvas* canvas : Canvas::all()) {
    walkCanvas(*canvas, CanvasWalkMode::Hits, [&](const GameObject& node, const CanvasNodeState& state) {
      // Returning here skips only this node; its children are still visited and tested with their
      // own state.
      if (!state.blocksRaycasts) return;
      if (state.clip && !state.clip->contains(point)) return;
      for (const auto& component : node.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->enabled() || !graphic->raycastTarget()) continue;
        // The point is taken into the node's local space, so the test stays exact for rotated or
        // scaled widgets.
        const glm::vec2 local(glm::inverse(state.toWorld) * glm::vec4(point, 0.0f, 1.0f));
        if (!nodeRect(node).contains(local)) continue;
        hits.push_back({const_cast<GameObject*>(&node), graphic, canvas});
        // One hit per node is enough, even if it carries several graphics.
        break;
      }
    });
  }
  // Drawn later means lying on top.
  return {hits.rbegin(), hits.rend()};
}

std::optional<EventSystem::Hit> EventSystem::raycast(const glm::vec2& screen) const {
  auto hits = raycastAll(screen);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

bool EventSystem::isPointerOverWidget() const {
  // The release frame still counts as pressing, so the end of an interface press is not taken as a
  // touch on the world.
  const bool pressing = Input::getMouseButton() || Input::getMouseButtonUp();
  if (pressing && Graphic::isLive(mPressGraphic) && mPressGraphic->isActiveAndEnabled()) return true;
  return raycast(Input::mousePosition()).has_value();
}

glm::vec2 EventSystem::screenCentre(const GameObject& node) {
  const glm::vec2 centre = nodeRect(node).center();
  return Canvas::worldToScreenPoint(glm::vec3(node.localToWorldMatrix() * glm::vec4(centre, 0.0f, 1.0f)));
}

Button* EventSystem::pressedButton() const { return Button::isLive(mPressButton) ? mPressButton : nullptr; }

void EventSystem::beginPress(const glm::vec2& position) {
  // Clears what an earlier press left behind, even when the new one hits nothing.
  reset();
  const auto hit = raycast(position);
  mPressGraphic = hit ? hit->graphic : nullptr;
  mPressPosition = mLastPosition = position;
  if (!hit) return;
  const GameObject* root = hit->canvas->gameObject();
  // The search climbs from the hit node, so pressing a label inside a button presses the button.
  mPressButton = nearestAbove<Button>(hit->node, root);
  mDragTarget = nearestAbove<ScrollRect>(hit->node, root);
  if (mPressButton) mPressButton->setPressed(true);
}

void EventSystem::endPress(const glm::vec2& position) {
  if (mDragging && ScrollRect::isLive(mDragTarget)) mDragTarget->endDrag();
  if (Button* button = pressedButton()) {
    button->setPressed(false);
    // The pointer may have moved since the press, so a click needs a fresh hit whose nearest
    // button is the pressed one.
    const auto hit = raycast(position);
    if (hit && nearestAbove<Button>(hit->node, hit->canvas->gameObject()) == button) button->click();
  }
  // mPressGraphic is left set here, because isPointerOverWidget() still reads it during the
  // release frame; process() clears it on a later frame.
  mPressButton = nullptr;
  mDragTarget = nullptr;
  mDragging = false;
}

void EventSystem::process() {
  layoutCanvases();
  if (!Input::getMouseButton() && !Input::getMouseButtonUp()) mPressGraphic = nullptr;
  const glm::vec2 position = Input::mousePosition();
  if (Input::getMouseButtonDown()) beginPress(position);

  // The frame of the press is left out, since beginPress() has just handled it.
  if (Input::getMouseButton() && !Input::getMouseButtonDown()) {
    if (!ScrollRect::isLive(mDragTarget)) mDragTarget = nullptr;
    // Measured straight from the press point, not along the path. On a screen 1000 pixels high the
    // drag begins beyond 12 pixels.
    const float travel = glm::length(position - mPressPosition);
    glm::vec2 dragFrom = mLastPosition;
    if (mDragTarget && !mDragging && travel > kDragThreshold * static_cast<float>(Screen::height())) {
      // A drag is not a click: the button under the finger lets go. The content then follows the finger
      // from where it went down.
      mDragging = true;
      mDragTarget->beginDrag();
      if (Button* button = pressedButton()) button->setPressed(false);
      // With no button remembered, endPress() cannot click when the drag ends.
      mPressButton = nullptr;
      // The first drag step covers the whole travel since the press, so the threshold distance is
      // not lost.
      dragFrom = mPressPosition;
    }
    if (mDragging && mDragTarget)
      mDragTarget->drag(glm::vec2(Canvas::screenToWorldPoint(position) - Canvas::screenToWorldPoint(dragFrom)));
    // Sliding off the button only lifts its pressed look; it stays remembered, so sliding back
    // presses it again.
    if (Button* button = pressedButton()) {
      const auto hit = raycast(position);
      button->setPressed(hit && isWithin(hit->node, button->gameObject()));
    }
  }
  // Runs after beginPress(), so a press and release within one frame still clicks.
  if (Input::getMouseButtonUp()) endPress(position);
  mLastPosition = position;
}
