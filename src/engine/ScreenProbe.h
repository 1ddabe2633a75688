#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

class GameObject;

// Where an object shows on screen, for scripted checks of a screenshot: the script command
// "view PATH" prints "view PATH X0 Y0 X1 Y1" (pixels from the bottom-left, clipped to the screen) or
// "view PATH none" when the object, its meshes and 3D texts are not in the main camera's view; for an
// interface widget it prints its rectangle. The shot to check is the script's "screenshot FILE.png"
// (AppCommands).
namespace ScreenProbe {
struct Rect {
  glm::vec2 low, high;
};
// The screen rectangle of every active renderer and 3D text at or under `object` (of a widget: its own
// rectangle), clipped to the screen.
std::optional<Rect> screenRect(const GameObject& object);
void addCommand();
}  // namespace ScreenProbe
