#include "engine/ScreenProbe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScriptDriver.h"

namespace ScreenProbe {
std::optional<Rect> screenRect(const GameObject& object) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  glm::vec2 low(1e30f), high(-1e30f);
  bool any = false;
  for (const MeshRenderer* renderer : object.getComponentsInChildren<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const glm::mat4 model = renderer->gameObject()->localToWorldMatrix();
    const glm::vec3 half = meshHalfExtent(renderer->shape());
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local((corner & 1 ? 1.0f : -1.0f) * half.x, (corner & 2 ? 1.0f : -1.0f) * half.y,
                            (corner & 4 ? 1.0f : -1.0f) * half.z);
      const glm::vec2 screen(camera->worldToScreenPoint(glm::vec3(model * glm::vec4(local, 1.0f))));
      low = glm::min(low, screen);
      high = glm::max(high, screen);
      any = true;
    }
  }
  if (!any) return std::nullopt;
  low = glm::max(low, glm::vec2(0.0f));
  high = glm::min(high, glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
  if (low.x >= high.x || low.y >= high.y) return std::nullopt;
  return Rect{low, high};
}

void addCommand() {
  ScriptDriver::instance().addCommand("view", [](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "usage: view PATH";
    const GameObject* object = Scene::current().find(args[0]);
    const auto rect = object ? screenRect(*object) : std::nullopt;
    if (!rect) {
      Log::write("view ", args[0], " none");
    } else {
      Log::write("view ", args[0], " ", static_cast<int>(rect->low.x), " ", static_cast<int>(rect->low.y), " ",
                 static_cast<int>(rect->high.x), " ", static_cast<int>(rect->high.y));
    }
    return {};
  });
}
}  // namespace ScreenProbe
