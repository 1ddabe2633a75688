#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/Handle.h"

class Button;
class Canvas;
class GameObject;
class Graphic;
class ScrollRect;

// The interface's pointer handling, run every frame before the scene: lays the canvases out, finds the
// topmost widget under the pointer, presses and clicks buttons and drags scroll views. A press that lands
// on a widget belongs to the interface until the pointer is released or that widget is no longer shown:
// isPointerOverWidget() stays true for it, so the world never takes it as a touch.
class EventSystem {
 public:
  struct Hit {
    GameObject* node = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };

  static EventSystem& instance();

  // One frame of pointer handling.
  void process();
  // Lays out every canvas (also done at the start of process()).
  static void layoutCanvases();

  // Every widget that takes pointer hits under a screen point (pixels from the bottom-left), topmost first.
  std::vector<Hit> raycastAll(const glm::vec2& screen) const;
  std::optional<Hit> raycast(const glm::vec2& screen) const;
  // A widget lies under the pointer now, or the pointer is down in a press that began on a widget still shown.
  bool isPointerOverWidget() const;
  // The screen point a player would tap to press this node: the centre of its rectangle.
  static glm::vec2 screenCentre(const GameObject& node);

  // The button the current press is on, or null.
  Button* pressedButton() const;
  void reset();

 private:
  EventSystem() = default;
  void beginPress(const glm::vec2& position);
  void endPress(const glm::vec2& position);

  // The graphic the current press landed on, while it lasts; a widget destroyed mid-press reads null.
  Handle<Graphic> mPressGraphic;
  Handle<Button> mPressButton;
  Handle<ScrollRect> mDragTarget;
  bool mDragging = false;
  glm::vec2 mPressPosition{0.0f};
  glm::vec2 mLastPosition{0.0f};
};
