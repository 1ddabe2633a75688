/*
 * Projects an object's corner points to screen pixels and takes the upright box around them. A
 * RectTransform on the object itself decides the path: its four corners go through Canvas, while
 * otherwise the meshes and texts at or under the object go through the main camera. Both paths end
 * in clipped(), and the view command prints its nullopt as "none".
 */
#include "engine/ScreenProbe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScriptDriver.h"
#include "engine/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ScreenProbe {
namespace {
std::optional<Rect> clipped(glm::vec2 low, glm::vec2 high) {
  low = glm::max(low, glm::vec2(0.0f));
  high = glm::min(high, glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
  // Merely touching an edge counts as outside: on a screen 540 wide, a box from x 540 to 600 is
  // cut to 540..540 and gives nullopt.
  if (low.x >= high.x || low.y >= high.y) return std::nullopt;
  return Rect{low, high};
}
}  // namespace

std::optional<Rect> screenRect(const GameObject& object) {
  if (const auto* widget = object.getComponent<RectTransform>()) {
    glm::vec3 corners[4];
    widget->worldCorners(corners);
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec3& corner : corners) {
      low = glm::min(low, Canvas::worldToScreenPoint(corner));
      high = glm::max(high, Canvas::worldToScreenPoint(corner));
    }
    return clipped(low, high);
  }
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  glm::vec2 low(1e30f), high(-1e30f);
  bool any = false;
  auto add = [&](const glm::mat4& model, const glm::vec3& local) {
    const glm::vec2 screen(camera->worldToScreenPoint(glm::vec3(model * glm::vec4(local, 1.0f))));
    low = glm::min(low, screen);
    high = glm::max(high, screen);
    any = true;
  };
  for (const MeshRenderer* renderer : object.getComponentsInChildren<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const glm::mat4 model = renderer->gameObject()->localToWorldMatrix();
    const glm::vec3 half = meshHalfExtent(renderer->shape());
    // Bits 0, 1 and 2 pick the signs of x, y and z: corner 5 (binary 101) is (+x, -y, +z).
    for (int corner = 0; corner < 8; ++corner)
      add(model, glm::vec3((corner & 1 ? 1.0f : -1.0f) * half.x, (corner & 2 ? 1.0f : -1.0f) * half.y,
                           (corner & 4 ? 1.0f : -1.0f) * half.z));
  }
  for (const TextMesh* text : object.getComponentsInChildren<TextMesh>()) {
    if (!text->enabled()) continue;
    const glm::mat4 model = text->gameObject()->localToWorldMatrix();
    // All four corners are needed, since on a turned text any of them can be the outermost.
    for (const TextMesh::GlyphQuad& quad : text->layout(Font::get(Font::Style::Bold))) {
      add(model, glm::vec3(quad.min, 0.0f));
      add(model, glm::vec3(quad.max, 0.0f));
      add(model, glm::vec3(quad.min.x, quad.max.y, 0.0f));
      add(model, glm::vec3(quad.max.x, quad.min.y, 0.0f));
    }
  }
  if (!any) return std::nullopt;
  return clipped(low, high);
}

void addCommand() {
  ScriptDriver::instance().addCommand("view", [](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "usage: view PATH";
    const GameObject* object = Scene::current().find(args[0]);
    // An unknown path and an object out of view both print "none" without an error, so the script
    // goes on.
    const auto rect = object ? screenRect(*object) : std::nullopt;
    if (!rect) {
      Log::write("view ", args[0], " none");
    } else {
      // Clipping leaves no negative values, so the casts round down: 12.9 prints as 12.
      Log::write("view ", args[0], " ", static_cast<int>(rect->low.x), " ", static_cast<int>(rect->low.y), " ",
                 static_cast<int>(rect->high.x), " ", static_cast<int>(rect->high.y));
    }
    return {};
  });
}
}  // namespace ScreenProbe
