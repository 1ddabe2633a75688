/*
 * Turns pointer events, which may arrive at any moment, into a state that holds still for a whole
 * frame. setPointer and movePointer touch only the raw fields and the two latches; beginFrame, to
 * be called once per frame before the getters, moves them into the fields the getters read.
 */
#include "engine/Input.h"

namespace {
struct PointerState {
  bool rawDown = false;
  bool pressedSinceLatch = false;
  bool releasedSinceLatch = false;
  glm::vec2 rawPosition{0.0f};

  bool down = false;
  bool pressed = false;
  bool released = false;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};
PointerState gPointer;

// Pixels of pointer motion per axis unit.
constexpr float kPixelsPerAxisUnit = 10.0f;
}  // namespace

namespace Input {
bool getMouseButtonDown(int button) { return button == 0 && gPointer.pressed; }
bool getMouseButton(int button) { return button == 0 && gPointer.down; }
bool getMouseButtonUp(int button) { return button == 0 && gPointer.released; }
glm::vec2 mousePosition() { return gPointer.position; }

float getAxis(std::string_view name) {
  // A move of 25 pixels since the last frame reads as 2.5.
  if (name == "Mouse X") return gPointer.delta.x / kPixelsPerAxisUnit;
  if (name == "Mouse Y") return gPointer.delta.y / kPixelsPerAxisUnit;
  return 0.0f;
}

void setPointer(bool down, const glm::vec2& position) {
  gPointer.rawPosition = position;
  // Only a change of state sets a latch, so repeated calls with the same `down` add no second
  // press.
  if (down && !gPointer.rawDown) gPointer.pressedSinceLatch = true;
  if (!down && gPointer.rawDown) gPointer.releasedSinceLatch = true;
  gPointer.rawDown = down;
}

void movePointer(const glm::vec2& position) { gPointer.rawPosition = position; }

void beginFrame() {
  // A press and release inside one frame still show as a press this frame and a release the next.
  const bool pressed = gPointer.pressedSinceLatch;
  bool released = gPointer.releasedSinceLatch && !pressed;
  if (gPointer.releasedSinceLatch && pressed) {
    gPointer.releasedSinceLatch = true;
  } else {
    gPointer.releasedSinceLatch = false;
  }
  gPointer.pressedSinceLatch = false;
  gPointer.pressed = pressed;
  gPointer.released = released;
  // A tap that is already over still counts as held in the frame that reports its press.
  gPointer.down = gPointer.rawDown || pressed;
  gPointer.delta = gPointer.rawPosition - gPointer.position;
  gPointer.position = gPointer.rawPosition;
}

// Also forgets a held button, so the next setPointer with `down` true counts as a new press.
void reset() { gPointer = PointerState{}; }
}  // namespace Input
