/*
 * Turns the placement of the camera's object and its lens settings into view and projection
 * matrices, and converts points between world, viewport and screen coordinates. The screen
 * conversions only rescale by the screen size and leave the rest to the viewport ones, which share
 * the view kept by view(). The projection is worked out anew on each call, so a changed field or
 * screen size takes effect at once.
 */
#include "engine/Camera.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace {
// Depth first, a parent before its children, so the first match in tree order wins. A tagged
// object without an enabled camera does not end the search: its children are still tried.
Camera* findMain(const GameObject& node) {
  if (node.activeInHierarchy() && node.tag() == "MainCamera")
    if (auto* camera = node.getComponent<Camera>(); camera && camera->enabled()) return camera;
  for (const auto& child : node.children())
    if (auto* found = findMain(*child)) return found;
  return nullptr;
}
}  // namespace

Camera* Camera::main() { return findMain(Scene::current().root()); }

void Camera::configure(const nlohmann::json& settings) {
  // A missing key falls back to the field's present value, so partial settings change only what
  // they name.
  fieldOfView = settings.value("fieldOfView", fieldOfView);
  nearClipPlane = settings.value("nearClipPlane", nearClipPlane);
  farClipPlane = settings.value("farClipPlane", farClipPlane);
  orthographic = settings.value("orthographic", orthographic);
  orthographicSize = settings.value("orthographicSize", orthographicSize);
  depth = settings.value("depth", depth);
  // Needs at least three numbers, as at() throws on a shorter array; alpha is 1 when left out.
  if (settings.contains("backgroundColor")) {
    const auto& c = settings.at("backgroundColor");
    backgroundColor = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                       c.size() > 3 ? c.at(3).get<float>() : 1.0f};
  }
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

const Camera::ViewMemo& Camera::view() const {
  const glm::vec3 position = gameObject()->position();
  const glm::quat rotation = gameObject()->rotation();
  if (!mView.made || std::memcmp(&position, &mView.position, sizeof position) != 0 ||
      std::memcmp(&rotation, &mView.rotation, sizeof rotation) != 0) {
    // Rigid transform only: scale on a camera does not scale the view.
    const glm::mat4 rigid = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    mView.position = position;
    mView.rotation = rotation;
    mView.view = glm::inverse(rigid);
    mView.made = true;
    // The kept inverse belongs to the old placement. It is rebuilt only when
    // viewportToWorldPoint() next needs it.
    mView.inverseMade = false;
  }
  return mView;
}

glm::mat4 Camera::viewMatrix() const { return view().view; }

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float halfWidth = orthographicSize * aspect();
    return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // In perspective, w is the depth in view and reaches zero level with the camera, so a tiny value
  // replaces it in the division. A point behind keeps its negative w: its x and y come out
  // mirrored, and the negative z tells it apart.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 viewport = worldToViewportPoint(world);
  return {viewport.x * Screen::width(), viewport.y * Screen::height(), viewport.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
  const float ndcX = viewport.x * 2.0f - 1.0f;
  const float ndcY = viewport.y * 2.0f - 1.0f;
  glm::vec3 inView;
  if (orthographic) {
    inView = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
  } else {
    // At 40 degrees and depth 10 the half height is tan(20°) * 10, about 3.64; viewport y 0.75
    // gives ndcY 0.5, so about 1.82 units above the axis.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    inView = {ndcX * halfHeight * aspect(), ndcY * halfHeight, viewport.z};
  }
  // Must come before the inverseMade test: view() clears that flag in mView when the object has
  // moved.
  const ViewMemo& memo = view();
  if (!memo.inverseMade) {
    mView.inverse = glm::inverse(memo.view);
    mView.inverseMade = true;
  }
  return glm::vec3(mView.inverse * glm::vec4(inView, 1.0f));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  return viewportToWorldPoint({screen.x / Screen::width(), screen.y / Screen::height(), screen.z});
}
